// SPDX-License-Identifier: GPL-3.0-or-later
// A stylus held on a scroll bar: the request it sends, its repetition while
// held, the thumb following a drag. One tracker serves the scroll-bar
// control, the standard bars in a window's frame and the combo box's list;
// each tells it through a ScrollSite where the bar is and whom to tell.
// Internal to the platform.
#pragma once

#include "core/types.h"
#include "platform/ctl/scroll_geometry.h"
#include "platform/ctl/scroll_model.h"

namespace platform::ctl {

class ScrollSite {
 public:
  virtual ~ScrollSite() = default;
  virtual ScrollModel& Model() = 0;
  // In the coordinates the tracker's points come in.
  virtual RECT BarRect() = 0;
  virtual bool Vertical() = 0;
  // WM_VSCROLL / WM_HSCROLL to the owner; false when the bar went away with it.
  virtual bool Notify(WORD request, int pos) = 0;
  virtual void Redraw() = 0;
  // Calls Repeat() after `ms`, and again every `ms` until stopped; replaces an earlier timer.
  virtual void StartRepeat(UINT ms) = 0;
  virtual void StopRepeat() = 0;
};

class ScrollTracker {
 public:
  // Before the first repetition, then between repetitions.
  static constexpr UINT FIRST_REPEAT_MS = 400;
  static constexpr UINT REPEAT_MS = 100;

  // Starts tracking when the point is on a zone of an enabled bar; false otherwise.
  bool Press(ScrollSite& site, POINT p);
  void Move(POINT p);
  // Ends the tracking; SB_THUMBPOSITION for a dragged thumb, then SB_ENDSCROLL.
  void Release(POINT p);
  // The capture was taken away: ends as a release where the stylus was last.
  void Cancel() { Release(point_); }
  void Repeat();
  // The site is going away: forget it without telling anyone.
  void Abandon();

  bool Active() const { return site_ != nullptr; }
  bool Tracks(const ScrollSite& site) const { return site_ == &site; }
  // The zone drawn pressed: the held one while the stylus stays on it.
  ScrollZone PressedZone() const;

 private:
  bool OnHeldZone() const;
  WORD Request() const;

  ScrollSite* site_ = nullptr;
  ScrollZone zone_ = ScrollZone::None;
  POINT point_{};
  int grab_ = 0;  // from the thumb's leading edge to the stylus, along the bar
  bool repeating_ = false;
};

}  // namespace platform::ctl
