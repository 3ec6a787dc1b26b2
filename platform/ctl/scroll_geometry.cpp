/*
 * Lays a scroll bar out along one axis: a square arrow box at each end, the track between them,
 * and a thumb sized by the page and placed by the track position. The model's limits are copied at
 * construction, so a geometry is built anew after the model changes. PosAtThumbStart inverts the
 * placement.
 */
#include "platform/ctl/scroll_geometry.h"

#include "platform/gdi.h"

#include <algorithm>

namespace platform::ctl {
namespace {

// A proportional thumb never gets shorter than this, so that a stylus can still hold it.
constexpr int MIN_THUMB = 8;

}  // namespace

ScrollGeometry::ScrollGeometry(const RECT& bar, bool vertical, const ScrollModel& model)
    : bar_(bar), vertical_(vertical), low_(model.Low()), maxPos_(model.MaxPos()) {
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  length = std::max(length, 0);
  // Square arrow boxes, squeezed when the bar is shorter than two of them.
  arrow_ = std::clamp(thickness, 0, length / 2);
  int origin = vertical ? bar.top : bar.left;
  trackStart_ = origin + arrow_;
  trackEnd_ = origin + length - arrow_;
  int track = trackEnd_ - trackStart_;
  // With nowhere to scroll, thumbLength_ stays 0 and there are no page areas.
  if (!model.IsScrollable()) return;

  long long span = static_cast<long long>(model.High()) - model.Low() + 1;
  // Worked in 64 bits: a track of 74 and a page of 50 out of 100 positions give a thumb of 37.
  // With no page, the thumb is square.
  int wanted = model.Page() > 0 ? static_cast<int>(track * static_cast<long long>(model.Page()) / span)
                                : thickness;
  thumbLength_ = std::max(wanted, std::min(platform::Scaled(MIN_THUMB), thickness));
  // A thumb that does not fit in the track is dropped.
  if (thumbLength_ > track || thumbLength_ <= 0) {
    thumbLength_ = 0;
    return;
  }
  long long travel = track - thumbLength_;
  long long along = static_cast<long long>(model.TrackPos()) - low_;
  // maxPos_ exceeds low_ here because the model is scrollable. For example, a travel of 161 and
  // position 365 of 0..730 give an offset of 80.
  thumbStart_ = trackStart_ + static_cast<int>(travel * along / (static_cast<long long>(maxPos_) - low_));
}

RECT ScrollGeometry::Span(int from, int to) const {
  if (to <= from) return {};
  return vertical_ ? RECT{bar_.left, from, bar_.right, to} : RECT{from, bar_.top, to, bar_.bottom};
}

RECT ScrollGeometry::ZoneRect(ScrollZone zone) const {
  switch (zone) {
    case ScrollZone::LineBack: return Span(trackStart_ - arrow_, trackStart_);
    case ScrollZone::LineForward: return Span(trackEnd_, trackEnd_ + arrow_);
    case ScrollZone::Thumb: return thumbLength_ ? Span(thumbStart_, thumbStart_ + thumbLength_) : RECT{};
    case ScrollZone::PageBack: return thumbLength_ ? Span(trackStart_, thumbStart_) : RECT{};
    case ScrollZone::PageForward: return thumbLength_ ? Span(thumbStart_ + thumbLength_, trackEnd_) : RECT{};
    case ScrollZone::None: break;
  }
  return {};
}

ScrollZone ScrollGeometry::HitTest(POINT p) const {
  for (ScrollZone zone : {ScrollZone::LineBack, ScrollZone::PageBack, ScrollZone::Thumb, ScrollZone::PageForward,
                          ScrollZone::LineForward}) {
    RECT r = ZoneRect(zone);
    // Zones are half-open and each one ends where the next begins, so a point falls in at most
    // one.
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return zone;
  }
  return ScrollZone::None;
}

int ScrollGeometry::PosAtThumbStart(int start) const {
  long long travel = trackEnd_ - trackStart_ - thumbLength_;
  if (travel <= 0 || thumbLength_ == 0) return low_;
  long long offset = std::clamp<long long>(start - trackStart_, 0, travel);
  long long range = static_cast<long long>(maxPos_) - low_;
  // Rounded to the nearest position, so that the thumb stays under the stylus.
  return low_ + static_cast<int>((offset * range + travel / 2) / travel);
}

}  // namespace platform::ctl
