// SPDX-License-Identifier: GPL-3.0-or-later
// The system controls "static", "button" and "edit": their class names,
// styles, messages and notifications.
//
// The classes exist from the start: CreateWindowExW with one of these names
// makes the control, with no registration by the program. A control tells its
// parent what the user did through WM_COMMAND (LOWORD(wParam): the control's
// id, HIWORD(wParam): the notification code, lParam: the control), and asks
// the parent for its colours before it paints (WM_CTLCOLORSTATIC for statics,
// check boxes and read-only or disabled edits, WM_CTLCOLORBTN for push
// buttons, WM_CTLCOLOREDIT for edits): the parent may set the text colour and
// background colour into the context and return the brush to fill with.
//
// Message and style numbers are the device's; only what the program and its
// dialogs use is here.
#pragma once

#include "platform/window.h"

inline constexpr WCHAR WC_STATIC[] = u"static";
inline constexpr WCHAR WC_BUTTON[] = u"button";
inline constexpr WCHAR WC_EDIT[] = u"edit";

// --- Dialog codes (WM_GETDLGCODE) ----------------------------------------------
// What a control wants of the keys a dialog would otherwise take for itself.

inline constexpr UINT DLGC_WANTARROWS = 0x0001;
inline constexpr UINT DLGC_WANTTAB = 0x0002;
inline constexpr UINT DLGC_WANTALLKEYS = 0x0004;  // Enter goes to the control, not to the default button
inline constexpr UINT DLGC_WANTMESSAGE = 0x0004;
inline constexpr UINT DLGC_HASSETSEL = 0x0008;  // an edit: the dialog selects its text when tabbed to
inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr UINT DLGC_RADIOBUTTON = 0x0040;
inline constexpr UINT DLGC_WANTCHARS = 0x0080;
inline constexpr UINT DLGC_STATIC = 0x0100;
inline constexpr UINT DLGC_BUTTON = 0x2000;

// --- "static" -------------------------------------------------------------------

// The text is word-wrapped inside the control and aligned as the style says.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;  // one line, cut at the right edge
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;  // "&" is drawn, not an underline mark
inline constexpr DWORD SS_NOTIFY = 0x0100;    // a tap sends STN_CLICKED
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;  // the text is centred vertically

inline constexpr WORD STN_CLICKED = 0;

// --- "button" -------------------------------------------------------------------

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;  // Enter in a dialog presses it; thicker frame
inline constexpr DWORD BS_CHECKBOX = 0x0002;       // ticked only by BM_SETCHECK
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;   // a click toggles the tick
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_LEFTTEXT = 0x0020;  // check box: the box right of the text
inline constexpr DWORD BS_MULTILINE = 0x2000;  // the caption wraps and keeps its line feeds
inline constexpr DWORD BS_NOTIFY = 0x4000;     // focus changes are told to the parent too

inline constexpr UINT BM_GETCHECK = 0x00F0;  // result: the state
inline constexpr UINT BM_SETCHECK = 0x00F1;  // wParam: the new state
inline constexpr UINT BM_GETSTATE = 0x00F2;  // result: the check state | BST_PUSHED | BST_FOCUS
inline constexpr UINT BM_SETSTATE = 0x00F3;  // wParam: nonzero shows the button pushed
inline constexpr UINT BM_SETSTYLE = 0x00F4;  // wParam: the new BS_ type; LOWORD(lParam): redraw
inline constexpr UINT BM_CLICK = 0x00F5;     // as if the user clicked it

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
inline constexpr int BST_PUSHED = 0x0004;
inline constexpr int BST_FOCUS = 0x0008;

inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_SETFOCUS = 6;  // with BS_NOTIFY
inline constexpr WORD BN_KILLFOCUS = 7;

// A dialog keeps the id of its default push button (the one Enter presses);
// its buttons change between the default and the plain look with BM_SETSTYLE.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;  // result: MAKELONG(id, DC_HASDEFID), 0 without
inline constexpr UINT DM_SETDEFID = WM_USER + 1;  // wParam: the id
inline constexpr WORD DC_HASDEFID = 0x534B;

// --- "edit" ---------------------------------------------------------------------
//
// A line break is "\r\n" in the text, as WM_GETTEXT gives it; the caret never
// stands inside one, nor between the halves of a surrogate pair. A multi-line
// edit wraps its lines at word boundaries unless it scrolls sideways
// (ES_AUTOHSCROLL or WS_HSCROLL); its standard scroll bars follow the text.
// The text follows the caret in every edit: typing past the edge scrolls
// rather than refusing what the user typed. WM_GETTEXT copies at most
// wParam - 1 characters and the terminator, and never ends the copy with half
// of a surrogate pair. EN_CHANGE tells of what the user changed (typing,
// deleting, EM_REPLACESEL), not of WM_SETTEXT, so that a parent may set the
// text from its handler. ES_PASSWORD applies to single-line edits.

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;     // shown as one mask character per character
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;  // accepted: every edit follows the caret (above)
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;  // multi-line: lines scroll sideways instead of wrapping
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;  // multi-line: Enter makes a new line instead of pressing the default button

inline constexpr UINT EM_GETSEL = 0x00B0;  // wParam, lParam: DWORD* start, end (may be null); result: MAKELONG(start, end)
inline constexpr UINT EM_SETSEL = 0x00B1;  // wParam: start, lParam: end; start -1 removes the selection, end -1 is the end
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_REPLACESEL = 0x00C2;  // lParam: the text that replaces the selection
inline constexpr UINT EM_LIMITTEXT = 0x00C5;   // wParam: the most characters, 0 for no limit of ours
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr UINT EM_SETREADONLY = 0x00CF;  // wParam: nonzero makes it read-only
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;  // wParam: the mask character, 0 shows the text
inline constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;   // after the text changed by the user's hand
inline constexpr WORD EN_MAXTEXT = 0x0501;  // typing stopped at the limit
