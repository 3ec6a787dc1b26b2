// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's own records: menus and the look shared by its bars and menus.
// Internal to platform/shell.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/menu.h"

namespace platform::shell {

struct Menu;

struct MenuItem {
  UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR
  UINT id = 0;
  std::u16string text;
  Menu* sub = nullptr;  // owned: destroyed with the menu
};

struct Menu {
  bool popup = true;
  std::vector<MenuItem> items;
};

// Null (last error set) for a handle that is no live menu.
Menu* FromHandle(HMENU handle);

// An item's text as shown: "&x" is drawn as x underlined, "&&" as "&".
std::u16string MenuTextShown(const std::u16string& text);
// The key that chooses an item whose text marks it "&x": the virtual key of
// x (its upper-case letter, or the digit); 0 for an item without one.
UINT MnemonicKey(const std::u16string& text);
// The character typed that chooses it: x folded (CaseFolded), in any script;
// 0 for an item without one.
WCHAR MnemonicLetter(const std::u16string& text);
// While a menu is worked from the keyboard the host's text input is on,
// whatever the input panel says: an item's letter arrives as the text its
// key types in the user's layout (a Cyrillic letter has no key code).
// Released, the host is as the panel last set it.
void HoldTextInput(bool hold);
// The keys that give the menu bar to the keyboard, and take it back: F10,
// Alt, the Menu key and the left soft key (F1).
inline bool IsMenuKey(UINT key) { return key == VK_F10 || key == VK_MENU || key == VK_APPS || key == VK_F1; }
// Whether a pop-up menu is being tracked (one at a time).
bool MenuOpen();
// The menu bar's keyboard: runs the pop-up with its bottom left at the
// screen point (x, y) and its first item marked, as TrackPopupMenu with
// TPM_RETURNCMD would. Left on the first level, or Right on an item that
// opens nothing, closes it with *step -1 or +1, for the bar to move to its
// neighbour; *step is 0 otherwise. The chosen id, 0 for none.
UINT TrackBarMenu(HMENU menu, int x, int y, HWND owner, int* step);

// --- Look ---
inline int BarHeight() { return Scaled(26); }  // the navigation bar and the menu bar
inline constexpr COLORREF BAR_LINE = RGB(0x80, 0x80, 0x80);
inline constexpr COLORREF GREY_TEXT = RGB(0x80, 0x80, 0x80);

// Registers the shell's window classes once.
void RegisterClasses();
extern const WCHAR POPUP_MENU_CLASS[];
extern const WCHAR MENU_BAR_CLASS[];
extern const WCHAR NAV_BAR_CLASS[];
extern const WCHAR TOOL_TIP_CLASS[];

// The shell's work area: the screen between the two bars.
RECT WorkArea();
// Whether StartShell ran and its navigation bar still exists.
bool ShellRunning();

}  // namespace platform::shell
