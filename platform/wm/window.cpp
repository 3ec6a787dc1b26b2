// SPDX-License-Identifier: GPL-3.0-or-later
// Classes, creation and destruction, the tree and its geometry, window texts
// and window longs.
#include <algorithm>
#include <cstring>

#include "core/last_error.h"
#include "platform/ctl/control.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "platform/wm/state.h"

namespace platform::wm {
namespace {

// Handles rise in steps of 8, which keeps their three lowest bits clear; the desktop takes the
// slot just below FIRST_HANDLE, and the first created window gets 0x10000.
constexpr std::uintptr_t HANDLE_STEP = 8;
constexpr std::uintptr_t FIRST_HANDLE = 0x10000;
// Atoms of registered classes are FIRST_ATOM plus the class's index in the list; the desktop's
// class keeps its own atom outside this sequence.
constexpr ATOM FIRST_ATOM = 0xC000;

// A null text reads as empty, so window texts and name comparisons need no null checks of their
// own.
std::u16string_view View(LPCWSTR text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

// The desktop has no behaviour of its own: every message gets the default handling.
LRESULT DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// Gives the handle after the last one handed out, or FIRST_HANDLE when none was yet; for example,
// after 0x10000 comes 0x10008.
HWND NewHandle() {
  State& s = S();
  s.lastHandle = s.lastHandle ? s.lastHandle + HANDLE_STEP : FIRST_HANDLE;
  // Wraps back to the start before leaving the 32-bit range; the loop below then steps over any
  // handle still in the live map, so no live window's handle is given out twice.
  if (s.lastHandle >= 0xFFFFFFF0u) s.lastHandle = FIRST_HANDLE;  // after four hundred million windows
  while (s.windows.count(s.lastHandle)) s.lastHandle += HANDLE_STEP;
  return reinterpret_cast<HWND>(s.lastHandle);
}

// Looks a class up by atom when the name is an integer resource, otherwise by name without regard
// to ASCII case.
WindowClass* FindClass(LPCWSTR name) {
  if (!name) return nullptr;
  State& s = S();
  if (!s.controlClasses) {
    // The system controls exist before the program asks for any class. The
    // flag goes first: registering looks classes up too.
    s.controlClasses = true;
    // Registering the system controls calls back into FindClass through RegisterClassW; setting
    // the flag first keeps that from recursing.
    platform::ctl::RegisterSystemControlClasses();
  }
  for (auto& c : s.classes) {
    if (IS_INTRESOURCE(name) ? c->atom == reinterpret_cast<std::uintptr_t>(name) : SameClassName(c->name, name)) {
      return c.get();
    }
  }
  return nullptr;
}

// The name is copied into the record and lpszClassName repointed at it, so the caller's strings
// may go away after registering. For example, with only the desktop's class listed, the next class
// gets 0xC001; classes are never removed from the list, so an atom is never handed out twice.
WindowClass* AddClass(const WNDCLASSW& info) {
  State& s = S();
  auto c = std::make_unique<WindowClass>();
  c->name = info.lpszClassName;
  c->info = info;
  c->info.lpszClassName = c->name.c_str();
  c->info.lpszMenuName = nullptr;
  c->atom = static_cast<ATOM>(FIRST_ATOM + s.classes.size());
  s.classes.push_back(std::move(c));
  return s.classes.back().get();
}

// Only the desktop has no parent, so only it returns early; top-level windows unlink from the
// desktop's child list.
void Unlink(Wnd* w) {
  if (!w->parent) return;
  auto& siblings = w->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  w->parent = nullptr;
}

// Children in the order they get WM_DESTROY: each window before its children.
void Subtree(Wnd* w, std::vector<Wnd*>& out) {
  // Children are visited from the back of the vector, top first: with children {A, B} (bottom to
  // top), the order is w, B and B's subtree, then A and A's subtree.
  out.push_back(w);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) Subtree(*it, out);
}

// Marks the record dead and moves it to the graveyard instead of freeing it, so pointers held up
// the stack stay readable until CollectGarbage runs at depth zero.
void Bury(Wnd* w) {
  State& s = S();
  DropTimers(w->handle);
  Unlink(w);
  w->dead = true;
  // The live count is what lets UnregisterClassW refuse a class while windows of it remain.
  if (w->cls) --w->cls->windows;
  // Windows owned by the buried one lose their owner, so no live window's owner points at a record
  // in the graveyard.
  for (auto& [key, other] : s.windows) {
    if (other->owner == w) other->owner = nullptr;
  }
  auto it = s.windows.find(Key(w->handle));
  if (it != s.windows.end()) {
    s.graveyard.push_back(std::move(it->second));
    s.windows.erase(it);
  }
}

// Takes the window apart after a creation message refused it: only
// WM_NCDESTROY when WM_NCCREATE refused, as nothing was created yet.
void Discard(Wnd* w) {
  // WM_NCDESTROY is sent even when WM_DESTROY never was, matching the WM_NCCREATE the procedure
  // already saw.
  Call(w, WM_NCDESTROY, 0, 0);
  Bury(w);
}

// Like Find, but a stale or null handle also sets ERROR_INVALID_WINDOW_HANDLE for the caller of
// the API.
Wnd* Require(HWND window) {
  Wnd* w = Find(window);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

}  // namespace

// Folds only A to Z; other characters must match exactly. For example, "Edit" matches "EDIT", but
// not "Edit2", because other[4] is not the terminator.
bool SameClassName(std::u16string_view name, LPCWSTR other) {
  auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; };
  size_t i = 0;
  for (; i < name.size(); ++i) {
    // Checking other's terminator at each step keeps the loop from reading past a shorter string.
    if (other[i] == 0 || lower(name[i]) != lower(other[i])) return false;
  }
  return other[i] == 0;
}

// Builds the state on first use, with the desktop window and its class already in place, so Find
// and FindClass never see a state without a desktop.
State& S() {
  // Never destroyed: windows may still be torn down from static destructors at exit.
  static State* state = [] {
    auto* s = new State;
    WNDCLASSW desktop{};
    desktop.lpfnWndProc = DesktopProc;
    // The background is a system colour index plus one, the Win32 way of naming a system brush in
    // hbrBackground.
    desktop.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BACKGROUND + 1));
    desktop.lpszClassName = u"#32769";
    auto c = std::make_unique<WindowClass>();
    c->name = desktop.lpszClassName;
    c->info = desktop;
    c->info.lpszClassName = c->name.c_str();
    c->atom = 0x8001;
    auto w = std::make_unique<Wnd>();
    // One step below FIRST_HANDLE, so NewHandle, which starts at FIRST_HANDLE and wraps back to
    // it, never reaches the desktop's handle.
    w->handle = reinterpret_cast<HWND>(FIRST_HANDLE - HANDLE_STEP);
    w->cls = c.get();
    w->proc = DesktopProc;
    w->style = WS_VISIBLE;
    const Surface& screen = Screen();
    // The desktop covers the whole screen as measured at first use, and it is visible from the
    // start.
    w->rect = {0, 0, screen.width, screen.height};
    s->desktop = w.get();
    s->windows[Key(w->handle)] = std::move(w);
    s->classes.push_back(std::move(c));
    return s;
  }();
  return *state;
}

