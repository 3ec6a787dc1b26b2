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

// Calls f(v, major, minor) for every grid value, bottom up: the walk that
// asks for the labels and the one that draws the grid are the same.
template <typename F>
void ForEachGridValue(const GraphScale& scale, std::int32_t lowest, std::int32_t highest, F&& f) {
  for (i64 v = FirstMultipleFrom(lowest, scale.step); v <= highest; v += scale.step) {
    bool major = scale.majorEvery != 0 && v % scale.majorEvery == 0;
    bool minor = !major && scale.minorEvery != 0 && v % scale.minorEvery == 0;
    f(v, major, minor);
  }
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

GraphControl::DragContext::DragContext(HWND window, const RECT& area)
    : dc_{window, GetDC(window)},
      savedRop_(SetROP2(dc_.dc, R2_NOTXORPEN)),
      contextPen_(GetCurrentObject(dc_.dc, OBJ_PEN)),
      dashedPen_(CreatePen(PS_DASH, 0, BLACK)),
      pen_(dc_.dc, dashedPen_),
      brush_(dc_.dc, GetStockObject(BLACK_BRUSH)),
      clip_(CreateRectRgnIndirect(&area)) {
  RestoreClip();
}

GraphControl::DragContext::~DragContext() {
  SelectClipRgn(dc_.dc, nullptr);
  SetROP2(dc_.dc, savedRop_);
}

GraphControl::~GraphControl() {
  EndDrag(false);
  FreePoints();
}

void GraphControl::ResetData() {
  FreePoints();
  ++dataGeneration_;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void GraphControl::SetMargin(int margin) {
  if (margin == margin_) return;
  margin_ = margin;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

BOOL GraphControl::SetSelection(int index) {
  if (index != selected_) {
    selected_ = index;
    if (Handle()) {
      InvalidateRect(Handle(), nullptr, FALSE);
      UpdateWindow(Handle());
    }
  }
  return index >= 0 && index < pointCount_ ? TRUE : FALSE;
}

void GraphControl::SetFocusMark(bool shown) {
  if (shown == focusMark_) return;
  focusMark_ = shown;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

bool GraphControl::OnControlMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case GCM_RESETDATA:
      ResetData();
      return true;
    case GCM_SETMARGIN:
      SetMargin(static_cast<int>(wParam));
      return true;
    case GCM_SETSELECTION:
      result = SetSelection(static_cast<int>(wParam));
      return true;
    default:
      return false;
  }
}

void GraphControl::OnStylusDown(POINT point) { StartDrag(point.x, point.y); }
void GraphControl::OnStylusMove(POINT point) { MoveDrag(point.x, point.y); }
void GraphControl::OnStylusUp(POINT) { EndDrag(true); }
// Without the capture the stylus-up would never come: the drag is dropped,
// its band erased and nothing reported.
void GraphControl::OnCaptureLost() { EndDrag(false); }
void GraphControl::OnDestroy() { EndDrag(false); }

// --- Painting ----------------------------------------------------------------

void GraphControl::Ask(Snapshot& s, const RECT& dirty) {
  GetClientRect(Handle(), &s.client);
  s.dirty = dirty;
  s.margin = margin_;
  s.selected = selected_;
  s.focusMark = focusMark_;
  if (!points_) {
    if (!FetchData()) {
      WCHAR text[TEXT_CHARS] = {};
      s.text.assign(text, static_cast<size_t>(GetWindowTextW(Handle(), text, TEXT_CHARS)));
      return;
    }
    // Copied before the questions about the scale: a listener may reset the
    // data while it answers them.
    s.points.assign(points_, points_ + pointCount_);
    ChooseScale(s.points);
  } else {
    s.points.assign(points_, points_ + pointCount_);
  }
  s.hasData = true;
  s.scale = scale_;
  s.lowest = lowest_;
  s.highest = highest_;
  s.transform = transform_ = MakeTransform(s.client);
  if (s.margin <= 0 || s.scale.step <= 0) return;
  ForEachGridValue(s.scale, s.lowest, s.highest, [&](i64 v, bool major, bool minor) {
    if (!major && !minor) return;
    GraphLabelQuery query{Notification(GN_LABEL), static_cast<std::int32_t>(v), {}};
    Sinks().ForEach([&](GraphListener* listener) { listener->GetLabel(this, &query); });
    query.text[GRAPH_LABEL_CHARS - 1] = 0;  // a listener that filled all of it still ends here
    s.labels.emplace_back(query.text);
  });
}

void GraphControl::Draw(HDC dc, const Snapshot& s) const {
  const int width = s.client.right - s.client.left, height = s.client.bottom - s.client.top;
  {
    platform::MemoryDC memory(dc);
    platform::GdiObject bitmap(CreateCompatibleBitmap(dc, width, height));
    platform::SelectIn selected(memory, bitmap);
    DrawPicture(memory, s);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  }
  if (drag_) {
    // The copy has covered the band where it was painted; drawing it there
    // again keeps the next erase exact.
    IntersectClipRect(drag_->Dc(), s.dirty.left, s.dirty.top, s.dirty.right, s.dirty.bottom);
    DrawBand();
    drag_->RestoreClip();
  }
}

void GraphControl::DrawPicture(HDC dc, const Snapshot& s) {
  FillRect(dc, &s.client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!s.hasData) {
    RECT r = s.client;
    DrawTextW(dc, s.text.c_str(), static_cast<int>(s.text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  DrawGrid(dc, s);
  DrawCurve(dc, s);
  if (s.focusMark) {
    const RECT mark{s.client.left + 1, s.client.top + 1, s.client.right - 1, s.client.bottom - 1};
    DrawFocusRect(dc, &mark);
  }
}

bool GraphControl::FetchData() {
  GraphDataQuery query{Notification(GN_DATA), 0, nullptr};
  Sinks().ForEach([&](GraphListener* listener) {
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

void GraphControl::ChooseScale(const std::vector<GraphPoint>& points) {
  std::int32_t rangeLow = 0, rangeHigh = 0;
  Sinks().ForEach([&](GraphListener* listener) { listener->GetRange(this, rangeLow, rangeHigh); });
  if (rangeLow > rangeHigh) std::swap(rangeLow, rangeHigh);
  // Point 0 is the lead-in left of the visible days: it does not widen the scale.
  i64 low = rangeLow, high = rangeHigh;
  for (size_t i = 1; i < points.size(); ++i) {
    if (points[i].value < 0) continue;
    low = std::min<i64>(low, points[i].value);
    high = std::max<i64>(high, points[i].value);
  }
  i64 span = high - low;
  i64 need = span + span * 10 / 100;

  GraphScaleQuery query{Notification(GN_SCALES), 0, nullptr};
  Sinks().ForEach([&](GraphListener* listener) { listener->GetScales(this, &query); });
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

GraphControl::Transform GraphControl::MakeTransform(const RECT& client) const {
  Transform t;
  t.bottom = client.bottom;
  t.lowest = lowest_;
  if (highest_ != lowest_) t.sy = double(client.bottom - client.top) / (double(lowest_) - double(highest_));
  return t;
}

POINT GraphControl::PixelOf(int index) const {
  return POINT{points_[index].x, transform_.ToPixel(points_[index].value)};
}

void GraphControl::DrawGrid(HDC dc, const Snapshot& s) {
  const RECT& client = s.client;
  if (s.margin <= 0) return;
  MoveToEx(dc, s.margin, client.top, nullptr);
  LineTo(dc, s.margin, client.bottom);
  if (s.scale.step <= 0) return;
  platform::GdiObject grey(CreatePen(PS_DASH, 0, GRID_GREY));
  const i64 tick = s.margin / 4;
  size_t label = 0;
  ForEachGridValue(s.scale, s.lowest, s.highest, [&](i64 v, bool major, bool minor) {
    POINT p{s.margin, s.transform.ToPixel(double(v))};
    i64 length = tick;
    if (major || minor) {
      {
        platform::SelectIn dashed(dc, minor ? grey.Get() : nullptr);
        MoveToEx(dc, p.x, p.y, nullptr);
        LineTo(dc, client.right, p.y);
      }
      DrawLabel(dc, s.labels[label++], p, client);
      length = tick * (major ? 3 : 2);
    }
    MoveToEx(dc, p.x, p.y, nullptr);
    LineTo(dc, static_cast<int>(p.x - length), p.y);
  });
}

void GraphControl::DrawLabel(HDC dc, const std::u16string& label, POINT p, const RECT& client) {
  if (label.empty()) return;
  const int length = static_cast<int>(label.size());
  SIZE size{};
  GetTextExtentPoint32W(dc, label.c_str(), length, &size);
  int top = p.y >= client.bottom ? client.bottom - size.cy + 1 : p.y + 1;
  ExtTextOutW(dc, p.x - size.cx, top, 0, nullptr, label.c_str(), static_cast<UINT>(length), nullptr);
}

void GraphControl::DrawCurve(HDC dc, const Snapshot& s) {
  const RECT& client = s.client;
  platform::GdiObject clip(CreateRectRgn(s.margin, client.top, client.right, client.bottom));
  SelectClipRgn(dc, static_cast<HRGN>(clip.Get()));
  {
    // Markers take the context's own black pen and white brush.
    HGDIOBJ contextPen = GetCurrentObject(dc, OBJ_PEN);
    platform::GdiObject curve(CreatePen(PS_SOLID, CURVE_WIDTH, CURVE_RED));
    platform::SelectIn curvePen(dc, curve);
    auto pixelOf = [&](size_t index) {
      return POINT{s.points[index].x, s.transform.ToPixel(s.points[index].value)};
    };
    auto marker = [&](size_t index, POINT p) {
      platform::SelectIn markerPen(dc, contextPen);
      if (static_cast<std::int64_t>(index) == s.selected) {
        Rectangle(dc, p.x - 5, p.y - 5, p.x + 6, p.y + 6);
      } else {
        Ellipse(dc, p.x - 3, p.y - 3, p.x + 4, p.y + 4);
      }
    };
    // Point 0 starts the curve even without a value of its own.
    POINT previous = pixelOf(0);
    marker(0, previous);
    for (size_t i = 1; i < s.points.size(); ++i) {
      if (s.points[i].value < 0) continue;
      POINT p = pixelOf(i);
      marker(i, p);
      MoveToEx(dc, previous.x, previous.y, nullptr);
      LineTo(dc, p.x, p.y);
      previous = p;
      if (p.x > client.right) break;
    }
  }
  SelectClipRgn(dc, nullptr);
}

// --- Dragging ----------------------------------------------------------------

void GraphControl::StartDrag(int x, int y) {
  if (drag_ || !points_) return;
  int hit = -1;
  for (int i = 0; i < pointCount_ && hit < 0; ++i) {
    POINT p = PixelOf(i);
    if (x - 5 < p.x && p.x < x + 5 && y - 5 < p.y && p.y < y + 5) hit = i;
  }
  if (hit < 0) return;
  std::uint32_t generation = dataGeneration_;
  if (!AskPointChanging(hit, points_[hit].value)) return;
  // A listener that reset the data while it was asked took the point away.
  if (generation != dataGeneration_ || drag_) return;

  SetCapture(Handle());
  dragIndex_ = hit;
  RECT client{};
  GetClientRect(Handle(), &client);
  transform_ = MakeTransform(client);
  dragArea_ = client;
  dragArea_.left = margin_;
  int previous = hit >= 1 && points_[hit - 1].value >= 0 ? hit - 1 : hit;
  int next = hit + 1 < pointCount_ && points_[hit + 1].value >= 0 ? hit + 1 : hit;
  band_[0] = PixelOf(previous);
  band_[1] = PixelOf(hit);
  band_[2] = PixelOf(next);

  drag_.emplace(Handle(), dragArea_);
  DrawBand();
  // A tap alone already snaps the point to the nearest grid value.
  MoveDrag(x, y);
}

void GraphControl::MoveDrag(int, int y) {
  if (!drag_ || scale_.step <= 0) return;
  y = std::clamp<int>(y, dragArea_.top, dragArea_.bottom);
  i64 step = scale_.step;
  i64 below = i64(transform_.ToValue(y)) / step * step;  // toward zero
  LONG rowA = transform_.ToPixel(double(below));
  LONG rowB = transform_.ToPixel(double(below + step));
  LONG row = rowA - y < y - rowB ? rowA : rowB;  // the nearer grid row; the higher one on a tie
  if (!AskPointChanging(dragIndex_, transform_.ToValue(row)) || !drag_) return;
  DrawBand();
  band_[1].y = row;
  DrawBand();
}

void GraphControl::EndDrag(bool tellListeners) {
  if (!drag_) return;
  if (tellListeners) {
    TellPointChanged(dragIndex_, transform_.ToValue(band_[1].y));
    if (!drag_) return;  // a listener took the capture away, which ended the drag
  }
  DrawBand();
  // Gone first: giving the capture back tells this window that it lost it.
  drag_.reset();
  if (GetCapture() == Handle()) ReleaseCapture();
}

// Drawn with R2_NOTXORPEN, so drawing the same band again erases it.
void GraphControl::DrawBand() const {
  const HDC dc = drag_->Dc();
  const POINT b = band_[1];
  {
    platform::SelectIn square(dc, drag_->ContextPen());
    Rectangle(dc, b.x - 3, b.y - 3, b.x + 4, b.y + 4);
  }
  Polyline(dc, band_, 3);
}

// --- Listeners ---------------------------------------------------------------

bool GraphControl::AskPointChanging(int index, std::int32_t value) {
  GraphPointChange change{Notification(GN_POINTCHANGING), index, value};
  return Sinks().AskAll([&](GraphListener* listener) { return listener->OnPointChanging(this, &change) == 0; });
}

void GraphControl::TellPointChanged(int index, std::int32_t value) {
  GraphPointChange change{Notification(GN_POINTCHANGED), index, value};
  Sinks().ForEach([&](GraphListener* listener) { listener->OnPointChanged(this, &change); });
}

void GraphControl::FreePoints() {
  std::free(points_);
  points_ = nullptr;
  pointCount_ = 0;
}
