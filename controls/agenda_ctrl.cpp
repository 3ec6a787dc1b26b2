#include "controls/agenda_ctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/wstr.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF BUBBLE = RGB(255, 255, 128);

// Rows taller than this are cut to it: far beyond any screen, and small
// enough that no coordinate of a row can overflow.
constexpr LONG MAX_ROW_HEIGHT = 1 << 24;

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Halves away from zero.
int Nearest(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

// A line from a that stops 5 pixels short of b, ending in a white head 10
// pixels long and 8 wide.
void DrawPointer(HDC dc, POINT a, POINT b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (Nearest(length) == 0) return;
  const double ux = dx / length, uy = dy / length;
  const POINT tip{b.x + Nearest(-5 * ux), b.y + Nearest(-5 * uy)};
  MoveToEx(dc, a.x, a.y, nullptr);
  LineTo(dc, tip.x, tip.y);
  const POINT head[4] = {
      tip,
      {tip.x + Nearest(-10 * ux + 4 * uy), tip.y + Nearest(-4 * ux - 10 * uy)},
      {tip.x + Nearest(-10 * ux - 4 * uy), tip.y + Nearest(4 * ux - 10 * uy)},
      tip,
  };
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Polygon(dc, head, 4);
  SelectObject(dc, oldBrush);
}

// The picture's size, or false when the handle holds no bitmap.
bool PictureSize(HBITMAP picture, SIZE* size) {
  BITMAP bm{};
  if (!picture || GetObjectW(picture, sizeof bm, &bm) != sizeof bm) return false;
  *size = SIZE{bm.bmWidth, bm.bmHeight};
  return true;
}

// The bold font of the first bubble line: the context font's face, style and
// character set at weight 700, a cell as high as the regular one's.
HFONT CreateBoldFont(HDC dc, const TEXTMETRICW& metrics) {
  LOGFONTW font{};
  font.lfHeight = metrics.tmHeight;
  font.lfWeight = FW_BOLD;
  font.lfItalic = metrics.tmItalic;
  font.lfUnderline = metrics.tmUnderlined;
  font.lfStrikeOut = metrics.tmStruckOut;
  font.lfCharSet = metrics.tmCharSet;
  font.lfPitchAndFamily = metrics.tmPitchAndFamily;
  GetTextFaceW(dc, LF_FACESIZE, font.lfFaceName);
  return CreateFontIndirectW(&font);
}

}  // namespace

BOOL AgendaCtrl::Create(LPCWSTR text, DWORD style, int x, int y, int width, int height, HWND parent, UINT id) {
  return Window::Create(0, nullptr, text, style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr);
}

BOOL AgendaCtrl::SetColumns(int columns, int columnWidth) {
  if (columns < 1 || columnWidth < 1 || std::int64_t{columns} * columnWidth > MAX_GRID_WIDTH) return FALSE;
  columns_ = columns;
  columnWidth_ = columnWidth;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
  return TRUE;
}

int AgendaCtrl::HitTest(AgendaHitTest* hit) const {
  RECT r{};
  if (Handle()) GetClientRect(Handle(), &r);
  if (!Contains(r, hit->pt)) return ACHT_OUTSIDE;
  const int column = (hit->pt.x - r.left) / columnWidth_;
  if (column >= columns_) return ACHT_BEYOND;
  hit->column = column;
  return ACHT_COLUMN;
}

int AgendaCtrl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_PAINT:
      PaintWith([this](HDC dc) { Paint(dc); });
      break;
    case WM_LBUTTONUP:
      NotifyClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case ACM_SETCOLUMNS:
      // Both arrive as signed 32-bit numbers in wider words.
      answer = SetColumns(static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam));
      break;
    case ACM_HITTEST:
      answer = lParam ? HitTest(reinterpret_cast<AgendaHitTest*>(lParam)) : 0;
      break;
    default:
      return 0;
  }
  if (result) *result = answer;
  return 1;
}

void AgendaCtrl::NotifyClick(int x, int y) {
  ControlClick click{{Handle(), static_cast<UINT>(GetDlgCtrlID(Handle())), CN_AGENDACLICK}, x, y};
  sinks_.ForEach([&](ControlSink* sink) { sink->OnAgendaClick(this, &click.header); });
}

