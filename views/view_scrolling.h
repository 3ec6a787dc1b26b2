// SPDX-License-Identifier: GPL-3.0-or-later
// What the two views do alike: a scroll bar that follows their first day, the
// month colours of their calendar strips, their white background, and the
// size of what a finger taps.
//
// Each view's scroll bar counts days: its range runs from the first recorded
// day to a year after today, and its position is the first shown day. Moving
// the first day moves the position by as many days; a position that would
// leave the range widens the range instead of stopping there.
#pragma once

#include <cstdint>

#include "controls/control_notify.h"
#include "prediction/user_data.h"

namespace views {

// The device's local date and time now.
SYSTEMTIME Today();

// 0 .. d + 365 with the position d, d the days from the first recorded day to
// today; 0 .. 365 at 0 for a diary without records. Not redrawn.
void SetInitialScrollRange(HWND bar, UserStore& store);

// The position moved by `shift` days, widening the range as said above.
// Positions and range ends are kept within what a scroll bar holds, however far
// the days lie.
void MoveScrollBar(HWND bar, std::int64_t shift);

// How many days a scroll request moves the first day: a line 1, a page 10, a
// dropped thumb the distance it was dragged; 0 for requests the views ignore.
int ScrollRequestDays(int request, HWND bar);

// The least side of a tap target in the view: 7 mm at the logical DPI. 0 at
// 96 DPI in a view no wider than the handheld's 240 pixels: its picture is the
// handheld's own, and it has no room for more.
int TapSize(HWND view);

// Answers WM_ERASEBKGND: the whole client area white.
void EraseToWhite(HWND window, HDC dc);

// The calendar strips' sink: the band colour of each month, nothing else.
class MonthColorSink : public ControlSink {
 public:
  BOOL OnQuery(Window* control, ControlNotify* record) override;
  BOOL OnAgendaClick(Window*, ControlNotify*) override { return FALSE; }
  BOOL OnCalendarClick(Window*, ControlNotify*) override { return FALSE; }
};

}  // namespace views
