#include "controls/agenda_ctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/wstr.h"
#include "platform/dc_scope.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF BUBBLE = RGB(255, 255, 128);

// Rows taller than this are cut to it: far beyond any screen, and small
// enough that no coordinate of a row can overflow.
constexpr LONG MAX_ROW_HEIGHT = 1 << 24;

// The least run a bubble's arrow has between the grid and the bubble, in
// pixels at 96 DPI.
constexpr int ARROW_ROOM = 4;

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Halves away from zero.
int Nearest(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

// A pointer from a that stops 5 pixels short of b, ending in a white head 10
// pixels long and 8 wide: its tip and the head's two back corners, or false
// for a pointer without length.
bool PointerHead(POINT a, POINT b, POINT head[3]) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (Nearest(length) == 0) return false;
  const double ux = dx / length, uy = dy / length;
  const POINT tip{b.x + Nearest(-5 * ux), b.y + Nearest(-5 * uy)};
  head[0] = tip;
  head[1] = {tip.x + Nearest(-10 * ux + 4 * uy), tip.y + Nearest(-4 * ux - 10 * uy)};
  head[2] = {tip.x + Nearest(-10 * ux - 4 * uy), tip.y + Nearest(4 * ux - 10 * uy)};
  return true;
}

// The box the pointer's head covers, right and bottom exclusive; empty
// without a head.
RECT PointerHeadBox(POINT a, POINT b) {
  POINT head[3];
  if (!PointerHead(a, b, head)) return RECT{};
  RECT box{head[0].x, head[0].y, head[0].x + 1, head[0].y + 1};
  for (const POINT& p : head) {
    box = RECT{std::min<LONG>(box.left, p.x), std::min<LONG>(box.top, p.y), std::max<LONG>(box.right, p.x + 1),
               std::max<LONG>(box.bottom, p.y + 1)};
  }
  return box;
}

void DrawPointer(HDC dc, POINT a, POINT b) {
  POINT head[4];
  if (!PointerHead(a, b, head)) return;
  head[3] = head[0];
  MoveToEx(dc, a.x, a.y, nullptr);
  LineTo(dc, head[0].x, head[0].y);
  platform::SelectIn white(dc, GetStockObject(WHITE_BRUSH));
  Polygon(dc, head, 4);
}

// The picture's size, or false when the handle holds no bitmap.
// The size a cell's picture is drawn at: its own, times the DPI's scale.
bool PictureSize(HBITMAP picture, SIZE* size) {
  BITMAP bm{};
  if (!picture || GetObjectW(picture, sizeof bm, &bm) != sizeof bm) return false;
  *size = SIZE{bm.bmWidth * platform::Scaled(1), bm.bmHeight * platform::Scaled(1)};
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

// Where a picture stands in its box: centred, one pixel right of and below
// the middle.
RECT PictureRect(SIZE size, int boxLeft, int columnWidth, int rowTop, int rowHeight) {
  const int x = boxLeft + (columnWidth - size.cx) / 2 + 1, y = rowTop + (rowHeight - size.cy) / 2 + 1;
  return RECT{x, y, x + size.cx, y + size.cy};
}

// The text wrapped into lines no wider than `width`, with a line feed at
// every break: at the last space that fits, or inside a word wider than the
// width where it reaches it. The first line is measured in `bold` (when not
// null), as it is drawn; `firstLines` tells how many lines it became.
std::u16string WrapInto(HDC dc, HGDIOBJ bold, const std::u16string& text, int width, int* firstLines) {
  std::u16string out;
  int lines = 0;
  size_t start = 0;
  for (bool first = true; start <= text.size(); first = false) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    platform::SelectIn font(dc, first ? bold : nullptr);
    auto extent = [&](const std::u16string& s) {
      SIZE size{};
      GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &size);
      return static_cast<int>(size.cx);
    };
    std::u16string line;
    auto emit = [&]() {
      out += line;
      out += u'\n';
      line.clear();
      ++lines;
    };
    size_t i = start;
    while (i < end) {
      size_t wordEnd = text.find(u' ', i);
      if (wordEnd == std::u16string::npos || wordEnd > end) wordEnd = end;
      std::u16string word = text.substr(i, wordEnd - i);
      i = wordEnd < end ? wordEnd + 1 : end;
      if (!line.empty() && extent(line + u' ' + word) > width) emit();
      if (!line.empty()) line += u' ';
      // A word wider than the line goes in pieces.
      while (extent(line + word) > width && word.size() > 1) {
        int fit = 0;
        SIZE size{};
        const int room = width - extent(line);
        GetTextExtentExPointW(dc, word.c_str(), static_cast<int>(word.size()), room, &fit, nullptr, &size);
        // Never between the halves of a surrogate pair.
        if (fit > 1 && word[fit - 1] >= 0xD800 && word[fit - 1] < 0xDC00) --fit;
        if (fit < 1) {
          if (line.empty()) fit = 1;  // not even one fits: one a line
          else {
            emit();
            continue;
          }
        }
        line += word.substr(0, static_cast<size_t>(fit));
        word.erase(0, static_cast<size_t>(fit));
        emit();
      }
      line += word;
    }
    emit();
    if (first && firstLines != nullptr) *firstLines = lines;
    start = end + 1;
  }
  if (!out.empty()) out.pop_back();  // the last line ends the text
  return out;
}

