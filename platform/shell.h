// SPDX-License-Identifier: GPL-3.0-or-later
// The handheld's shell: the navigation bar along the top of the screen, the
// menu bar along the bottom, full-screen dialogs between them, and the input
// panel.
//
// - The navigation bar shows the active window's title and the device clock,
//   and an OK button while the active window asks for one (a full-screen
//   dialog, or a window with WS_EX_CAPTIONOKBTN): tapping it sends
//   WM_COMMAND (IDOK) to that window. It exists from StartShell on; windows
//   created with CW_USEDEFAULT then lie between the two bars.
// - A menu bar belongs to a top-level window (its owner) and is made from a
//   toolbar description and a menu resource: a drop-down button opens a
//   pop-up of the menu above the bar, image buttons send WM_COMMAND to the
//   owner when tapped and show their tool tip while pressed. A check button
//   changes its checked state when tapped, a check-group button checks
//   itself and unchecks its neighbours of the group, before the command goes
//   out. Hidden buttons take no room. While the owner is disabled (a dialog
//   runs) the bar takes no taps. The keyboard reaches every button through
//   SHCMBM_KEYBOARD.
// - The input panel has no picture here: raising it turns on the host's text
//   input (so a phone shows its keyboard), forcing it down turns it off. Its
//   state is read and written with SHSipInfo.
// The bars and menus never become the active window.
#pragma once

#include <cstddef>

#include "platform/menu.h"

// A window whose title-bar OK button the navigation bar shows.
inline constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000;

// --- Menu bar ----------------------------------------------------------------

struct SHMENUBARINFO {
  DWORD cbSize;  // sizeof(SHMENUBARINFO)
  HWND hwndParent;
  DWORD dwFlags;    // SHCMBF_*
  UINT nToolBarId;  // toolbar description (RegisterToolbarResource), which names the menu
  HINSTANCE hInstRes;
  int nBmpId;  // bitmap with the buttons' images side by side, each as high as it is wide
  int cBmpImages;
  HWND hwndMB;  // out: the menu bar
  COLORREF clrBk;
};

inline constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;  // no toolbar description: a bar without buttons

// Creates the menu bar of hwndParent (a top-level window; it owns the bar and
// takes its commands) at the bottom of the screen. Starts the shell when it
// is not running. FALSE with the last error set for a bad record, a missing
// toolbar description, menu or bitmap.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Messages of the menu bar window.
inline constexpr UINT SHCMBM_GETMENU = WM_USER + 402;  // 0x0592: the bar's menu (HMENU)
// Our own: the bar taken over by the keyboard (its owner sends it for F10,
// Alt, the Menu key or the left soft key), until a choice or Escape. It
// starts on the first button: a drop-down opens its pop-up with the first
// item marked. Left and Right move from button to button (out of a pop-up
// where they open or close no sub-menu), the marked button shows a dotted
// frame, Enter or Space presses it, Escape, a tap or one of those keys again
// leaves. The focus stays where it was. Returns 0 at once while the owner is
// disabled.
inline constexpr UINT SHCMBM_KEYBOARD = WM_USER + 420;
// wParam: command; lParam: TBBUTTONINFOW*. Returns the button's index, -1 when absent.
inline constexpr UINT TB_GETBUTTONINFOW = WM_USER + 63;
// wParam: command; lParam: TBBUTTONINFOW*. Returns nonzero on success.
inline constexpr UINT TB_SETBUTTONINFOW = WM_USER + 64;  // 0x0440
// wParam: number of texts; lParam: LPCWSTR*, one per button in order (null or
// empty: no tip). The texts are copied.
inline constexpr UINT TB_SETTOOLTIPS = WM_USER + 81;  // 0x0451
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;

struct TBBUTTONINFOW {
  UINT cbSize;  // sizeof(TBBUTTONINFOW)
  DWORD dwMask;  // TBIF_*: the fields to read or write
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;  // width in pixels (read only)
  UINT_PTR lParam;
  LPWSTR pszText;
  int cchText;
};

inline constexpr DWORD TBIF_IMAGE = 0x01;
inline constexpr DWORD TBIF_TEXT = 0x02;
inline constexpr DWORD TBIF_STATE = 0x04;
inline constexpr DWORD TBIF_STYLE = 0x08;
inline constexpr DWORD TBIF_LPARAM = 0x10;
inline constexpr DWORD TBIF_COMMAND = 0x20;
inline constexpr DWORD TBIF_SIZE = 0x40;

inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;

inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_GROUP = 0x04;
inline constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
inline constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
inline constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;

inline constexpr int I_IMAGENONE = -2;

// --- Full-screen dialogs -----------------------------------------------------

struct SHINITDLGINFO {
  DWORD dwMask;  // SHIDIM_FLAGS
  HWND hDlg;
  DWORD dwFlags;  // SHIDIF_*
};

inline constexpr DWORD SHIDIM_FLAGS = 0x0001;

inline constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;        // OK in the navigation bar
inline constexpr DWORD SHIDIF_SIZEDLG = 0x0002;           // between the bars
inline constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;  // between the bars
inline constexpr DWORD SHIDIF_SIPDOWN = 0x0008;           // input panel forced down
inline constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;  // from the navigation bar to the bottom

// Sized dialogs lose their own caption and frame: the navigation bar shows
// the title. Starts the shell when it is not running. FALSE (last error set)
// for a window that does not exist.
BOOL SHInitDialog(SHINITDLGINFO* info);

// The shell's help for dialogs with text entry, to be called with every
// message of the dialog: the input panel comes back as the dialog left it
// when the dialog is activated again. Returns FALSE (it never takes a message).
BOOL SHInputDialog(HWND dialog, UINT message, WPARAM wParam);

// What a window keeps for the shell's setting-change handling (all zero to start).
struct SHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  DWORD flags;
};

// For WM_SETTINGCHANGE: after a change of the input panel (SPI_SETSIPINFO) or
// of the work area (SPI_SETWORKAREA), a top-level window that is not a child
// is fitted into the work area again, as windows made with CW_USEDEFAULT lie.
// Other changes leave it. FALSE for a window that does not exist.
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// --- Input panel -------------------------------------------------------------

enum SIPSTATE {
  SIP_UP = 0,
  SIP_DOWN,
  SIP_FORCEUP,
  SIP_FORCEDOWN,
  SIP_UNCHANGED,
  SIP_INPUTDIALOG,
};

// Raises (SIP_UP, SIP_FORCEUP) or lowers (SIP_DOWN, SIP_FORCEDOWN) the panel;
// the window is not looked at. The other states change nothing.
BOOL SHSipPreference(HWND window, SIPSTATE state);

struct SIPINFO {
  DWORD cbSize;  // sizeof(SIPINFO)
  DWORD fdwFlags;  // SIPF_*
  RECT rcVisibleDesktop;  // the work area: the panel covers none of it
  RECT rcSipRect;         // empty: the panel has no picture
  DWORD dwImDataSize;
  void* pvImData;
};

inline constexpr DWORD SIPF_OFF = 0x00;
inline constexpr DWORD SIPF_ON = 0x01;  // raised
inline constexpr DWORD SIPF_DOCKED = 0x02;
inline constexpr DWORD SIPF_LOCKED = 0x04;
inline constexpr DWORD SIPF_DISABLECOMPLETION = 0x08;  // word completion off (password fields)

inline constexpr UINT SPI_SETSIPINFO = 224;
inline constexpr UINT SPI_GETSIPINFO = 225;

// SPI_GETSIPINFO fills the record; SPI_SETSIPINFO takes its flags, raising or
// lowering the panel as SIPF_ON says. FALSE (ERROR_INVALID_PARAMETER) for
// another action or a record of the wrong size.
BOOL SHSipInfo(UINT action, UINT uiParam, void* param, UINT winIni);

namespace platform {

// Shows the navigation bar and keeps the work area between the bars. Again
// while running: nothing. The shell stops when its navigation bar is
// destroyed; the work area is then the whole screen again.
BOOL StartShell();
// The navigation bar, or null while the shell is not running.
HWND NavigationBar();

// One button of a toolbar description.
struct ToolbarButtonResource {
  int image = I_IMAGENONE;  // index into the bar's bitmap
  UINT command = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  LPCWSTR text = nullptr;  // static storage; null: no text
  int subMenu = 0;         // drop-down buttons: the pop-up of the menu they open
};

struct ToolbarResource {
  UINT id = 0;
  UINT menuId = 0;  // the menu resource of the bar
  const ToolbarButtonResource* buttons = nullptr;  // not copied: static storage
  size_t count = 0;
};

// Replaces an earlier registration of the same id.
void RegisterToolbarResource(const ToolbarResource& resource);
// Null when the id was never registered.
const ToolbarResource* FindToolbarResource(UINT id);

}  // namespace platform
