// SPDX-License-Identifier: GPL-3.0-or-later
// The range and position that scroll bars and up-down controls keep.
//
// One model for both, so that every way of moving (arrows, page areas, the
// thumb, keys, a program's SetScrollInfo or UDM_SETPOS) obeys the same limits.
// The bounds may be given in either order: an up-down control's range runs
// from its lower to its upper bound even when the upper one is smaller, and
// stepping "up" goes toward the upper bound. Internal to the platform.
#pragma once

struct SCROLLINFO;

namespace platform::ctl {

class ScrollModel {
 public:
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Page() const { return page_; }
  int Pos() const { return pos_; }
  // Where a dragged thumb stands; the position itself while nothing is dragged.
  int TrackPos() const { return tracking_ ? trackPos_ : pos_; }
  bool IsTracking() const { return tracking_; }

  int Low() const { return min_ < max_ ? min_ : max_; }
  int High() const { return min_ < max_ ? max_ : min_; }
  // The highest position: with a page, its last line shows at the range's end.
  int MaxPos() const;
  // Whether there is anywhere to move: a range wider than one page.
  bool IsScrollable() const { return MaxPos() > Low(); }

  // Each setter keeps the position inside the (new) limits.
  void SetRange(int min, int max);
  // A page wider than the range is cut to the range; negative pages count as none.
  void SetPage(int page);
  // Returns the position actually taken.
  int SetPos(int pos);
  int Clamp(int pos) const;
  // The position `lines` steps toward Max (back toward Min when negative),
  // clamped, or wrapped around the range when `wrap`.
  int Stepped(int lines, bool wrap = false) const;

  void BeginTrack();
  void Track(int pos);  // clamped
  void EndTrack();

 private:
  int min_ = 0;
  int max_ = 0;
  int page_ = 0;
  int pos_ = 0;
  int trackPos_ = 0;
  bool tracking_ = false;
};

// What SetScrollInfo and GetScrollInfo do with the fields that fMask names,
// for the control and the standard bars alike. A scroll bar's maximum below
// its minimum counts as the minimum.
void ApplyScrollInfo(ScrollModel& model, const SCROLLINFO& info);
void ReadScrollInfo(const ScrollModel& model, SCROLLINFO& info);

}  // namespace platform::ctl