// Latin capitals with a mark above (À to Ý, and those of Latin Extended-A)
// and the Cyrillic Ѐ to Џ and Й.
bool IsAccentedCapital(char16_t c) {
  return (c >= 0xC0 && c <= 0xDD && c != 0xD7) || (c >= 0x100 && c <= 0x17F && c % 2 == 0) ||
         (c >= 0x400 && c <= 0x40F) || c == 0x419;
}

bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

BOOL AgendaCtrl::SetColumns(int columns, int columnWidth) {
  if (columns < 1 || columnWidth < 1 || std::int64_t{columns} * columnWidth > MAX_GRID_WIDTH) return FALSE;
  if (columns == columns_ && columnWidth == columnWidth_) return TRUE;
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

bool AgendaCtrl::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case ACM_SETCOLUMNS:
      // Both arrive as signed 32-bit numbers in wider words.
      result = SetColumns(static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam));
      return true;
    case ACM_HITTEST:
      result = lParam ? HitTest(reinterpret_cast<AgendaHitTest*>(lParam)) : 0;
      return true;
    case ACM_SETFOCUSCELL:
      SetFocusCell(static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam));
      return true;
    default:
      return false;
  }
}

void AgendaCtrl::SetFocusCell(int row, int column) {
  if (row < 0) row = -1;
  if (row == focusRow_ && (row < 0 || column == focusColumn_)) return;
  focusRow_ = row;
  focusColumn_ = column;
  // The rows' heights are the owner's: the whole grid is painted again.
  if (Handle() != nullptr) InvalidateRect(Handle(), nullptr, FALSE);
}

void AgendaCtrl::OnStylusUp(POINT point) {
  ControlClick click{Notification(CN_AGENDACLICK), point.x, point.y};
  Sinks().ForEach([&](ControlSink* sink) { sink->OnAgendaClick(this, &click.header); });
}

void AgendaCtrl::Ask(Snapshot& s, const RECT& dirty) {
  GetClientRect(Handle(), &s.client);
  s.columns = columns_;
  s.columnWidth = columnWidth_;
  s.focusRow = focusRow_;
  s.focusColumn = focusColumn_;
  const RECT& r = s.client;
  const int cw = s.columnWidth;

  // One record for all rows; the owner fills it anew for each.
  std::vector<AgendaCell> cells(static_cast<size_t>(s.columns), AgendaCell{});
  AgendaRowQuery row{};
  row.header = Notification(CN_QUERY);

  for (int y = r.top, index = 0; y < r.bottom; ++index) {
    row.rowIndex = index;
    row.columnCount = s.columns;
    row.cells = cells.data();  // whatever an earlier answer did to the pointer
    bool answered = false;
    Sinks().ForEach([&](ControlSink* sink) {
      if (sink->OnQuery(this, &row.header)) answered = true;
    });
    if (!answered) break;
    const int h = std::clamp<LONG>(row.rowHeight, 1, MAX_ROW_HEIGHT);
    row.text[AGENDA_TEXT_SIZE - 1] = 0;

    // Only the cells up to the last one that draws inside the paint's area
    // are kept: a grid far wider or a table far longer than the screen would
    // otherwise be held whole. A picture larger than its box may reach
    // beyond it.
    size_t kept = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
      const int x = static_cast<int>(c) * cw + r.left;
      bool shows = Meets(RECT{x, y, x + cw + 1, y + h + 1}, dirty);
      for (HBITMAP picture : {cells[c].background, cells[c].mark}) {
        SIZE size{};
        if (!shows && PictureSize(picture, &size)) shows = Meets(PictureRect(size, x, cw, y, h), dirty);
      }
      if (shows) kept = c + 1;
    }
    s.rows.push_back(Row{h, std::u16string(row.text), std::vector<AgendaCell>(cells.begin(), cells.begin() + kept)});
    y += h;
  }
}

