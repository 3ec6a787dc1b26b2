// SPDX-License-Identifier: GPL-3.0-or-later
// Menus as data: items, sub-menus, check marks and grey states; menu
// resources and LoadMenuW.
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include "core/last_error.h"
#include "core/translation.h"
#include "platform/shell/menu_state.h"

namespace platform::shell {
namespace {

constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;

// Every menu made by NewMenu until DestroyMenu. FromHandle and IsMenu accept only pointers in this
// set.
std::unordered_set<Menu*>& Live() {
  static auto* live = new std::unordered_set<Menu*>;  // usable until the process ends
  return *live;
}

HMENU NewMenu(bool popup) {
  auto* menu = new Menu;
  menu->popup = popup;
  Live().insert(menu);
  return reinterpret_cast<HMENU>(menu);
}

// The item by command (depth first, into pop-ups) or by position.
MenuItem* FindItem(Menu* menu, UINT item, UINT flags) {
  // Positions count separators and pop-up items.
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  // A pop-up item is searched inside but never matched by its own id. Separators are skipped even
  // when their id equals the one asked for.
  for (MenuItem& it : menu->items) {
    if (it.sub) {
      if (MenuItem* found = FindItem(it.sub, item, flags)) return found;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      return &it;
    }
  }
  return nullptr;
}

// Sets ERROR_MENU_ITEM_NOT_FOUND when the handle is valid but no item matches. For a bad handle,
// FromHandle has already set its own error.
MenuItem* RequireItem(HMENU handle, UINT item, UINT flags) {
  Menu* menu = FromHandle(handle);
  if (!menu) return nullptr;
  MenuItem* found = FindItem(menu, item, flags);
  if (!found) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return found;
}

std::map<UINT, platform::MenuResource>& Resources() {
  static auto* table = new std::map<UINT, platform::MenuResource>;
  return *table;
}

// Appends items up to and including the one flagged MF_END; returns the index after it.
size_t Build(HMENU menu, const platform::MenuResourceItem* items, size_t count, size_t at) {
  while (at < count) {
    const platform::MenuResourceItem& item = items[at++];
    UINT flags = item.flags & ~MF_END;
    if (flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      at = Build(sub, items, count, at);
      // The sub-menu is built completely before it is appended. MF_END is removed from the flags
      // first because AppendMenuW keeps only the flags it knows.
      AppendMenuW(menu, flags, reinterpret_cast<UINT_PTR>(sub), platform::Tr(item.text));
    } else {
      AppendMenuW(menu, flags, item.id, platform::Tr(item.text));
    }
    if (item.flags & MF_END) break;
  }
  return at;
}

}  // namespace

// Unknown and null handles set ERROR_INVALID_MENU_HANDLE and yield null, so every public call
// below can stop there.
Menu* FromHandle(HMENU handle) {
  auto* menu = reinterpret_cast<Menu*>(handle);
  if (!menu || !Live().count(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return menu;
}

}  // namespace platform::shell

using platform::shell::FromHandle;
using platform::shell::Menu;
using platform::shell::MenuItem;

HMENU CreateMenu() { return platform::shell::NewMenu(false); }
HMENU CreatePopupMenu() { return platform::shell::NewMenu(true); }

BOOL DestroyMenu(HMENU handle) {
  Menu* menu = FromHandle(handle);
  if (!menu) return FALSE;
  // Sub-menus are owned by the item that holds them and go first, depth first.
  for (MenuItem& item : menu->items) {
    if (item.sub) DestroyMenu(reinterpret_cast<HMENU>(item.sub));
  }
  platform::shell::Live().erase(menu);
  delete menu;
  return TRUE;
}

BOOL IsMenu(HMENU handle) { return platform::shell::Live().count(reinterpret_cast<Menu*>(handle)) ? TRUE : FALSE; }

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR idOrMenu, LPCWSTR text) {
  Menu* menu = FromHandle(handle);
  if (!menu) return FALSE;
  MenuItem item;
  // Every other flag bit is dropped, including MF_BYPOSITION and MF_END.
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP) {
    Menu* sub = FromHandle(reinterpret_cast<HMENU>(idOrMenu));
    // The sub-menu must be live and must not be the menu itself.
    if (!sub || sub == menu) return FALSE;
    item.sub = sub;
  } else if (!(flags & MF_SEPARATOR)) {
    item.id = static_cast<UINT>(idOrMenu);
  }
  if (text && !(flags & MF_SEPARATOR)) item.text = text;
  menu->items.push_back(std::move(item));
  return TRUE;
}

int GetMenuItemCount(HMENU handle) {
  Menu* menu = FromHandle(handle);
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
  Menu* menu = FromHandle(handle);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return static_cast<UINT>(-1);
  const MenuItem& item = menu->items[static_cast<size_t>(position)];
  // Pop-up items have no command, so they report -1 like an out-of-range position.
  return item.sub ? static_cast<UINT>(-1) : item.id;
}

HMENU GetSubMenu(HMENU handle, int position) {
  Menu* menu = FromHandle(handle);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
  return reinterpret_cast<HMENU>(menu->items[static_cast<size_t>(position)].sub);
}

int GetMenuStringW(HMENU handle, UINT which, LPWSTR text, int maxCount, UINT flags) {
  MenuItem* item = platform::shell::RequireItem(handle, which, flags);
  if (!item) return 0;
  int length = static_cast<int>(item->text.size());
  // With no buffer, returns the full length so the caller can size one.
  if (!text) return length;
  if (maxCount <= 0) return 0;
  // Truncates and always terminates. A 10-character label with maxCount 4 copies 3 characters and
  // returns 3.
  int n = std::min(length, maxCount - 1);
  std::copy_n(item->text.data(), n, text);
  text[n] = 0;
  return n;
}

UINT GetMenuState(HMENU handle, UINT which, UINT flags) {
  MenuItem* item = platform::shell::RequireItem(handle, which, flags);
  return item ? item->flags : static_cast<UINT>(-1);
}

DWORD CheckMenuItem(HMENU handle, UINT which, UINT flags) {
  MenuItem* item = platform::shell::RequireItem(handle, which, flags);
  if (!item) return static_cast<DWORD>(-1);
  // Returns only the previous MF_CHECKED bit, or -1 when the item is not found.
  DWORD previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU handle, UINT which, UINT flags) {
  MenuItem* item = platform::shell::RequireItem(handle, which, flags);
  if (!item) return -1;
  // Returns the previous grey and disabled bits, 0 when the item was enabled.
  BOOL previous = static_cast<BOOL>(item->flags & (MF_GRAYED | MF_DISABLED));
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
  // Only integer ids are looked up. A string name always fails as not found.
  const platform::MenuResource* resource =
      IS_INTRESOURCE(name) ? platform::FindMenuResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)))
                           : nullptr;
  if (!resource || !resource->items || resource->count == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HMENU menu = CreateMenu();
  // The top-level menu comes from CreateMenu. Its entries come from the resource, built as one
  // level ended by MF_END.
  platform::shell::Build(menu, resource->items, resource->count, 0);
  return menu;
}

namespace platform {

// Registering an id again replaces the earlier resource.
void RegisterMenuResource(const MenuResource& resource) { shell::Resources()[resource.id] = resource; }

const MenuResource* FindMenuResource(UINT id) {
  auto it = shell::Resources().find(id);
  return it == shell::Resources().end() ? nullptr : &it->second;
}

}  // namespace platform
