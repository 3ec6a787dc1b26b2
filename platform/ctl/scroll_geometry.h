// SPDX-License-Identifier: GPL-3.0-or-later
// Where the arrows, page areas and thumb of a scroll bar lie, and how a
// dragged thumb maps back to a position. Shared by the scroll-bar control,
// the standard bars of WS_VSCROLL / WS_HSCROLL windows and the combo box's list.
// Internal to the platform.
#pragma once

#include "core/types.h"
#include "platform/ctl/scroll_model.h"

namespace platform::ctl {

// "Back" is up or left, "forward" down or right.
enum class ScrollZone { None, LineBack, PageBack, Thumb, PageForward, LineForward };

class ScrollGeometry {
 public:
  // The thumb stands at the model's track position.
  ScrollGeometry(const RECT& bar, bool vertical, const ScrollModel& model);

  const RECT& Bar() const { return bar_; }
  bool Vertical() const { return vertical_; }
  // Empty for a zone the bar does not have (no thumb when there is nowhere to
  // scroll or no room for one; no page area beside a thumb at the end).
  RECT ZoneRect(ScrollZone zone) const;
  ScrollZone HitTest(POINT p) const;
  // The coordinate along the bar (y for vertical bars, x otherwise).
  int Along(POINT p) const { return vertical_ ? p.y : p.x; }
  int ThumbStart() const { return thumbStart_; }
  // The position that puts the thumb's leading edge at `start` (clamped).
  int PosAtThumbStart(int start) const;

 private:
  RECT Span(int from, int to) const;  // a piece of the bar along its axis

  RECT bar_;
  bool vertical_;
  int low_;
  int maxPos_;
  int arrow_;       // length of each arrow box
  int trackStart_;  // between the arrows
  int trackEnd_;
  int thumbStart_ = 0;
  int thumbLength_ = 0;  // 0: no thumb
};

}  // namespace platform::ctl
