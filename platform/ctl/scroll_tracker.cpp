#include "platform/ctl/scroll_tracker.h"

#include <algorithm>

#include "platform/dc_scope.h"
#include "platform/scrollbar.h"

namespace platform::ctl {
namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

bool ScrollTracker::Press(ScrollSite& site, POINT p) {
  ScrollGeometry geometry(site.BarRect(), site.Vertical(), site.Model());
  ScrollZone zone = geometry.HitTest(p);
  // An arrow of a bar with nowhere to go does nothing.
  if (zone == ScrollZone::None || !site.Model().IsScrollable()) return false;
  site_ = &site;
  zone_ = zone;
  point_ = p;
  repeating_ = false;
  if (zone == ScrollZone::Thumb) {
    grab_ = geometry.Along(p) - geometry.ThumbStart();
    site.Model().BeginTrack();
    site.Redraw();
    return true;
  }
  site.Redraw();
  if (!site.Notify(Request(), 0)) {
    site_ = nullptr;
    return true;
  }
  if (site_) site.StartRepeat(FIRST_REPEAT_MS);
  return true;
}

void ScrollTracker::Move(POINT p) {
  if (!site_) return;
  bool wasOn = OnHeldZone();
  point_ = p;
  if (zone_ != ScrollZone::Thumb) {
    if (wasOn != OnHeldZone()) site_->Redraw();
    return;
  }
  ScrollModel& model = site_->Model();
  ScrollGeometry geometry(site_->BarRect(), site_->Vertical(), model);
  int pos = geometry.PosAtThumbStart(geometry.Along(p) - grab_);
  if (pos == model.TrackPos()) return;
  model.Track(pos);
  site_->Redraw();
  if (!site_->Notify(SB_THUMBTRACK, model.TrackPos())) site_ = nullptr;
}

void ScrollTracker::Release(POINT p) {
  if (!site_) return;
  point_ = p;
  ScrollSite* site = site_;
  // Forgotten first: the owner may start another scroll while it is told.
  site_ = nullptr;
  site->StopRepeat();
  if (zone_ == ScrollZone::Thumb) {
    // The track position still reads the drop point while the owner is told.
    bool alive = site->Notify(SB_THUMBPOSITION, site->Model().TrackPos());
    if (!alive) return;
    site->Model().EndTrack();
  }
  site->Redraw();
  site->Notify(SB_ENDSCROLL, 0);
}

void ScrollTracker::Repeat() {
  if (!site_ || zone_ == ScrollZone::Thumb) return;
  if (!repeating_) {
    repeating_ = true;
    site_->StartRepeat(REPEAT_MS);
  }
  // Held on a page area, the requests stop once the thumb has reached the stylus.
  if (!OnHeldZone()) return;
  if (!site_->Notify(Request(), 0)) site_ = nullptr;
}

void ScrollTracker::Abandon() {
  site_ = nullptr;
  zone_ = ScrollZone::None;
}

ScrollZone ScrollTracker::PressedZone() const {
  if (!site_) return ScrollZone::None;
  if (zone_ == ScrollZone::Thumb) return zone_;
  return OnHeldZone() ? zone_ : ScrollZone::None;
}

bool ScrollTracker::OnHeldZone() const {
  ScrollGeometry geometry(site_->BarRect(), site_->Vertical(), site_->Model());
  return Inside(geometry.ZoneRect(zone_), point_);
}

WORD ScrollTracker::Request() const {
  switch (zone_) {
    case ScrollZone::LineBack: return SB_LINEUP;
    case ScrollZone::LineForward: return SB_LINEDOWN;
    case ScrollZone::PageBack: return SB_PAGEUP;
    case ScrollZone::PageForward: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

// --- Painting ---

namespace {

void Fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// A one-pixel outline in the frame colour with `fill` inside.
void Box(HDC dc, const RECT& r, int fill) {
  if (IsEmpty(r)) return;
  Fill(dc, r, COLOR_WINDOWFRAME);
  RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (inner.right > inner.left && inner.bottom > inner.top) Fill(dc, inner, fill);
}

// A solid triangle pointing away from the track, drawn row by row so that it
// is exact to the pixel at any size.
void Arrow(HDC dc, const RECT& box, bool vertical, bool back, int color) {
  int thickness = vertical ? box.right - box.left : box.bottom - box.top;
  int length = vertical ? box.bottom - box.top : box.right - box.left;
  int height = std::min(thickness / 3, length / 2 - 1);
  if (height < 1) return;
  int cx = (box.left + box.right) / 2;
  int cy = (box.top + box.bottom) / 2;
  for (int i = 0; i < height; ++i) {
    int half = back ? i : height - 1 - i;  // the tip row first for a back arrow
    int along = i - height / 2;
    RECT row = vertical ? RECT{cx - half, cy + along, cx + half + 1, cy + along + 1}
                        : RECT{cx + along, cy - half, cx + along + 1, cy + half + 1};
    Fill(dc, row, color);
  }
}

}  // namespace

void PaintScrollBar(HDC dc, const ScrollGeometry& g, bool enabled, ScrollZone pressed) {
  const RECT& bar = g.Bar();
  Box(dc, bar, COLOR_SCROLLBAR);
  bool live = enabled && !IsEmpty(g.ZoneRect(ScrollZone::Thumb));
  for (ScrollZone zone : {ScrollZone::PageBack, ScrollZone::PageForward}) {
    if (pressed != zone) continue;
    RECT r = g.ZoneRect(zone);
    // Inside the bar's outline, which the page area shares.
    if (g.Vertical()) r = {r.left + 1, r.top, r.right - 1, r.bottom};
    else r = {r.left, r.top + 1, r.right, r.bottom - 1};
    Fill(dc, r, COLOR_BTNSHADOW);
  }
  for (ScrollZone zone : {ScrollZone::LineBack, ScrollZone::LineForward}) {
    RECT r = g.ZoneRect(zone);
    bool down = pressed == zone;
    Box(dc, r, down ? COLOR_WINDOWFRAME : COLOR_BTNFACE);
    int glyph = !live ? COLOR_GRAYTEXT : down ? COLOR_BTNHIGHLIGHT : COLOR_BTNTEXT;
    Arrow(dc, r, g.Vertical(), zone == ScrollZone::LineBack, glyph);
  }
  if (live) Box(dc, g.ZoneRect(ScrollZone::Thumb), pressed == ScrollZone::Thumb ? COLOR_BTNSHADOW : COLOR_BTNFACE);
}

}  // namespace platform::ctl
