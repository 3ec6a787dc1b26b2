// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs: templates as data, registered by number, and the calls that make
// windows of them.
//
// A template is plain constant data in the program's resources: the dialog's
// caption, style and size in dialog units, its font, and its controls in tab
// order, each with its class name, text, id, style and rectangle. Nothing is
// copied; templates and their texts must have static storage.
//
// How dialogs behave here (where the device leaves a choice):
// - Dialog units are the system font's: a horizontal unit is a quarter of its
//   average character width, a vertical one an eighth of its line height.
//   Every face is drawn with the one system typeface, and every template of
//   the program names the system font, so the dialog and its controls use the
//   system font whatever the template names.
// - A dialog lies centred in the work area with DS_CENTER, otherwise at its
//   template position from the owner's client origin (from the work area's
//   corner without an owner), kept on the screen.
// - A quit request ends a modal dialog's loop as its Escape key would (Cancel,
//   No, or OK for a box with only OK) without asking the dialog, and stays
//   posted for the loops around it.
// - Keyboard in a dialog (IsDialogMessageW): Tab and Shift+Tab go round the
//   visible, enabled WS_TABSTOP controls in template order; Enter presses the
//   focused push button, else the default button (DM_GETDEFID); Escape sends
//   IDCANCEL; a character typed where the focused control takes no characters
//   presses the button whose text marks that letter with "&". A control asks
//   for Enter, Escape and characters through WM_GETDLGCODE; only
//   DLGC_WANTTAB keeps Tab.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/types.h"
#include "platform/window.h"

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x00000040;     // the template names a font
inline constexpr DWORD DS_MODALFRAME = 0x00000080;  // accepted; the frame comes from WS_CAPTION / WS_BORDER
inline constexpr DWORD DS_CENTER = 0x00000800;      // centred on the work area

// Resource types.
#define RT_DIALOG MAKEINTRESOURCEW(5)

inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

namespace platform {

// One control of a dialog. Coordinates are dialog units of the dialog's client
// area. The style should hold WS_CHILD (it is added when missing).
struct DialogItem {
  int id = 0;  // -1 (or any id) for controls nobody looks up
  LPCWSTR className = nullptr;  // "static", "button", "edit", ... (or a registered class)
  LPCWSTR text = nullptr;       // null: empty
  DWORD style = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  LPCWSTR caption = nullptr;  // null: no title
  DWORD style = 0;            // WS_POPUP | WS_CAPTION | DS_SETFONT ...
  short cx = 0;               // client size in dialog units
  short cy = 0;
  LPCWSTR fontName = nullptr;  // with DS_SETFONT; kept for the record (see above)
  WORD fontPointSize = 0;
  std::span<const DialogItem> items = {};  // in tab order
  DWORD exStyle = 0;
  short x = 0;  // position in dialog units, unless DS_CENTER
  short y = 0;
};

// Replaces an earlier registration of the same id. The template is not copied.
void RegisterDialogResource(UINT id, const DialogTemplate* dialog);
// Null when the id was never registered.
const DialogTemplate* FindDialogResource(UINT id);

}  // namespace platform

// --- Resources by name, as the program finds its dialog templates ------------

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = const void*;  // resources are read-only here

using LPCDLGTEMPLATEW = const platform::DialogTemplate*;

// A process has one module, so the instance is not looked at. Only RT_DIALOG
// is kept (bitmaps and accelerator tables have their own loaders). Null when
// the type is another (ERROR_RESOURCE_TYPE_NOT_FOUND) or nothing is registered
// under the number (ERROR_RESOURCE_NAME_NOT_FOUND).
HRSRC FindResourceW(HINSTANCE instance, LPCWSTR name, LPCWSTR type);
// The template itself (an LPCDLGTEMPLATEW); null for a null resource.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
const void* LockResource(HGLOBAL data);

// --- Running dialogs ------------------------------------------------------------

using INT_PTR = std::intptr_t;
// Answers nonzero for a message it handled (for WM_INITDIALOG: nonzero puts the
// focus on the control in wParam), zero to leave it to the dialog manager.
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The class of every dialog window.
inline constexpr WCHAR WC_DIALOG[] = u"Dialog";

// Makes the dialog and its controls, sends WM_INITDIALOG (wParam: the first tab
// stop, lParam: param) and shows the dialog when its style has WS_VISIBLE. The
// owner may be any window; its top-level window owns the dialog. Null (last
// error set) when the template is null or a control cannot be made.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND owner, DLGPROC proc, LPARAM param);
// Makes the dialog, disables the owner's top-level window, shows the dialog
// and runs its own message loop until EndDialog; then enables the owner again
// (if it was enabled before), destroys the dialog and returns EndDialog's
// result. -1 when the dialog cannot be made.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND owner, DLGPROC proc,
                                LPARAM param);
// Ends a modal dialog's loop with the result once the current message is
// handled, and hides the dialog. A modeless dialog is only hidden (its maker
// destroys it). FALSE when the window is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The dialog class's procedure: offers the message to the dialog's DLGPROC and
// does the default handling of what that leaves. A window procedure that
// replaces a dialog's passes what it leaves on to this one.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Takes the keys a dialog handles itself (see above) out of a loop's messages;
// TRUE when the message was one of them and was handled. Messages for windows
// outside the dialog are left alone.
BOOL IsDialogMessageW(HWND dialog, MSG* msg);
// The next (or previous) visible, enabled tab stop after `control`, going round.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// Dialog units of the dialog's font to pixels, in place.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The system font's base units: average character width in the low word, line
// height in the high word.
LONG GetDialogBaseUnits();

// --- Message boxes --------------------------------------------------------------

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

// A modal box with the caption, the text (word-wrapped), an icon and the
// buttons the type asks for, above the owner (disabled while it runs) or on
// its own. Enter presses the focused button, Escape answers Cancel or No (OK
// in a box with only OK), Y and N answer Yes and No. Returns the answer (IDOK,
// IDCANCEL, IDYES, IDNO), or 0 (last error set) for a type it does not know.
// Icons other than the exclamation mark and the information sign are drawn as
// no icon.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// The static control that shows a message box's text.
inline constexpr int MESSAGE_TEXT_ID = 0xFFFF;
