#include "controls/graph_ctrl.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

using i64 = long long;

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF GRID_GREY = RGB(128, 128, 128);
constexpr COLORREF CURVE_RED = RGB(255, 0, 0);
constexpr int CURVE_WIDTH = 2;
constexpr int TEXT_CHARS = 256;

// The scale used when the owner offers none that fits.
constexpr std::int32_t DEFAULT_STEP = 50;
constexpr std::int32_t DEFAULT_MAJOR = 100;

// Pixel rows are kept this far from the int range, so that the few pixels
// added around a point (markers, the band) cannot overflow, however far off
// the screen an owner's value puts it.
constexpr double FAR_PIXEL = 1 << 28;

std::int32_t ClampToInt32(i64 v) {
  return static_cast<std::int32_t>(std::clamp<i64>(v, INT32_MIN, INT32_MAX));
}

// The first multiple of step that is not below value (step > 0).
i64 FirstMultipleFrom(i64 value, i64 step) {
  i64 q = value / step;  // toward zero: below value for positive values, above for negative ones
  return (q * step < value ? q + 1 : q) * step;
}

}  // namespace

LONG GraphControl::Transform::ToPixel(double value) const {
  double row = (value - lowest) * sy + bottom;
  return static_cast<LONG>(std::clamp(row, -FAR_PIXEL, FAR_PIXEL));  // truncates toward zero
}

