// SPDX-License-Identifier: GPL-3.0-or-later
// Menus: pop-up menus with sub-menus, separators, check marks and grey items,
// made by calls or from menu resources, and shown with TrackPopupMenu.
//
// A menu is a list of items; an item is a command (an id and a text), a
// separator, or a pop-up that opens another menu. CheckMenuItem and
// EnableMenuItem by command look into the sub-menus as well, so that the
// program can reach "Options" items through the Tools menu.
//
// TrackPopupMenu runs its own loop until an item is chosen or the menu is
// closed: a tap on an item (or a drag that ends on it) chooses it, a tap
// outside every open menu closes them all and goes no further; Up and Down
// move between items, Right or Enter opens a sub-menu, Left or Escape closes
// one, Enter chooses. An item's text may mark a letter "&x": it is drawn
// underlined, and the key x acts as Enter on that item of the deepest open
// menu ("&&" shows one "&"). F10, Alt, the Menu key and F1 close them all.
// Grey items and separators cannot be chosen. The focus stays where it was.
#pragma once

#include <cstddef>

#include "platform/window.h"

// Item flags (AppendMenuW, CheckMenuItem, EnableMenuItem, GetMenuState).
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_END = 0x0080;  // menu resources only: the last item of a (sub-)menu
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// TrackPopupMenu: where (x, y) lies on the menu, and what becomes of the choice.
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;   // no WM_INITMENUPOPUP to the owner
inline constexpr UINT TPM_RETURNCMD = 0x0100;  // return the chosen id instead of sending WM_COMMAND

HMENU CreateMenu();       // a menu bar's menu: its items are the pop-ups
HMENU CreatePopupMenu();
// Destroys the menu and the menus its pop-up items open.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// With MF_POPUP, idOrMenu is the HMENU the item opens; the menu then owns it.
// With MF_SEPARATOR the text is not used.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrMenu, LPCWSTR text);
int GetMenuItemCount(HMENU menu);  // -1 for no menu
// The id of the item at a position; -1 (as UINT) for a pop-up, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);  // null unless the item is a pop-up
// The text of an item, cut to fit `maxCount` characters with its terminator;
// returns the characters copied (the text's length when `text` is null).
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags);
// The item's MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP and MF_SEPARATOR
// flags; -1 (as UINT) when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Return the item's previous check (MF_CHECKED or MF_UNCHECKED) or enable
// state (MF_ENABLED, MF_GRAYED, MF_DISABLED); -1 (as DWORD) when there is no
// such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

// Shows the pop-up menu at screen point (x, y), kept on the screen, and
// waits. The chosen command goes to `owner` as a posted WM_COMMAND (id, 0);
// returns nonzero when one was chosen. With TPM_RETURNCMD nothing is posted
// and the id (0 for none) is returned. A quit request closes the menu and
// stays pending for the loops around it.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* unused);
// A menu resource: the menu that LoadMenuW makes.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

namespace platform {

// One line of a menu resource. A pop-up's items follow it up to and
// including the one flagged MF_END; the menu's last item is flagged MF_END
// too. Example:
//   {MF_POPUP | MF_END, 0, u"Tools"}, {0, 1, u"About"}, {MF_SEPARATOR, 0, nullptr}, {MF_END, 2, u"Exit"}
struct MenuResourceItem {
  UINT flags = 0;
  UINT id = 0;
  LPCWSTR text = nullptr;  // static storage
};

struct MenuResource {
  UINT id = 0;
  const MenuResourceItem* items = nullptr;  // not copied: static storage
  size_t count = 0;
};

// Replaces an earlier registration of the same id.
void RegisterMenuResource(const MenuResource& resource);
// Null when the id was never registered.
const MenuResource* FindMenuResource(UINT id);

}  // namespace platform
