/*
 * Follows one stylus press from Press through Move and timer-driven Repeat to Release, reaching
 * the bar only through its ScrollSite. site_ is set only while a press is held. Any notification
 * may destroy the owner, so a false answer from Notify clears site_ and nothing touches the site
 * after that.
 */
#include "platform/ctl/scroll_tracker.h"

#include <algorithm>

#include "platform/scrollbar.h"

namespace platform::ctl {
namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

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
    // The stylus's offset into the thumb, kept so that a drag does not make the thumb jump. A
    // thumb press sends nothing until the stylus moves.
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
  // site_ is checked again because calls made while the owner was told may have cleared it.
  if (site_) site.StartRepeat(FIRST_REPEAT_MS);
  return true;
}

void ScrollTracker::Move(POINT p) {
  if (!site_) return;
  bool wasOn = OnHeldZone();
  point_ = p;
  if (zone_ != ScrollZone::Thumb) {
    // Arrows and page areas look pressed only while the stylus is on them, so a redraw is needed
    // only when it crosses their edge.
    if (wasOn != OnHeldZone()) site_->Redraw();
    return;
  }
  ScrollModel& model = site_->Model();
  ScrollGeometry geometry(site_->BarRect(), site_->Vertical(), model);
  int pos = geometry.PosAtThumbStart(geometry.Along(p) - grab_);
  // Only changes of position are drawn and sent.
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
    // The first tick ends the initial delay; the timer then runs at the repeat rate.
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
  // A held thumb stays pressed wherever the stylus goes.
  if (zone_ == ScrollZone::Thumb) return zone_;
  return OnHeldZone() ? zone_ : ScrollZone::None;
}

bool ScrollTracker::OnHeldZone() const {
  // Rebuilt every time, so a held page area shrinks as the thumb approaches the stylus. Callers
  // reach this only with site_ set.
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

}  // namespace platform::ctl
