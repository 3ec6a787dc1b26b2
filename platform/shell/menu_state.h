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
