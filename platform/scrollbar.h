// SPDX-License-Identifier: GPL-3.0-or-later
// Scroll bars: the "scrollbar" control and the standard bars of windows made
// with WS_VSCROLL / WS_HSCROLL.
//
// Both keep a range, a page, a position and, while the thumb is dragged, a
// track position. Neither moves by itself: a tap on an arrow or page area, or
// a drag of the thumb, sends WM_VSCROLL / WM_HSCROLL (LOWORD(wParam) the SB_*
// request, HIWORD the thumb's position for SB_THUMBTRACK and
// SB_THUMBPOSITION; lParam the control, or null for a standard bar) to the
// window that owns the bar, which answers by setting the position. While an
// arrow or page area is held the request repeats; SB_ENDSCROLL follows the
// release. Only the thumb follows the stylus on its own, and springs back on
// release unless the owner takes the position it was dropped at.
//
// A standard bar lies in the window's frame, outside its client area. It
// shows while its window has the style; SetScrollInfo without
// SIF_DISABLENOSCROLL hides it (and widens the client area) when the range
// fits in one page, and shows it again when it does not.
#pragma once

#include "platform/window.h"

inline constexpr WCHAR WC_SCROLLBAR[] = u"scrollbar";

// "scrollbar" styles
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;

// Which bar (the `bar` argument below)
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;  // the window is a "scrollbar" control

// Requests in LOWORD(wParam) of WM_VSCROLL / WM_HSCROLL
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;  // from the keyboard (Home) only
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;  // End
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// SCROLLINFO::fMask
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;  // set: a bar with nowhere to go is greyed, not hidden
inline constexpr UINT SIF_TRACKPOS = 0x0010;          // get only
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;  // 0: no page; the thumb is then square
  int nPos;    // kept within nMin .. nMax - max(nPage - 1, 0)
  int nTrackPos;
};

// Messages of the control (what the calls below send to an SB_CTL bar)
inline constexpr UINT SBM_SETPOS = 0x00E0;    // wParam: position; lParam: redraw. The old position.
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;  // wParam: min; lParam: max. The old position.
inline constexpr UINT SBM_GETRANGE = 0x00E3;  // wParam: int* min; lParam: int* max
inline constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;  // wParam: redraw; lParam: SCROLLINFO*. The position.
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;  // lParam: SCROLLINFO*

// Where a stylus hit a window with standard bars (WM_NCLBUTTONDOWN and the like)
inline constexpr int HTHSCROLL = 6;
inline constexpr int HTVSCROLL = 7;

// Returns the new position; 0 for an invalid window (last error set). An
// SB_CTL call goes to the control as SBM_SETSCROLLINFO / SBM_GETSCROLLINFO.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
// Fills the fields fMask asks for; FALSE for an invalid window. A standard
// bar keeps its values while hidden; one never set reads 0 .. 0.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
// The old position.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* min, int* max);
