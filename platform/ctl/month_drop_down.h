// SPDX-License-Identifier: GPL-3.0-or-later
// The month calendar that a date picker drops down: a pop-up above
// everything with the month and year in its title, arrows to the month
// before and after, the weekday letters and six weeks of days, today framed
// and the picker's date marked. Internal to platform/.
//
// It never takes activation or the focus: the picker keeps the focus and
// hands it the keys, and the calendar holds the stylus (capture) so that a
// tap anywhere else closes it. It reports to the picker that opened it with
// the DDN_* messages and is destroyed by the picker.
#pragma once

#include "platform/ctl/control.h"
#include "platform/ctl/month_grid.h"

namespace platform::ctl {

inline constexpr WCHAR MONTH_DROP_DOWN_CLASS[] = u"SysMonthDropDown";

// To the picker: a day was picked (lParam: const SYSTEMTIME*, time fields 0),
// or the calendar is to close without one.
inline constexpr UINT DDN_PICKED = WM_USER + 0x0201;
inline constexpr UINT DDN_CANCELLED = WM_USER + 0x0202;

// lpCreateParams of the calendar's creation.
struct MonthDropDownStart {
  HWND picker;      // told with DDN_*
  SYSTEMTIME date;  // marked and shown first
};

// Where everything lies in the calendar's client area, from its font.
struct MonthLayout {
  int cellWidth;
  int cellHeight;
  int titleHeight;

  static MonthLayout Measure(HFONT font);
  int GridTop() const { return titleHeight + cellHeight + 1; }  // under the weekday letters and their line
  SIZE Client() const { return {MonthGrid::COLUMNS * cellWidth, GridTop() + MonthGrid::ROWS * cellHeight + 2}; }
  RECT Cell(int cell) const;
  RECT Previous() const { return {0, 0, cellWidth, titleHeight}; }
  RECT Next() const { return {Client().cx - cellWidth, 0, Client().cx, titleHeight}; }
  // The cell under a client point, or -1.
  int CellAt(POINT point) const;
};

}  // namespace platform::ctl