std::int32_t GraphControl::Transform::ToValue(LONG row) const {
  // A client area without height shows no values: every row stands for the lowest.
  if (sy == 0) return lowest;
  double value = (row - bottom) / sy + lowest;
  return static_cast<std::int32_t>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

GraphControl::~GraphControl() {
  EndDrag(false);
  FreePoints();
}

BOOL GraphControl::Create(LPCWSTR text, DWORD style, int x, int y, int width, int height, HWND parent, UINT id) {
  return Window::Create(0, nullptr, text, style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr);
}

void GraphControl::ResetData() {
  FreePoints();
  ++dataGeneration_;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void GraphControl::SetMargin(int margin) {
  margin_ = margin;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

BOOL GraphControl::SetSelection(int index) {
  selected_ = index;
  if (Handle()) {
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
  }
  return index >= 0 && index < pointCount_ ? TRUE : FALSE;
}

int GraphControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_PAINT:
      Paint();
      break;
    case WM_LBUTTONDOWN:
      StartDrag(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case WM_MOUSEMOVE:
      MoveDrag(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case WM_LBUTTONUP:
      EndDrag(true);
      break;
    case WM_CAPTURECHANGED:
    case WM_DESTROY:
      // Without the capture the stylus-up would never come: the drag is
      // dropped, its band erased and nothing reported.
      if (message == WM_DESTROY || reinterpret_cast<HWND>(lParam) != Handle()) EndDrag(false);
      return 0;
    case GCM_RESETDATA:
      ResetData();
      break;
    case GCM_SETMARGIN:
      SetMargin(static_cast<int>(wParam));
      break;
    case GCM_SETSELECTION:
      answer = SetSelection(static_cast<int>(wParam));
      break;
    default:
      return 0;
  }
  if (result) *result = answer;
  return 1;
}

// --- Painting ----------------------------------------------------------------

void GraphControl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  if (dc) {
    RECT client;
    GetClientRect(Handle(), &client);
    int width = client.right - client.left, height = client.bottom - client.top;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    Draw(memory, client);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    if (dragging_) {
      // The copy has covered the band where it was painted; drawing it there
      // again keeps the next erase exact.
      IntersectClipRect(dragDc_, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
      DrawBand();
      SelectClipRgn(dragDc_, clip_);
    }
  }
  EndPaint(Handle(), &ps);
}

void GraphControl::Draw(HDC dc, const RECT& client) {
  if (!points_) {
    if (!FetchData()) {
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      WCHAR text[TEXT_CHARS] = {};
      int length = GetWindowTextW(Handle(), text, TEXT_CHARS);
      RECT r = client;
      DrawTextW(dc, text, length, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      return;
    }
    ChooseScale();
  }
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  transform_ = MakeTransform();
  DrawGrid(dc, client);
  // A listener may have reset the data while it was asked for the range, the
  // scales or a label; the reset has asked for the next paint already.
  if (points_) DrawCurve(dc, client);
}

bool GraphControl::FetchData() {
  GraphDataQuery query{Header(GN_DATA), 0, nullptr};
  listeners_.ForEach([&](GraphListener* listener) {
    GraphPoint* before = query.points;
    listener->GetData(this, &query);
    // A later listener's array replaces an earlier one's, which is ours to free.
    if (before && query.points != before) std::free(before);
  });
  if (query.count <= 0 || !query.points) {
    std::free(query.points);  // handed over even when empty
    return false;
  }
  points_ = query.points;
  pointCount_ = query.count;
  return true;
}

void GraphControl::ChooseScale() {
  std::int32_t rangeLow = 0, rangeHigh = 0;
  listeners_.ForEach([&](GraphListener* listener) { listener->GetRange(this, rangeLow, rangeHigh); });
  if (rangeLow > rangeHigh) std::swap(rangeLow, rangeHigh);
  // Point 0 is the lead-in left of the visible days: it does not widen the scale.
  i64 low = rangeLow, high = rangeHigh;
  for (std::int32_t i = 1; i < pointCount_; ++i) {
    if (points_[i].value < 0) continue;
    low = std::min<i64>(low, points_[i].value);
    high = std::max<i64>(high, points_[i].value);
  }
  i64 span = high - low;
  i64 need = span + span * 10 / 100;

  GraphScaleQuery query{Header(GN_SCALES), 0, nullptr};
  listeners_.ForEach([&](GraphListener* listener) { listener->GetScales(this, &query); });
  bool chosen = false;
  for (std::int32_t i = 0; query.scales && i < query.count && !chosen; ++i) {
    const GraphScale& s = query.scales[i];
    // A scale without extent or without a step could neither be drawn nor dragged on.
    if (s.span <= 0 || s.step <= 0 || s.span < need) continue;
    scale_ = s;
    if (s.centre == 1) low += (span - s.span) / 2;
    high = low + s.span;
    chosen = true;
  }
  if (!chosen) {
    i64 pad = span * 5 / 100;
    low -= pad;
    high += pad;
    // All values equal: one step either side, so that they sit mid-height on a grid.
    if (low == high) {
      low -= DEFAULT_STEP;
      high += DEFAULT_STEP;
    }
    scale_ = GraphScale{ClampToInt32(high - low), DEFAULT_STEP, 0, DEFAULT_MAJOR, 1};
  }
  lowest_ = ClampToInt32(low);
  highest_ = ClampToInt32(high);
}

GraphControl::Transform GraphControl::MakeTransform() const {
  RECT client{};
  if (Handle()) GetClientRect(Handle(), &client);
  Transform t;
  t.bottom = client.bottom;
  t.lowest = lowest_;
  if (highest_ != lowest_) t.sy = double(client.bottom - client.top) / (double(lowest_) - double(highest_));
  return t;
}

POINT GraphControl::PixelOf(int index) const {
  return POINT{points_[index].x, transform_.ToPixel(points_[index].value)};
}

void GraphControl::DrawGrid(HDC dc, const RECT& client) {
  if (margin_ <= 0) return;
  MoveToEx(dc, margin_, client.top, nullptr);
  LineTo(dc, margin_, client.bottom);
  if (scale_.step <= 0) return;
  HPEN grey = CreatePen(PS_DASH, 0, GRID_GREY);
  i64 tick = margin_ / 4;
  for (i64 v = FirstMultipleFrom(lowest_, scale_.step); v <= highest_; v += scale_.step) {
    POINT p{margin_, transform_.ToPixel(double(v))};
    i64 length = tick;
    bool major = scale_.majorEvery != 0 && v % scale_.majorEvery == 0;
    bool minor = !major && scale_.minorEvery != 0 && v % scale_.minorEvery == 0;
    if (major || minor) {
      HGDIOBJ previous = minor ? SelectObject(dc, grey) : nullptr;
      MoveToEx(dc, p.x, p.y, nullptr);
      LineTo(dc, client.right, p.y);
      if (previous) SelectObject(dc, previous);
      DrawLabel(dc, static_cast<std::int32_t>(v), p, client);
      length = tick * (major ? 3 : 2);
    }
    MoveToEx(dc, p.x, p.y, nullptr);
    LineTo(dc, static_cast<int>(p.x - length), p.y);
  }
  DeleteObject(grey);
}

void GraphControl::DrawLabel(HDC dc, std::int32_t value, POINT p, const RECT& client) {
  GraphLabelQuery query{Header(GN_LABEL), value, {}};
  listeners_.ForEach([&](GraphListener* listener) { listener->GetLabel(this, &query); });
  query.text[GRAPH_LABEL_CHARS - 1] = 0;  // a listener that filled all of it still ends here
  int length = 0;
  while (query.text[length]) ++length;
  if (length == 0) return;
  SIZE size{};
  GetTextExtentPoint32W(dc, query.text, length, &size);
  int top = p.y >= client.bottom ? client.bottom - size.cy + 1 : p.y + 1;
  ExtTextOutW(dc, p.x - size.cx, top, 0, nullptr, query.text, static_cast<UINT>(length), nullptr);
}

void GraphControl::DrawCurve(HDC dc, const RECT& client) const {
  HRGN clip = CreateRectRgn(margin_, client.top, client.right, client.bottom);
  SelectClipRgn(dc, clip);
  HPEN curve = CreatePen(PS_SOLID, CURVE_WIDTH, CURVE_RED);
  // Markers take the context's own black pen and white brush.
  HGDIOBJ contextPen = GetCurrentObject(dc, OBJ_PEN);
  auto marker = [&](int index, POINT p) {
    SelectObject(dc, contextPen);
    if (index == selected_) {
      Rectangle(dc, p.x - 5, p.y - 5, p.x + 6, p.y + 6);
    } else {
      Ellipse(dc, p.x - 3, p.y - 3, p.x + 4, p.y + 4);
    }
    SelectObject(dc, curve);
  };
  // Point 0 starts the curve even without a value of its own.
  POINT previous = PixelOf(0);
  marker(0, previous);
  for (int i = 1; i < pointCount_; ++i) {
    if (points_[i].value < 0) continue;
    POINT p = PixelOf(i);
    marker(i, p);
    MoveToEx(dc, previous.x, previous.y, nullptr);
    LineTo(dc, p.x, p.y);
    previous = p;
    if (p.x > client.right) break;
  }
  SelectObject(dc, contextPen);
  DeleteObject(curve);
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

// --- Dragging ----------------------------------------------------------------

void GraphControl::StartDrag(int x, int y) {
  if (dragging_ || !points_) return;
  int hit = -1;
  for (int i = 0; i < pointCount_ && hit < 0; ++i) {
    POINT p = PixelOf(i);
    if (x - 5 < p.x && p.x < x + 5 && y - 5 < p.y && p.y < y + 5) hit = i;
  }
  if (hit < 0) return;
  std::uint32_t generation = dataGeneration_;
  if (!AskPointChanging(hit, points_[hit].value)) return;
  // A listener that reset the data while it was asked took the point away.
  if (generation != dataGeneration_ || dragging_) return;

  SetCapture(Handle());
  dragIndex_ = hit;
  transform_ = MakeTransform();
  dragging_ = true;
  GetClientRect(Handle(), &dragArea_);
  dragArea_.left = margin_;
  int previous = hit >= 1 && points_[hit - 1].value >= 0 ? hit - 1 : hit;
  int next = hit + 1 < pointCount_ && points_[hit + 1].value >= 0 ? hit + 1 : hit;
  band_[0] = PixelOf(previous);
  band_[1] = PixelOf(hit);
  band_[2] = PixelOf(next);

  dragDc_ = GetDC(Handle());
  savedRop_ = SetROP2(dragDc_, R2_NOTXORPEN);
  dashedPen_ = CreatePen(PS_DASH, 0, BLACK);
  savedPen_ = SelectObject(dragDc_, dashedPen_);
  savedBrush_ = SelectObject(dragDc_, GetStockObject(BLACK_BRUSH));
  clip_ = CreateRectRgnIndirect(&dragArea_);
  SelectClipRgn(dragDc_, clip_);
  DrawBand();
  // A tap alone already snaps the point to the nearest grid value.
  MoveDrag(x, y);
}

void GraphControl::MoveDrag(int, int y) {
  if (!dragging_ || scale_.step <= 0) return;
  y = std::clamp<int>(y, dragArea_.top, dragArea_.bottom);
  i64 step = scale_.step;
  i64 below = i64(transform_.ToValue(y)) / step * step;  // toward zero
  LONG rowA = transform_.ToPixel(double(below));
  LONG rowB = transform_.ToPixel(double(below + step));
  LONG row = rowA - y < y - rowB ? rowA : rowB;  // the nearer grid row; the higher one on a tie
  if (!AskPointChanging(dragIndex_, transform_.ToValue(row)) || !dragging_) return;
  DrawBand();
  band_[1].y = row;
  DrawBand();
}

void GraphControl::EndDrag(bool tellListeners) {
  if (!dragging_) return;
  if (tellListeners) {
    TellPointChanged(dragIndex_, transform_.ToValue(band_[1].y));
    if (!dragging_) return;  // a listener took the capture away, which ended the drag
  }
  DrawBand();
  SelectClipRgn(dragDc_, nullptr);
  DeleteObject(clip_);
  SelectObject(dragDc_, savedBrush_);
  SelectObject(dragDc_, savedPen_);
  DeleteObject(dashedPen_);
  SetROP2(dragDc_, savedRop_);
  ReleaseDC(Handle(), dragDc_);
  dragDc_ = nullptr;
  clip_ = nullptr;
  dashedPen_ = nullptr;
  savedPen_ = savedBrush_ = nullptr;
  // Cleared first: giving the capture back tells this window that it lost it.
  dragging_ = false;
  if (GetCapture() == Handle()) ReleaseCapture();
}

// Drawn with R2_NOTXORPEN, so drawing the same band again erases it.
void GraphControl::DrawBand() const {
  POINT b = band_[1];
  SelectObject(dragDc_, savedPen_);
  Rectangle(dragDc_, b.x - 3, b.y - 3, b.x + 4, b.y + 4);
  SelectObject(dragDc_, dashedPen_);
  Polyline(dragDc_, band_, 3);
}

// --- Listeners ---------------------------------------------------------------

ControlNotify GraphControl::Header(UINT code) const {
  HWND window = Handle();
  return ControlNotify{window, window ? static_cast<UINT>(GetDlgCtrlID(window)) : 0u, code};
}

bool GraphControl::AskPointChanging(int index, std::int32_t value) {
  GraphPointChange change{Header(GN_POINTCHANGING), index, value};
  return listeners_.AskAll([&](GraphListener* listener) { return listener->OnPointChanging(this, &change) == 0; });
}

void GraphControl::TellPointChanged(int index, std::int32_t value) {
  GraphPointChange change{Header(GN_POINTCHANGED), index, value};
  listeners_.ForEach([&](GraphListener* listener) { listener->OnPointChanged(this, &change); });
}

void GraphControl::FreePoints() {
  std::free(points_);
  points_ = nullptr;
  pointCount_ = 0;
}