// Only the live map is searched: buried records in the graveyard are never found, so a stale
// handle yields null.
Wnd* Find(HWND handle) {
  if (!handle) return nullptr;
  State& s = S();
  auto it = s.windows.find(Key(handle));
  return it == s.windows.end() ? nullptr : it->second.get();
}

// Dead windows and windows without a procedure get 0 without a call. The depth counter held by the
// guard below is lowered on every way out of the procedure, exceptions included.
LRESULT Call(Wnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!w || w->dead || !w->proc) return 0;
  State& s = S();
  struct Depth {
    State& s;
    explicit Depth(State& st) : s(st) { ++s.procDepth; }
    ~Depth() { --s.procDepth; }
  } depth(s);
  // The procedure may destroy w; the record still stays readable afterwards, because Bury only
  // moves it to the graveyard.
  return w->proc(w->handle, message, wParam, lParam);
}

void CollectGarbage() {
  State& s = S();
  // With a procedure still on the stack, its frames may hold records, so the graveyard waits for
  // an outermost call.
  if (s.procDepth == 0) s.graveyard.clear();
}

// --- Rectangles ---

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Disjoint or merely touching rectangles give an all-zero rectangle: (0,0,10,10) and (10,0,20,10)
// meet at left 10 and right 10, which is empty.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{} : r;
}

