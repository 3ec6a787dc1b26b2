// SPDX-License-Identifier: GPL-3.0-or-later
// TrackPopupMenu: the open menus, their windows and the loop that runs them.
//
// The loop reads the stylus by its screen point and the keys itself, so that
// neither reaches the window under the menu or the one with the focus;
// everything else (paints, timers, posted messages) is dispatched as usual.
// The focus is never moved, so it is where it was when the menu closes.
#include <algorithm>
#include <utility>

#include "core/last_error.h"
#include "core/unicode.h"
#include "platform/dc_scope.h"
#include "platform/shell/menu_state.h"
#include "platform/surface.h"

namespace platform::shell {
namespace {

constexpr int CHECK_COLUMN = 16;  // room for the check mark left of the text
constexpr int ARROW_COLUMN = 16;  // room for a pop-up's arrow right of it
constexpr int SEPARATOR_HEIGHT = 7;
constexpr int ITEM_PADDING = 8;   // above and below the text together: a row a fingertip can hit

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

struct Level {
  Menu* menu = nullptr;
  HWND window = nullptr;
  RECT rect{};  // screen
  int hot = -1;
};

struct Tracker {
  std::vector<Level> levels;
  HWND owner = nullptr;
  UINT flags = 0;
  bool done = false;
  UINT chosen = 0;
  int itemHeight = 0;
  bool barKeys = false;  // Left and Right that open or close nothing move along the menu bar
  int step = 0;          // with barKeys: the neighbour the menu was left for
  // The folded letter of the last key that chose an item by its key code:
  // the character that same key types next is not taken a second time.
  WCHAR keyLetter = 0;
};

Tracker* g_tracker = nullptr;  // one menu at a time: the user-interface thread has one stylus

int ItemHeight(const Tracker& t, const MenuItem& item) {
  return (item.flags & MF_SEPARATOR) ? Scaled(SEPARATOR_HEIGHT) : t.itemHeight;
}

bool Choosable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// Item rectangle in the level window's client coordinates (inside its 1-pixel frame).
RECT ItemRect(const Tracker& t, const Level& level, int index) {
  const int frame = Scaled(1);
  int top = frame;
  for (int i = 0; i < index; ++i) top += ItemHeight(t, level.menu->items[static_cast<size_t>(i)]);
  int width = level.rect.right - level.rect.left;
  return {frame, top, width - frame, top + ItemHeight(t, level.menu->items[static_cast<size_t>(index)])};
}

SIZE Measure(const Tracker& t, const Menu* menu) {
  HDC dc = GetDC(nullptr);
  SelectIn font(dc, GetStockObject(SYSTEM_FONT));
  int width = 0;
  int height = 2 * Scaled(1);
  for (const MenuItem& item : menu->items) {
    height += ItemHeight(t, item);
    if (item.flags & MF_SEPARATOR) continue;
    const std::u16string shown = MenuTextShown(item.text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    width = std::max<int>(width, extent.cx);
  }
  ReleaseDC(nullptr, dc);
  return {width + Scaled(CHECK_COLUMN) + Scaled(ARROW_COLUMN) + 2 * Scaled(1), height};
}

// Across the screen, and between the shell's bars when they leave room.
RECT KeepOnScreen(RECT r) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (h > work.bottom - work.top) work = {0, 0, Screen().width, Screen().height};
  int x = std::clamp<int>(r.left, 0, std::max(0, Screen().width - w));
  int y = std::clamp<int>(r.top, work.top, std::max<int>(work.top, work.bottom - h));
  return {x, y, x + w, y + h};
}

void Open(Tracker& t, Menu* menu, RECT rect) {
  if (!(t.flags & TPM_NONOTIFY) && t.owner) {
    SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(t.levels.size(), 0));
  }
  SIZE size = Measure(t, menu);  // measured after the owner had its say about the items
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  Level level;
  level.menu = menu;
  level.rect = KeepOnScreen(rect);
  t.levels.push_back(level);
  RegisterClasses();
  t.levels.back().window =
      CreateWindowExW(WS_EX_NOACTIVATE, POPUP_MENU_CLASS, u"", WS_POPUP | WS_VISIBLE, level.rect.left,
                      level.rect.top, size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
}

void CloseFrom(Tracker& t, size_t depth) {
  while (t.levels.size() > depth) {
    HWND window = t.levels.back().window;
    t.levels.pop_back();
    if (window) DestroyWindow(window);
  }
}

void SetHot(Tracker& t, size_t depth, int hot) {
  Level& level = t.levels[depth];
  if (level.hot == hot) return;
  level.hot = hot;
  InvalidateRect(level.window, nullptr, TRUE);
}

// Opens the sub-menu of the hot item of `depth` beside it, right when there is room, else left.
void OpenSub(Tracker& t, size_t depth) {
  Level& level = t.levels[depth];
  const MenuItem& item = level.menu->items[static_cast<size_t>(level.hot)];
  CloseFrom(t, depth + 1);
  if (!item.sub || !Choosable(item)) return;
  RECT at = ItemRect(t, level, level.hot);
  RECT parent = level.rect;
  SIZE size = Measure(t, item.sub);
  // Beside the menu, right or else left; on a screen too narrow for both, as
  // far right as it goes, so that the left part of the menu still shows.
  int x = parent.right - Scaled(2);
  if (x + size.cx > Screen().width) x = parent.left - size.cx + Scaled(2);
  if (x < 0) x = Screen().width - size.cx;
  Open(t, item.sub, {x, parent.top + at.top - 1, 0, 0});
}

void Choose(Tracker& t, const MenuItem& item) {
  t.chosen = item.id;
  t.done = true;
}

// The deepest open menu under a screen point, and the item there (-1 on its frame).
bool HitTest(const Tracker& t, POINT p, size_t* depth, int* index) {
  for (size_t d = t.levels.size(); d-- > 0;) {
    const Level& level = t.levels[d];
    if (!Contains(level.rect, p)) continue;
    *depth = d;
    *index = -1;
    POINT local{p.x - level.rect.left, p.y - level.rect.top};
    for (size_t i = 0; i < level.menu->items.size(); ++i) {
      if (Contains(ItemRect(t, level, static_cast<int>(i)), local)) *index = static_cast<int>(i);
    }
    return true;
  }
  return false;
}

void Stylus(Tracker& t, UINT message, POINT p) {
  size_t depth = 0;
  int index = -1;
  if (!HitTest(t, p, &depth, &index)) {
    // A tap outside every menu closes them; a drag or the lift of the tap that
    // opened the menu does not.
    if (message == WM_LBUTTONDOWN) t.done = true;
    else if (!t.levels.empty()) SetHot(t, t.levels.size() - 1, -1);
    return;
  }
  if (index < 0) return;
  const MenuItem& item = t.levels[depth].menu->items[static_cast<size_t>(index)];
  if (item.flags & MF_SEPARATOR) {
    CloseFrom(t, depth + 1);
    SetHot(t, depth, -1);
    return;
  }
  if (t.levels[depth].hot != index || (item.sub && t.levels.size() == depth + 1)) {
    CloseFrom(t, depth + 1);
    SetHot(t, depth, index);
    if (item.sub) OpenSub(t, depth);
  }
  if (message == WM_LBUTTONUP && !item.sub && Choosable(item)) Choose(t, item);
}

// The item of the deepest menu whose underlined letter the key is, -1 for none.
int ItemOfMnemonic(const Level& level, UINT key) {
  for (size_t i = 0; i < level.menu->items.size(); ++i) {
    const MenuItem& item = level.menu->items[i];
    if (!(item.flags & MF_SEPARATOR) && MnemonicKey(item.text) == key) return static_cast<int>(i);
  }
  return -1;
}

int ItemOfLetter(const Level& level, WCHAR letter) {
  for (size_t i = 0; i < level.menu->items.size(); ++i) {
    const MenuItem& item = level.menu->items[i];
    if (!(item.flags & MF_SEPARATOR) && MnemonicLetter(item.text) == letter) return static_cast<int>(i);
  }
  return -1;
}

void Key(Tracker& t, UINT key) {
  size_t depth = t.levels.size() - 1;
  Level& level = t.levels[depth];
  int count = static_cast<int>(level.menu->items.size());
  if (IsMenuKey(key)) {
    t.done = true;
    return;
  }
  if (int mnemonic = ItemOfMnemonic(level, key); mnemonic >= 0) {
    // As Enter on the item: a pop-up opens, a command is chosen, a grey one does nothing.
    SetHot(t, depth, mnemonic);
    t.keyLetter = CaseFolded(static_cast<WCHAR>(key));
    Key(t, VK_RETURN);
    return;
  }
  switch (key) {
    case VK_UP:
    case VK_DOWN: {
      int step = key == VK_DOWN ? 1 : -1;
      int at = level.hot;
      for (int n = 0; n < count; ++n) {
        at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        if (!(level.menu->items[static_cast<size_t>(at)].flags & MF_SEPARATOR)) {
          SetHot(t, depth, at);
          break;
        }
      }
      break;
    }
    case VK_RIGHT:
    case VK_RETURN: {
      if (level.hot < 0) break;
      const MenuItem& item = level.menu->items[static_cast<size_t>(level.hot)];
      if (item.sub) {
        OpenSub(t, depth);
        if (t.levels.size() > depth + 1) Key(t, VK_DOWN);
      } else if (key == VK_RETURN && Choosable(item)) {
        Choose(t, item);
      } else if (key == VK_RIGHT && t.barKeys) {
        t.step = 1;
        t.done = true;
      }
      break;
    }
    case VK_LEFT:
      if (depth > 0) {
        CloseFrom(t, depth);
      } else if (t.barKeys) {
        t.step = -1;
        t.done = true;
      }
      break;
    case VK_ESCAPE:
      if (depth > 0) CloseFrom(t, depth);
      else t.done = true;
      break;
  }
}

// A character typed while the menu is open: the letter of a key in any
// layout, or of an input method, chooses the item that underlines it as
// Enter would, whatever its case or script.
void Typed(Tracker& t, WCHAR ch) {
  const WCHAR letter = CaseFolded(ch);
  const WCHAR keyLetter = std::exchange(t.keyLetter, 0);
  if (ch < 0x20 || (ch >= 0xD800 && ch < 0xE000) || letter == keyLetter) return;  // the key's code already chose
  const size_t depth = t.levels.size() - 1;
  if (int item = ItemOfLetter(t.levels[depth], letter); item >= 0) {
    SetHot(t, depth, item);
    Key(t, VK_RETURN);
  }
}

bool IsStylus(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE ||
         message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONUP;
}

void DrawCheck(HDC dc, const RECT& item) {
  const int s = Scaled(1);
  int x = item.left + 4 * s, y = (item.top + item.bottom) / 2;
  for (int i = 0; i < 2 * s; ++i) {  // two pixels thick at 96 DPI
    MoveToEx(dc, x, y - s + i, nullptr);
    LineTo(dc, x + 3 * s, y + 2 * s + i);
    LineTo(dc, x + 9 * s, y - 4 * s + i);
  }
}

void DrawArrow(HDC dc, const RECT& item) {
  const int s = Scaled(1);
  int x = item.right - 10 * s, y = (item.top + item.bottom) / 2;
  POINT points[3] = {{x, y - 4 * s}, {x + 4 * s, y}, {x, y + 4 * s}};
  Polygon(dc, points, 3);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  Tracker* t = g_tracker;
  auto level = t ? std::find_if(t->levels.begin(), t->levels.end(),
                                [&](const Level& l) { return l.window == window; })
                 : std::vector<Level>::iterator{};
  if (t && level != t->levels.end()) {
    RECT client{};
    GetClientRect(window, &client);
    GdiObject frame(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    SelectIn pen(dc, frame);
    SelectIn brush(dc, GetStockObject(WHITE_BRUSH));
    SelectIn font(dc, GetStockObject(SYSTEM_FONT));
    TextState text(dc);
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < level->menu->items.size(); ++i) {
      const MenuItem& item = level->menu->items[i];
      RECT r = ItemRect(*t, *level, static_cast<int>(i));
      if (item.flags & MF_SEPARATOR) {
        RECT line{r.left + Scaled(2), (r.top + r.bottom) / 2, r.right - Scaled(2), (r.top + r.bottom) / 2 + Scaled(1)};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
        continue;
      }
      bool hot = level->hot == static_cast<int>(i);
      bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
      COLORREF ink = grey ? GREY_TEXT : hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
      if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, ink);
      GdiObject inkPen(CreatePen(PS_SOLID, 1, ink));
      GdiObject inkBrush(CreateSolidBrush(ink));
      SelectIn markPen(dc, inkPen);
      SelectIn markBrush(dc, inkBrush);
      RECT label{r.left + Scaled(CHECK_COLUMN), r.top, r.right - Scaled(ARROW_COLUMN), r.bottom};
      // "&x" underlines the item's mnemonic.
      DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &label,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      if (item.flags & MF_CHECKED) DrawCheck(dc, r);
      if (item.sub) DrawArrow(dc, r);
    }
  }
  EndPaint(window, &ps);
}

}  // namespace

