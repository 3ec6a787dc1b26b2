// SPDX-License-Identifier: GPL-3.0-or-later
// "combobox": the drop-down list box. A box shows the selected item; a tap
// drops a list of all items below it (or above, where there is more room),
// on top of everything; a tap on an item picks it, a tap elsewhere closes
// the list. The list scrolls when it holds more items than fit. With the
// focus, Up and Down step through the items, F4 or Alt+Down drops the list, and
// in the dropped list Enter picks and Escape closes; a typed letter goes to
// the next item that begins with it.
//
// The parent hears of changes the user makes through WM_COMMAND (LOWORD: id,
// HIWORD: CBN_*, lParam: the box); changes made by messages are not told.
// Items compare without regard to case, for CBS_SORT and for the searches.
//
// The height given at creation is the box's with its list dropped: the box
// itself takes the height of one line of its font, and the list may use the
// rest (it always has room for at least five items when the screen has).
#pragma once

#include "platform/window.h"

inline constexpr WCHAR WC_COMBOBOX[] = u"combobox";

inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;  // items are kept in order; CB_ADDSTRING inserts in its place

inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;

// Index arguments are in wParam, texts in lParam (LPCWSTR, or LPWSTR to fill).
inline constexpr UINT CB_ADDSTRING = 0x0143;     // the new item's index
inline constexpr UINT CB_DELETESTRING = 0x0144;  // the number of items left
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;     // CB_ERR without a selection
// The buffer must hold CB_GETLBTEXTLEN + 1 characters; the length copied.
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;  // at the index (-1: at the end), sorted or not
inline constexpr UINT CB_RESETCONTENT = 0x014B;
// Searches after the item at wParam, going round to it (-1: from the first),
// for an item that begins with the text; its index or CB_ERR.
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;  // as CB_FINDSTRING, and selects it
// -1 or an index out of range clears the selection (and returns CB_ERR).
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;  // wParam: drop (TRUE) or close
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;  // as CB_FINDSTRING, the whole text

inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;      // the list closed with a pick
inline constexpr WORD CBN_SELENDCANCEL = 10;  // the list closed without one