void AgendaCtrl::Paint(HDC dc) {
  RECT r{};
  GetClientRect(Handle(), &r);
  // An owner may set new columns while it is asked about a row: this paint
  // keeps the grid its record and brushes were made for.
  const int columns = columns_;
  const int cw = columnWidth_;

  // One record for all rows; the owner fills it anew for each.
  std::vector<AgendaCell> cells(static_cast<size_t>(columns), AgendaCell{});
  AgendaRowQuery row{};
  row.header = ControlNotify{Handle(), static_cast<UINT>(GetDlgCtrlID(Handle())), CN_QUERY};
  row.cells = cells.data();

  // A brush per column, made again only when the column's colour changes.
  struct CachedBrush {
    COLORREF color = WHITE;
    HBRUSH brush = nullptr;
  };
  std::vector<CachedBrush> brushes(static_cast<size_t>(columns));
  HGDIOBJ initialBrush = GetCurrentObject(dc, OBJ_BRUSH);
  auto brushFor = [&](int column, COLORREF colour) {
    CachedBrush& cached = brushes[static_cast<size_t>(column)];
    if (!cached.brush || cached.color != colour) {
      SelectObject(dc, initialBrush);
      if (cached.brush) DeleteObject(cached.brush);
      cached = CachedBrush{colour, CreateSolidBrush(colour)};
    }
    return cached.brush;
  };

  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int lineHeight = std::max<LONG>(metrics.tmHeight, 1);
  const int pad = lineHeight / 3;
  const int gridRight = columns * cw + r.left;
  const int bubbleLeft = (columns + 2) * cw + r.left;
  int textTop = r.top;

  HBRUSH bubbleBrush = CreateSolidBrush(BUBBLE);
  const COLORREF oldBackground = GetBkColor(dc);
  const COLORREF oldText = SetTextColor(dc, BLACK);
  HFONT boldFont = CreateBoldFont(dc, metrics);
  HGDIOBJ regularFont = SelectObject(dc, boldFont);

  RECT beside{gridRight + 1, r.top, r.right, r.bottom};
  FillRect(dc, &beside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  HDC pictures = CreateCompatibleDC(dc);
  HGDIOBJ pictureDefault = GetCurrentObject(pictures, OBJ_BITMAP);
  // Pictures stand centred in their box, one pixel right of and below its middle.
  auto pictureAt = [&](SIZE size, int column, int y, int h) {
    return POINT{column * cw + (cw - size.cx) / 2 + r.left + 1, y + (h - size.cy) / 2 + 1};
  };
  auto blit = [&](HBITMAP picture, SIZE size, POINT at, DWORD rop) {
    if (!SelectObject(pictures, picture)) return;
    BitBlt(dc, at.x, at.y, size.cx, size.cy, pictures, 0, 0, rop);
    SelectObject(pictures, pictureDefault);
  };

  for (int y = r.top, index = 0; y < r.bottom; ++index) {
    row.rowIndex = index;
    row.columnCount = columns;
    row.cells = cells.data();  // whatever an earlier answer did to the pointer
    bool answered = false;
    sinks_.ForEach([&](ControlSink* sink) {
      if (sink->OnQuery(this, &row.header)) answered = true;
    });
    if (!answered) break;
    const int h = std::clamp<LONG>(row.rowHeight, 1, MAX_ROW_HEIGHT);
    row.text[AGENDA_TEXT_SIZE - 1] = 0;

    // Pictures are monochrome and take the context's colours: white must stay
    // white under SRCPAINT and leave the box alone under SRCAND.
    SetBkColor(dc, WHITE);
    for (int c = 0; c < columns; ++c) {
      const AgendaCell& cell = cells[static_cast<size_t>(c)];
      const int x = c * cw + r.left;
      HBRUSH brush = brushFor(c, cell.color);
      SIZE size{};
      if (PictureSize(cell.background, &size)) {
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Rectangle(dc, x, y, x + cw + 1, y + h + 1);
        const POINT at = pictureAt(size, c, y, h);
        RECT box{at.x, at.y, at.x + size.cx, at.y + size.cy};
        FillRect(dc, &box, brush);
        blit(cell.background, size, at, SRCPAINT);
      } else {
        SelectObject(dc, brush);
        Rectangle(dc, x, y, x + cw + 1, y + h + 1);
      }
      if (PictureSize(cell.mark, &size)) blit(cell.mark, size, pictureAt(size, c, y, h), SRCAND);
    }

    // A bubble stands beside its row, or below the bubble before when that
    // one reaches further down.
    textTop = std::max(textTop, y);
    if (row.text[0] && textTop < r.bottom) {
      SelectObject(dc, regularFont);
      RECT measure{bubbleLeft, 0, r.right, 0};
      DrawTextW(dc, row.text, -1, &measure, DT_CALCRECT | DT_WORDBREAK);
      const int cx = measure.right - measure.left;
      const int cy = measure.bottom - measure.top;
      const int lines = cy / lineHeight;
      const int bx = std::min(bubbleLeft, r.right - 2 * (pad + 1) - cx);

      HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
      SelectObject(dc, bubbleBrush);
      RoundRect(dc, bx, textTop + pad, bx + 2 * pad + cx, textTop + 3 * pad + cy, lineHeight, lineHeight);
      RECT t{bx + pad, textTop + 2 * pad, bx + pad + cx, textTop + 2 * pad + cy};
      SetBkColor(dc, BUBBLE);
      DrawTextW(dc, row.text, -1, &t, DT_WORDBREAK);
      WCHAR* end = row.text + WcsLen(row.text);  // the owner's earlier texts may lie beyond
      if (WCHAR* lf = std::find(row.text, end, u'\n'); lf != end) {
        // Over the first line again, bold and on the bubble's colour.
        *lf = 0;
        SelectObject(dc, boldFont);
        DrawTextW(dc, row.text, -1, &t, 0);
      }
      SelectObject(dc, pen);
      DrawPointer(dc, POINT{gridRight, y + 2 * pad}, POINT{t.left, t.top});
      textTop += (lines + 1) * lineHeight;
    }
    y += h;
  }

  DeleteDC(pictures);
  SelectObject(dc, regularFont);
  DeleteObject(boldFont);
  SetBkColor(dc, oldBackground);
  SetTextColor(dc, oldText);
  SelectObject(dc, initialBrush);
  DeleteObject(bubbleBrush);
  for (const CachedBrush& cached : brushes) {
    if (cached.brush) DeleteObject(cached.brush);
  }
}