LRESULT PopupMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    Paint(window);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;  // the paint fills every pixel
  return DefWindowProcW(window, message, wParam, lParam);
}

namespace {

// Runs the menu until it is closed or an item chosen: the chosen id, 0 for none.
UINT Track(Menu* menu, UINT flags, int x, int y, HWND owner, bool barKeys, int* step) {
  Tracker t;
  t.owner = owner;
  t.flags = flags;
  t.barKeys = barKeys;
  {
    HDC dc = GetDC(nullptr);
    platform::SelectIn font(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    t.itemHeight = tm.tmHeight + platform::Scaled(ITEM_PADDING);
    ReleaseDC(nullptr, dc);
    // A menu taller than the screen above the menu bar (a landscape screen)
    // gives up its rows' padding as far as it must, rather than cover the
    // bar that opened it, where the lifted stylus would pick an item.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    while (t.itemHeight > tm.tmHeight && Measure(t, menu).cy > work.bottom) --t.itemHeight;
  }
  SIZE size = Measure(t, menu);
  if (flags & TPM_RIGHTALIGN) x -= size.cx;
  else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;

  g_tracker = &t;
  // Opened or driven from the keyboard, the menu takes the text the keys
  // type; opened by a tap it leaves a phone's on-screen keyboard down.
  bool keyboard = barKeys;
  if (keyboard) HoldTextInput(true);
  Open(t, menu, {x, y, 0, 0});
  // Opened from the keyboard, the first item is marked at once, so that the
  // keys have a place to start from and the eye sees where they act.
  if (barKeys) Key(t, VK_DOWN);
  HWND captured = t.levels.back().window;
  SetCapture(captured);
  bool closedByKey = false;
  while (!t.done) {
    MSG msg;
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loops around this one
      break;
    }
    if (IsStylus(msg.message)) {
      UINT message = msg.message == WM_NCLBUTTONDOWN ? WM_LBUTTONDOWN
                     : msg.message == WM_NCLBUTTONUP ? WM_LBUTTONUP
                                                     : msg.message;
      Stylus(t, message, msg.pt);
    } else if (msg.message == WM_KEYDOWN) {
      if (!keyboard) HoldTextInput(keyboard = true);
      t.keyLetter = 0;
      Key(t, static_cast<UINT>(msg.wParam));
      closedByKey = t.done;
    } else if (msg.message == WM_CHAR) {
      Typed(t, static_cast<WCHAR>(msg.wParam));
      closedByKey = t.done;
    } else if (msg.message != WM_KEYUP) {
      DispatchMessageW(&msg);
    }
    // Whoever takes the stylus away (a message box from a timer, say) ends the menu.
    if (GetCapture() != captured) break;
  }
  if (GetCapture() == captured) ReleaseCapture();
  if (closedByKey) {
    // The text the last key typed (an item's letter) was the menu's: it must
    // not reach the field of the dialog the choice opens. A quit request
    // comes out of every look, whatever the filter, and stays.
    MSG typed;
    while (PeekMessageW(&typed, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE) && typed.message == WM_CHAR) {
      PeekMessageW(&typed, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
    }
  }
  if (keyboard) HoldTextInput(false);
  CloseFrom(t, 0);
  g_tracker = nullptr;
  if (step) *step = t.done && !t.chosen ? t.step : 0;
  return t.done ? t.chosen : 0;
}

}  // namespace

bool MenuOpen() { return g_tracker != nullptr; }

std::u16string MenuTextShown(const std::u16string& text) {
  std::u16string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;  // "&&" shows one "&"
    shown.push_back(text[i]);
  }
  return shown;
}

WCHAR MnemonicLetter(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    const WCHAR c = text[i + 1];
    return c >= 0xD800 && c < 0xE000 ? 0 : CaseFolded(c);  // a half of a pair is no letter
  }
  return 0;
}

UINT MnemonicKey(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    char16_t c = text[i + 1];
    if (c == u'&') {
      ++i;
      continue;
    }
    if (c >= u'a' && c <= u'z') return static_cast<UINT>(c - u'a' + u'A');  // keys are the upper-case letter
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return static_cast<UINT>(c);
    return 0;
  }
  return 0;
}

UINT TrackBarMenu(HMENU handle, int x, int y, HWND owner, int* step) {
  if (step) *step = 0;
  Menu* menu = FromHandle(handle);
  if (!menu || g_tracker || menu->items.empty()) return 0;
  return Track(menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, x, y, owner, true, step);
}

}  // namespace platform::shell

using namespace platform::shell;

BOOL TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  Menu* menu = FromHandle(handle);
  if (!menu) return FALSE;
  if (platform::shell::MenuOpen() || menu->items.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT chosen = Track(menu, flags, x, y, owner, false, nullptr);
  if (!chosen) return FALSE;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (owner) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}