void AgendaCtrl::Draw(HDC dc, const Snapshot& s) const {
  const RECT& r = s.client;
  const int cw = s.columnWidth;

  // A brush per column, made again only when the column's colour changes.
  struct CachedBrush {
    COLORREF color = WHITE;
    platform::GdiObject brush;
  };
  std::vector<CachedBrush> brushes(static_cast<size_t>(s.columns));
  auto brushFor = [&](size_t column, COLORREF colour) {
    CachedBrush& cached = brushes[column];
    if (!cached.brush || cached.color != colour) {
      cached.color = colour;
      cached.brush.Reset(CreateSolidBrush(colour));
    }
    return static_cast<HBRUSH>(cached.brush.Get());
  };

  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int lineHeight = std::max<LONG>(metrics.tmHeight, 1);
  const int pad = lineHeight / 3;
  const int gridRight = s.columns * cw + r.left;
  const int bubbleLeft = (s.columns + 2) * cw + r.left;
  int textTop = r.top;
  int bubblesEnd = r.top;  // below the last bubble drawn
  RECT lastText{};         // where the last bubble's text stands

  platform::GdiObject bubbleBrush(CreateSolidBrush(BUBBLE));
  platform::GdiObject boldFont(CreateBoldFont(dc, metrics));
  platform::TextState textState(dc);
  SetTextColor(dc, BLACK);

  RECT beside{gridRight + 1, r.top, r.right, r.bottom};
  FillRect(dc, &beside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  platform::MemoryDC pictures(dc);
  auto blit = [&](HBITMAP picture, const RECT& at, DWORD rop) {
    platform::SelectIn selected(pictures, picture);
    const int w = at.right - at.left, h = at.bottom - at.top, scale = platform::Scaled(1);
    if (selected) StretchBlt(dc, at.left, at.top, w, h, pictures, 0, 0, w / scale, h / scale, rop);
  };

  int y = r.top;
  for (const Row& row : s.rows) {
    const int h = row.height;
    // Pictures are monochrome and take the context's colours: white must stay
    // white under SRCPAINT and leave the box alone under SRCAND.
    SetBkColor(dc, WHITE);
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const AgendaCell& cell = row.cells[c];
      const int x = static_cast<int>(c) * cw + r.left;
      HBRUSH brush = brushFor(c, cell.color);
      SIZE size{};
      if (PictureSize(cell.background, &size)) {
        {
          platform::SelectIn white(dc, GetStockObject(WHITE_BRUSH));
          Rectangle(dc, x, y, x + cw + 1, y + h + 1);
        }
        const RECT box = PictureRect(size, x, cw, y, h);
        FillRect(dc, &box, brush);
        blit(cell.background, box, SRCPAINT);
      } else {
        platform::SelectIn selected(dc, brush);
        Rectangle(dc, x, y, x + cw + 1, y + h + 1);
      }
      if (PictureSize(cell.mark, &size)) blit(cell.mark, PictureRect(size, x, cw, y, h), SRCAND);
    }
    const int index = static_cast<int>(&row - s.rows.data());
    if (index == s.focusRow && s.focusColumn >= 0 && s.focusColumn < s.columns) {
      // Just inside the cell's lines.
      const int x = s.focusColumn * cw + r.left;
      const RECT mark{x + 1, y + 1, x + cw, y + h};
      DrawFocusRect(dc, &mark);
    }

    // A bubble stands beside its row, or below the bubble before when that
    // one reaches further down; near the bottom it rises as far as the
    // bubble before allows, and one that still would not fit whole waits
    // until the view scrolls (a bubble cut by the edge loses its words).
    textTop = std::max(bubblesEnd, y);
    // A bubble whose text is wider than the room beside its arrow moves left,
    // but never nearer the grid than the arrow needs; a word wider than the
    // room left then is broken where it reaches the edge.
    const int widest = r.right - (gridRight + platform::Scaled(ARROW_ROOM)) - 2 * (pad + 1);
    if (!row.text.empty() && textTop < r.bottom && widest > 0) {
      std::u16string wrapped = row.text;
      size_t lf = wrapped.find(u'\n');
      int dateLines = 1;
      int cx = 0, cy = 0;
      auto measure = [&](int width) {
        RECT extent{0, 0, width, 0};
        DrawTextW(dc, wrapped.c_str(), -1, &extent, DT_CALCRECT | DT_WORDBREAK);
        cx = extent.right - extent.left;
        cy = extent.bottom - extent.top;
        if (lf != std::u16string::npos) {  // the bold first line is wider than it was measured
          platform::SelectIn bold(dc, boldFont);
          for (size_t from = 0; from < lf;) {
            const size_t to = std::min(wrapped.find(u'\n', from), lf);
            SIZE line{};
            GetTextExtentPoint32W(dc, wrapped.c_str() + from, static_cast<int>(to - from), &line);
            cx = std::max<int>(cx, line.cx);
            from = to + 1;
          }
        }
      };
      measure(r.right - bubbleLeft);
      if (cx > widest) {
        const bool dated = lf != std::u16string::npos;
        wrapped = WrapInto(dc, dated ? boldFont.Get() : nullptr, row.text, widest, &dateLines);
        // Where the date ends: after its lines.
        if (dated) {
          lf = 0;
          for (int n = 0; n < dateLines; ++n) lf = wrapped.find(u'\n', n == 0 ? 0 : lf + 1);
        }
        measure(widest);
      }
      const LPCWSTR text = wrapped.c_str();
      const int lines = cy / lineHeight;
      // An accented capital reaches above the font's line box: after the
      // date line, whose comma reaches below it, such a one starts a pixel lower.
      const int drop = lf != std::u16string::npos && IsAccentedCapital(wrapped[lf + 1]) ? platform::Scaled(1) : 0;
      cy += drop;
      const int bx = std::min(bubbleLeft, r.right - 2 * (pad + 1) - cx);
      const int height = (lines + 1) * lineHeight + drop;
      if (textTop + height > r.bottom) textTop = std::max(bubblesEnd, r.bottom - height);
      // The pointer of a bubble below its row comes down past the bubble
      // before: its head keeps off that one's text, the bubble going lower.
      const POINT from{gridRight, y + 2 * pad};
      for (int tries = 0; tries < 4 && textTop + 2 * pad >= from.y; ++tries) {
        const RECT head = PointerHeadBox(from, POINT{bx + pad, textTop + 2 * pad});
        if (!Meets(head, lastText)) break;
        textTop += lastText.bottom - head.top;
      }
      if (textTop + height <= r.bottom) {
        platform::SelectIn bubble(dc, bubbleBrush);
        {
          platform::SelectIn noPen(dc, GetStockObject(NULL_PEN));
          RoundRect(dc, bx, textTop + pad, bx + 2 * pad + cx, textTop + 3 * pad + cy, lineHeight, lineHeight);
        }
        // The padding holds what a glyph reaches past its advance ("J").
        RECT t{bx + pad, textTop + 2 * pad, bx + pad + cx, textTop + 2 * pad + cy};
        SetBkColor(dc, BUBBLE);
        if (lf == std::u16string::npos) {
          DrawTextW(dc, text, -1, &t, DT_WORDBREAK | DT_NOCLIP);
        } else {
          // The date bold, the rest below it.
          {
            platform::SelectIn bold(dc, boldFont);
            DrawTextW(dc, text, static_cast<int>(lf), &t, DT_NOCLIP);
          }
          RECT rest{t.left, t.top + dateLines * lineHeight + drop, t.right, t.bottom};
          DrawTextW(dc, text + lf + 1, -1, &rest, DT_WORDBREAK | DT_NOCLIP);
        }
        // A bubble that rose above its row is pointed at from below, at its
        // left edge beside its last line, clear of the text.
        DrawPointer(dc, from, t.top < from.y ? POINT{bx, t.bottom - lineHeight / 2} : POINT{t.left, t.top});
        bubblesEnd = textTop + height;
        lastText = t;
      }
    }
    y += h;
  }
}
