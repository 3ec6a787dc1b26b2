// SPDX-License-Identifier: GPL-3.0-or-later
// "msctls_updown32": the up-down control, a pair of arrows beside a "buddy"
// window (usually an edit) that step a number within a range.
//
// A common control: InitCommonControlsEx with ICC_UPDOWN_CLASS makes the
// class. Each step that changes the position sends WM_VSCROLL (WM_HSCROLL
// with UDS_HORZ) to the parent, LOWORD(wParam) SB_THUMBPOSITION, HIWORD(wParam)
// the new position, lParam the control; holding an arrow repeats the step.
// Nothing else is sent: no SB_ENDSCROLL, whose position an owner that reads
// every message's high word would take for a new value. At the ends of the
// range the arrows do nothing (unless UDS_WRAP).
//
// Up (or right) steps toward the upper bound, which may be the smaller one.
// Until a range is set it runs from 100 (lower) to 0 (upper), as on the device.
#pragma once

#include "platform/window.h"

inline constexpr WCHAR UPDOWN_CLASSW[] = u"msctls_updown32";

inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;  // each step writes the position into the buddy as decimal
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;   // sits inside the buddy's right end, which gives way
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;    // the buddy is the sibling made just before
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;    // Up and Down in the buddy step the control
inline constexpr DWORD UDS_HORZ = 0x0040;         // arrows left and right

inline constexpr UINT UDM_SETRANGE = WM_USER + 101;  // lParam: MAKELPARAM(upper, lower), 16-bit signed each
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;  // MAKELONG(upper, lower)
inline constexpr UINT UDM_SETPOS = WM_USER + 103;    // LOWORD(lParam): the position (clamped); the old one
inline constexpr UINT UDM_GETPOS = WM_USER + 104;    // MAKELONG(position, 0)
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;  // wParam: the buddy; the old one
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
