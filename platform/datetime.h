// SPDX-License-Identifier: GPL-3.0-or-later
// "SysDateTimePick32": the date picker. It shows one date in the handheld's
// short form ("3/7/06"); a tap drops down a month calendar to pick a day
// from, and the keyboard edits month, day and year (Left/Right between the
// fields, Up/Down to step, digits typed; F4 or Alt+Down drops the calendar
// down). Every change the user makes is reported to the parent at once with
// WM_NOTIFY, DTN_DATETIMECHANGE; a parent that sets another date while told
// (to refuse a day) is shown at once.
//
// The picker always holds a date: it starts on today and refuses GDT_NONE.
// Dates run from 1 January 1601 to 31 December 9999; a date's time of day is
// kept as it was set, and every date it hands out carries its own weekday.
#pragma once

#include "platform/common_controls.h"

inline constexpr WCHAR DATETIMEPICK_CLASSW[] = u"SysDateTimePick32";

// Messages. DTM_GETSYSTEMTIME: lParam SYSTEMTIME*, result GDT_VALID (or
// GDT_ERROR without a record). DTM_SETSYSTEMTIME: wParam GDT_VALID, lParam the
// date; nonzero when it was taken (a valid date), 0 otherwise. Neither
// notifies.
inline constexpr UINT DTM_FIRST = 0x1000;
inline constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
inline constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;

inline constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
inline constexpr DWORD GDT_VALID = 0;
inline constexpr DWORD GDT_NONE = 1;

// Notifications in WM_NOTIFY.
inline constexpr UINT DTN_FIRST = static_cast<UINT>(-760);
inline constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST + 1;  // -759, NMDATETIMECHANGE
inline constexpr UINT DTN_DROPDOWN = DTN_FIRST + 6;        // -754, NMHDR: the calendar is shown
inline constexpr UINT DTN_CLOSEUP = DTN_FIRST + 7;         // -753, NMHDR: it is gone again

struct NMDATETIMECHANGE {
  NMHDR hdr;
  DWORD dwFlags;  // GDT_VALID
  SYSTEMTIME st;  // the new date
};