// An empty operand is ignored, so a union with {} returns the other rectangle unchanged.
RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT Offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The right and bottom edges are excluded: (10, 5) is not inside (0,0,10,10).
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// --- Geometry ---

RECT FrameInsets(const Wnd* w) {
  // A caption needs both bits of WS_CAPTION. For example, WS_CAPTION | WS_VSCROLL with metrics of
  // 24 and 13 gives insets left 1, top 25, right 14, bottom 1.
  int border = (w->style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0;
  int edge = ((w->exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((w->exStyle & WS_EX_STATICEDGE) ? 1 : 0);
  int caption = (w->style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  // The standard bars lie inside the edges, beside and below the client area.
  int vbar = (w->style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int hbar = (w->style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  return {border + edge, border + caption + edge, border + edge + vbar, border + edge + hbar};
}

// Frame size minus the insets, clamped at zero: a 100 x 50 frame with the insets above gives a
// client area of 85 x 24.
RECT ClientLocal(const Wnd* w) {
  RECT in = FrameInsets(w);
  int width = (w->rect.right - w->rect.left) - in.left - in.right;
  int height = (w->rect.bottom - w->rect.top) - in.top - in.bottom;
  return {0, 0, std::max(width, 0), std::max(height, 0)};
}

// Recurses up to the desktop, whose client origin is its rect's corner; each level adds its frame
// position in the parent's client coordinates plus its own insets.
POINT ClientOrigin(const Wnd* w) {
  if (!w->parent) return {w->rect.left, w->rect.top};
  POINT p = ClientOrigin(w->parent);
  RECT in = FrameInsets(w);
  return {p.x + w->rect.left + in.left, p.y + w->rect.top + in.top};
}

// The frame rect is kept in the parent's client coordinates, so the parent's client origin moves
// it onto the screen.
RECT FrameOnScreen(const Wnd* w) {
  if (!w->parent) return w->rect;
  POINT p = ClientOrigin(w->parent);
  return Offset(w->rect, p.x, p.y);
}

RECT ClientOnScreen(const Wnd* w) {
  POINT p = ClientOrigin(w);
  return Offset(ClientLocal(w), p.x, p.y);
}

RECT CaptionOnScreen(const Wnd* w) {
  if ((w->style & WS_CAPTION) != WS_CAPTION) return {};
  RECT f = FrameOnScreen(w);
  // One pixel in from the frame on three sides, inside the border, and SM_CYCAPTION tall.
  return {f.left + 1, f.top + 1, f.right - 1, f.top + 1 + GetSystemMetrics(SM_CYCAPTION)};
}

// The bars sit just right of and just below the client area, in the space FrameInsets reserves.
// The horizontal bar spans only the client's width, so the corner square belongs to neither bar.
RECT StandardBarOnScreen(const Wnd* w, int bar) {
  RECT c = ClientOnScreen(w);
  int width = GetSystemMetrics(SM_CXVSCROLL);
  int height = GetSystemMetrics(SM_CYHSCROLL);
  if (bar == SB_VERT && (w->style & WS_VSCROLL)) return {c.right, c.top, c.right + width, c.bottom};
  if (bar == SB_HORZ && (w->style & WS_HSCROLL)) return {c.left, c.bottom, c.right, c.bottom + height};
  return {};
}

bool VisibleChain(const Wnd* w) {
  for (; w; w = w->parent) {
    // Any hidden or dead window on the way up to the desktop makes the whole chain invisible.
    if (!(w->style & WS_VISIBLE) || w->dead) return false;
  }
  return true;
}

bool EnabledChain(const Wnd* w) {
  for (; w; w = w->parent) {
    if (w->style & WS_DISABLED) return false;
  }
  return true;
}

RECT VisibleOnScreen(const Wnd* w, bool withFrame) {
  if (!VisibleChain(w)) return {};
  RECT r = withFrame ? FrameOnScreen(w) : ClientOnScreen(w);
  // Clipping to every ancestor's client area drops the parts of a child that lie outside its
  // parents or on their frames.
  for (const Wnd* a = w->parent; a; a = a->parent) r = Intersect(r, ClientOnScreen(a));
  const Surface& screen = Screen();
  return Intersect(r, RECT{0, 0, screen.width, screen.height});
}

// Climbs until the parent is the desktop; the desktop itself and null are returned as they are.
Wnd* TopLevelOf(Wnd* w) {
  while (w && w->parent && w->parent->parent) w = w->parent;
  return w;
}

// Top-level means its parent is the desktop, the only window without a parent.
bool IsTopLevel(const Wnd* w) { return w->parent && !w->parent->parent; }

bool IsDescendant(const Wnd* ancestor, const Wnd* w) {
  for (; w; w = w->parent) {
    if (w == ancestor) return true;
  }
  return false;
}

// A hidden window drops its whole subtree; children follow the vector's order, bottom to top, so
// later entries paint over earlier ones.
void PaintOrder(Wnd* from, std::vector<Wnd*>& out) {
  if (!(from->style & WS_VISIBLE)) return;
  out.push_back(from);
  for (Wnd* child : from->children) PaintOrder(child, out);
}

}  // namespace platform::wm

using namespace platform::wm;

// --- Classes ---

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  // Integer-resource names are refused, so every class gets its atom from AddClass and never from
  // the caller.
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
      IS_INTRESOURCE(windowClass->lpszClassName) || !windowClass->lpszClassName[0] ||
      windowClass->cbWndExtra < 0 || windowClass->cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The comparison ignores ASCII case. FindClass registers the system controls first, so a program
  // cannot take their names.
  if (FindClass(windowClass->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  return AddClass(*windowClass)->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  WindowClass* c = FindClass(className);
  // The desktop's class cannot be unregistered.
  if (!c || c == S().desktop->cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (c->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  // The atom stays taken so that atoms keep naming one class each.
  c->name.clear();
  c->info.lpfnWndProc = nullptr;
  c->atom = 0;
  return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* windowClass) {
  WindowClass* c = FindClass(className);
  if (!c || !windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *windowClass = c->info;
  return TRUE;
}

int GetClassNameW(HWND window, LPWSTR name, int maxCount) {
  Wnd* w = Require(window);
  if (!w || !name || maxCount <= 0) return 0;
  // Truncates to maxCount - 1 characters and always terminates: "BUTTON" with maxCount 4 gives
  // "BUT" and returns 3.
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), maxCount - 1);
  std::copy_n(w->cls->name.data(), n, name);
  name[n] = 0;
  return n;
}

// --- Creating and destroying ---

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  State& s = S();
  WindowClass* cls = FindClass(className);
  // A class without a procedure is one that was unregistered.
  if (!cls || !cls->info.lpfnWndProc) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Wnd* parentWnd = s.desktop;
  Wnd* owner = nullptr;
  if (style & WS_CHILD) {
    parentWnd = Find(parent);
    if (!parentWnd || parentWnd->destroying) {
      // A child needs a live parent that is not being destroyed; a null parent gets
      // ERROR_TLW_WITH_WSCHILD instead of an invalid-handle error.
      SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
  } else if (parent) {
    Wnd* p = Find(parent);
    if (!p || p->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // For a non-child, the parent argument names the owner, taken as the top-level window that
    // contains it; the desktop given as owner means no owner.
    owner = p == s.desktop ? nullptr : TopLevelOf(p);
  }

  if (!(style & WS_CHILD)) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // CW_USEDEFAULT in x also replaces y, and in width also replaces height: a top-level window
    // then sits at the work area's corner, or fills it.
    if (x == CW_USEDEFAULT) x = work.left, y = work.top;
    if (width == CW_USEDEFAULT) width = work.right - work.left, height = work.bottom - work.top;
  } else {
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (width == CW_USEDEFAULT) width = 0, height = 0;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);

  auto record = std::make_unique<Wnd>();
  Wnd* w = record.get();
  w->handle = NewHandle();
  w->cls = cls;
  w->proc = cls->info.lpfnWndProc;
  // WS_VISIBLE is held back and applied through ShowWindow only after WM_CREATE, WM_SIZE and
  // WM_MOVE.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->owner = owner;
  w->rect = {x, y, x + width, y + height};
  w->text = std::u16string(View(windowName));
  // A child's hMenu argument carries its control id.
  w->id = (style & WS_CHILD) ? static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menu)) : 0;
  w->instance = instance;
  // Extra bytes are rounded up to whole LONG_PTR slots: 12 bytes on a 64-bit build give (12 + 7) /
  // 8 = 2 slots.
  w->extra.assign((cls->info.cbWndExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
  w->parent = parentWnd;
  if (style & WS_CHILD) {
    // A new child goes to the bottom of its siblings (the front of the vector); a top-level window
    // goes to the top.
    parentWnd->children.insert(parentWnd->children.begin(), w);
  } else {
    parentWnd->children.push_back(w);
  }
  ++cls->windows;
  // The record is in the live map before any message is sent, so Find and the API calls work
  // inside WM_NCCREATE.
  s.windows[Key(w->handle)] = std::move(record);
  HWND handle = w->handle;

  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // WM_NCCREATE returning 0 refuses the window; if the procedure already destroyed it, it is
  // already buried.
  if (!Call(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (!w->dead) Discard(w);
    CollectGarbage();
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Announced before WM_CREATE: a program that runs its login there is already
  // running for a second copy started meanwhile.
  if (!w->dead && IsTopLevel(w)) Publish(w);
  // WM_NCCREATE was accepted, so a refusal from WM_CREATE takes the full DestroyWindow path.
  if (!w->dead && Call(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(handle);
  }
  // w stays readable after it died, since CollectGarbage runs only here and after the last use of
  // w.
  if (w->dead) {
    CollectGarbage();
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RECT client = ClientLocal(w);
  Call(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  if (!w->dead) {
    POINT origin = ClientOrigin(w);
    POINT base = ClientOrigin(w->parent);
    // WM_MOVE reports the client origin relative to the parent's client origin.
    Call(w, WM_MOVE, 0, MAKELPARAM(origin.x - base.x, origin.y - base.y));
  }
  if (!w->dead && (style & WS_VISIBLE)) ShowWindow(handle, SW_SHOW);
  if (w->dead) {
    CollectGarbage();
    return nullptr;
  }
  return handle;
}

BOOL DestroyWindow(HWND window) {
  State& s = S();
  Wnd* w = Require(window);
  // The desktop cannot be destroyed; a stale handle already got its error from Require.
  if (!w || w == s.desktop) {
    if (w) SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A repeated call for a window being torn down, such as one from its own WM_DESTROY handler,
  // succeeds without doing anything more.
  if (w->destroying) return TRUE;

  if (IsTopLevel(w)) {
    // Handles are gathered first, because destroying changes the desktop's child list being
    // walked.
    std::vector<HWND> owned;
    for (Wnd* t : s.desktop->children) {
      if (t->owner == w) owned.push_back(t->handle);
    }
    for (HWND h : owned) DestroyWindow(h);
    // A handler of an owned window may already have destroyed w.
    if (w->dead) return TRUE;
    Unpublish(w);
  }
  w->destroying = true;
  // The area is measured before the window is hidden, since VisibleOnScreen is empty afterwards;
  // Expose then marks what the window covered for repainting.
  RECT area = VisibleOnScreen(w, true);
  LoseFocusAndCapture(w);
  // Activation moves elsewhere only when the active window lies inside w.
  if (IsTopLevel(w) && Find(s.active) && IsDescendant(w, Find(s.active))) ActivateAnother(w);
  w->style &= ~WS_VISIBLE;
  ForgetPaint(w);
  Expose(area);

  std::vector<Wnd*> tree;
  Subtree(w, tree);
  // The whole tree is marked before any WM_DESTROY, so a DestroyWindow call for any of its windows
  // during those messages returns at once.
  for (Wnd* x : tree) x->destroying = true;
  for (Wnd* x : tree) Call(x, WM_DESTROY, 0, 0);
  // A WM_DESTROY handler may have made new children; they go too.
  tree.clear();
  Subtree(w, tree);
  // Reversed, the order sends WM_NCDESTROY to children before their parents, and each record is
  // buried right after its message.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    Call(*it, WM_NCDESTROY, 0, 0);
    Bury(*it);
  }
  // Focus, capture or activation still naming a buried window is cleared.
  if (s.focus && !Find(s.focus)) s.focus = nullptr;
  if (s.capture && !Find(s.capture)) s.capture = nullptr;
  if (s.active && !Find(s.active)) s.active = nullptr;
  return TRUE;
}

BOOL IsWindow(HWND window) {
  Wnd* w = Find(window);
  // Windows of other programs that are still alive count as windows too.
  return w || ForeignAlive(window) ? TRUE : FALSE;
}

// --- Procedures and longs ---

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  State& s = S();
  // Counted like Call, so records stay readable while a procedure reached this way is running.
  ++s.procDepth;
  LRESULT r = proc(window, message, wParam, lParam);
  --s.procDepth;
  return r;
}

LONG_PTR GetWindowLongW(HWND window, int index) {
  Wnd* w = Require(window);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA: return w->userData;
  }
  // Other indices are byte offsets into the extra slots and must be non-negative multiples of
  // LONG_PTR's size: on a 64-bit build, 8 reads slot 1 and 4 is refused.
  if (index >= 0 && index % sizeof(LONG_PTR) == 0 && size_t(index) / sizeof(LONG_PTR) < w->extra.size()) {
    return w->extra[index / sizeof(LONG_PTR)];
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value) {
  Wnd* w = Require(window);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is refused and falls through to the parameter error.
      if (!value) break;
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWL_ID:
      std::swap(old, w->id);
      w->id = value;
      return old;
    case GWL_STYLE:
      // Only the bits are stored: nothing is sent, shown or repainted here.
      old = static_cast<LONG_PTR>(w->style);
      w->style = static_cast<DWORD>(value);
      return old;
    case GWL_EXSTYLE:
      old = static_cast<LONG_PTR>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWL_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    default:
      if (index >= 0 && index % sizeof(LONG_PTR) == 0 && size_t(index) / sizeof(LONG_PTR) < w->extra.size()) {
        old = w->extra[index / sizeof(LONG_PTR)];
        w->extra[index / sizeof(LONG_PTR)] = value;
        return old;
      }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

// --- The tree ---

HWND GetParent(HWND window) {
  Wnd* w = Require(window);
  // A child reports its parent, and a popup reports its owner; other top-level windows and the
  // desktop report null.
  if (!w || !w->parent) return nullptr;
  if (w->style & WS_CHILD) return w->parent->handle;
  return (w->style & WS_POPUP) && w->owner ? w->owner->handle : nullptr;
}

HWND GetWindow(HWND window, UINT relation) {
  Wnd* w = Require(window);
  if (!w) return nullptr;
  // GW_CHILD is the topmost child, the back of the vector.
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.back()->handle;
  if (relation == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
  if (!w->parent) return nullptr;
  const auto& siblings = w->parent->children;  // bottom to top
  auto at = std::find(siblings.begin(), siblings.end(), w) - siblings.begin();
  switch (relation) {
    case GW_HWNDFIRST: return siblings.back()->handle;
    case GW_HWNDLAST: return siblings.front()->handle;
    // NEXT steps down the z-order, toward the front of the vector, and PREV steps up; FIRST is the
    // topmost sibling.
    case GW_HWNDNEXT: return at > 0 ? siblings[at - 1]->handle : nullptr;
    case GW_HWNDPREV: return size_t(at + 1) < siblings.size() ? siblings[at + 1]->handle : nullptr;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HWND GetDesktopWindow() { return S().desktop->handle; }

BOOL IsChild(HWND parent, HWND window) {
  Wnd* p = Find(parent);
  Wnd* w = Find(window);
  if (!p || !w || p == w) return FALSE;
  // The walk goes up only while windows are WS_CHILD, so a top-level or owned window is never
  // anyone's child, and a window is not its own child.
  for (Wnd* a = w; a && (a->style & WS_CHILD); a = a->parent) {
    if (a->parent == p) return TRUE;
  }
  return FALSE;
}

BOOL IsWindowVisible(HWND window) {
  Wnd* w = Find(window);
  return w && VisibleChain(w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  Wnd* w = Find(window);
  // Only the window's own bit is checked, not its ancestors'.
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND parent, int id) {
  Wnd* p = Require(parent);
  if (!p) return nullptr;
  // Direct children are searched from the top, so with repeated ids the topmost match wins.
  for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
    if ((*it)->id == id) return (*it)->handle;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  Wnd* w = Require(window);
  return w ? static_cast<int>(w->id) : 0;
}

LRESULT SendDlgItemMessageW(HWND parent, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(parent, id);
  return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND parent, int id, LPCWSTR text) {
  HWND item = GetDlgItem(parent, id);
  return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND parent, int id, LPWSTR text, int maxCount) {
  HWND item = GetDlgItem(parent, id);
  if (!item) {
    // The caller's buffer is emptied even when the item is missing.
    if (text && maxCount > 0) text[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, text, maxCount));
}

// --- Geometry ---

BOOL GetWindowRect(HWND window, RECT* rect) {
  Wnd* w = Require(window);
  if (!w || !rect) return FALSE;
  *rect = FrameOnScreen(w);
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  Wnd* w = Require(window);
  if (!w || !rect) return FALSE;
  *rect = ClientLocal(w);
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A scratch record carries only the styles that FrameInsets reads; the insets are then added
  // outward. For example, client (0,0,100,50) with WS_CAPTION becomes (-1,-25,101,51).
  Wnd shape;
  shape.style = style;
  shape.exStyle = exStyle;
  RECT in = FrameInsets(&shape);
  *rect = {rect->left - in.left, rect->top - in.top, rect->right + in.right, rect->bottom + in.bottom};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Wnd* w = Require(window);
  if (!w || !point) return FALSE;
  POINT o = ClientOrigin(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Wnd* w = Require(window);
  if (!w || !point) return FALSE;
  POINT o = ClientOrigin(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{}, b{};
  // A null handle stands for screen coordinates, whose origin is (0, 0).
  if (from) {
    Wnd* w = Require(from);
    if (!w) return 0;
    a = ClientOrigin(w);
  }
  if (to) {
    Wnd* w = Require(to);
    if (!w) return 0;
    b = ClientOrigin(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The offset is packed with dx in the low word and dy in the high word: dx = -5 gives a low word
  // of 0xFFFB.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

namespace {

Wnd* TopmostChildAt(Wnd* parent, POINT screen) {
  for (auto it = parent->children.rbegin(); it != parent->children.rend(); ++it) {
    // Frames are tested from the topmost sibling down, skipping hidden ones.
    if (((*it)->style & WS_VISIBLE) && Contains(FrameOnScreen(*it), screen)) return *it;
  }
  return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  Wnd* w = TopmostChildAt(S().desktop, point);
  if (!w) return nullptr;
  // The search descends only while the point is in a window's client area, so a point on a
  // window's frame or bars returns that window.
  while (Contains(ClientOnScreen(w), point)) {
    Wnd* child = TopmostChildAt(w, point);
    if (!child) break;
    w = child;
  }
  return w->handle;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Wnd* p = Require(parent);
  // The point is in the parent's client coordinates: outside that area gives null, and a point on
  // no visible child gives the parent itself.
  if (!p || !Contains(ClientLocal(p), point)) return nullptr;
  POINT o = ClientOrigin(p);
  Wnd* child = TopmostChildAt(p, {point.x + o.x, point.y + o.y});
  return child ? child->handle : p->handle;
}

// --- Texts ---

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  if (!Require(window)) return FALSE;
  // The text goes through WM_SETTEXT, so the window's procedure decides what is stored.
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR text, int maxCount) {
  if (!text || maxCount <= 0) return 0;
  // The buffer is emptied before the handle is checked, so a stale handle leaves an empty string.
  text[0] = 0;
  if (!Require(window)) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) {
  if (!Require(window)) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  // Top-level windows are searched from the top, skipping any being destroyed; a null argument
  // matches any value. When none matches, other programs' windows are searched.
  for (auto it = S().desktop->children.rbegin(); it != S().desktop->children.rend(); ++it) {
    Wnd* w = *it;
    if (w->destroying) continue;
    if (className && !SameClassName(w->cls->name, className)) continue;
    if (windowName && w->text != View(windowName)) continue;
    return w->handle;
  }
  return FindForeign(className, windowName);
}
