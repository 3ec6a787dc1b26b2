// SPDX-License-Identifier: GPL-3.0-or-later
// Invalid rectangles, WM_PAINT and the device contexts of windows.
//
// Windows are drawn back to front straight onto the screen, so that a window's
// paint may cover the parts of its children and of the windows above it that
// lie in its update rectangle. Whatever a paint may cover is marked for
// repainting along with it (MarkFrom), and WM_PAINT goes out in the same back
// to front order; after the last paint the screen is right. The parts of an
// update rectangle that a sibling above hides completely are dropped first,
// which keeps a hidden view's repaints from reaching the view over it.
#include <algorithm>
#include <unordered_map>

#include "core/last_error.h"
#include "platform/host.h"
#include "platform/surface.h"
#include "platform/wm/state.h"

namespace platform::wm {
namespace {

// Window device contexts in use and the screen area each may have drawn into.
std::unordered_map<HDC, RECT>& LiveDcs() {
  static auto* dcs = new std::unordered_map<HDC, RECT>;
  return *dcs;
}

RECT ScreenRect() {
  const Surface& screen = Screen();
  return {0, 0, screen.width, screen.height};
}

HDC OpenDc(POINT origin, RECT clip) {
  if (Empty(clip)) clip = {};
  HDC dc = CreateSurfaceDC(&Screen(), origin, clip);
  if (dc) LiveDcs()[dc] = clip;
  return dc;
}

BOOL CloseDc(HDC dc) {
  auto it = LiveDcs().find(dc);
  if (it == LiveDcs().end()) return FALSE;
  RECT drawn = it->second;
  LiveDcs().erase(it);
  DestroySurfaceDC(dc);
  if (!Empty(drawn)) CurrentHost().Present(drawn);
  return TRUE;
}

}  // namespace

void PresentHeldDcs() {
  for (const auto& [dc, clip] : LiveDcs()) {
    if (!Empty(clip)) CurrentHost().Present(clip);
  }
}

namespace {

// What is left of r when `cover` is taken away, as a rectangle: r shrinks only
// where the cover spans it from side to side.
RECT Subtract(RECT r, const RECT& cover) {
  RECT overlap = Intersect(r, cover);
  if (Empty(overlap)) return r;
  if (overlap.left == r.left && overlap.right == r.right) {
    if (overlap.top == r.top) r.top = overlap.bottom;
    else if (overlap.bottom == r.bottom) r.bottom = overlap.top;
  } else if (overlap.top == r.top && overlap.bottom == r.bottom) {
    if (overlap.left == r.left) r.left = overlap.right;
    else if (overlap.right == r.right) r.right = overlap.left;
  }
  return Empty(r) ? RECT{} : r;
}

// The part of a window's screen rectangle that no sibling above it (or above
// one of its ancestors) hides.
RECT Uncovered(const Wnd* w, RECT r) {
  for (const Wnd* a = w; a->parent && !Empty(r); a = a->parent) {
    const auto& siblings = a->parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), a);
    for (++it; it != siblings.end(); ++it) {
      if ((*it)->style & WS_VISIBLE) r = Subtract(r, FrameOnScreen(*it));
    }
  }
  return r;
}

void AddUpdate(Wnd* w, const RECT& screenPart, bool erase) {
  POINT o = ClientOrigin(w);
  w->update = Union(w->update, Offset(screenPart, -o.x, -o.y));
  w->erase = w->erase || erase;
}

// The part of `area` (screen) that windows drawn before `w` are still to
// paint: painting `w` there now would be covered again by them.
RECT PendingBelow(Wnd* w, const RECT& area) {
  std::vector<Wnd*> order;
  PaintOrder(S().desktop, order);
  RECT below{};
  for (Wnd* x : order) {
    if (x == w) break;
    if (!PaintPending(x)) continue;
    POINT o = ClientOrigin(x);
    RECT pending = Intersect(Offset(x->update, o.x, o.y), VisibleOnScreen(x, false));
    if (x->frameDirty) pending = Union(pending, VisibleOnScreen(x, true));
    below = Union(below, Intersect(pending, area));
  }
  return below;
}

bool HasFrame(const Wnd* w) {
  RECT in = FrameInsets(w);
  return in.left || in.top || in.right || in.bottom;
}

}  // namespace

void MarkFrom(Wnd* w, const RECT& screen, bool erase, bool clientOnly) {
  std::vector<Wnd*> order;
  PaintOrder(S().desktop, order);
  auto it = std::find(order.begin(), order.end(), w);
  for (; it != order.end(); ++it) {
    Wnd* x = *it;
    bool first = x == w;
    RECT frame = Intersect(VisibleOnScreen(x, true), screen);
    if (Empty(frame)) continue;
    RECT client = Intersect(VisibleOnScreen(x, false), screen);
    if (!Empty(client)) AddUpdate(x, client, first ? erase : true);
    if (!(first && clientOnly) && HasFrame(x) && (client.left != frame.left || client.top != frame.top ||
                                                   client.right != frame.right || client.bottom != frame.bottom)) {
      x->frameDirty = true;
    }
  }
}

void Expose(const RECT& screen) {
  if (!Empty(screen)) MarkFrom(S().desktop, screen, true, false);
}

void ForgetPaint(Wnd* w) {
  w->update = {};
  w->erase = false;
  w->frameDirty = false;
  for (Wnd* child : w->children) ForgetPaint(child);
}

bool PaintPending(const Wnd* w) { return !Empty(w->update) || w->frameDirty; }

Wnd* NextToPaint(HWND filter) {
  if (filter) {
    Wnd* w = Find(filter);
    return w && VisibleChain(w) && PaintPending(w) ? w : nullptr;
  }
  std::vector<Wnd*> order;
  PaintOrder(S().desktop, order);
  for (Wnd* x : order) {
    if (PaintPending(x)) return x;
  }
  return nullptr;
}

void PaintFrame(Wnd* w, bool mayRepeat) {
  w->frameDirty = false;
  Call(w, WM_NCPAINT, 1, 0);
  if (mayRepeat && !w->dead && !Empty(PendingBelow(w, VisibleOnScreen(w, true)))) w->frameDirty = true;
}

void PaintNow(Wnd* root) {
  // A window that does not validate in its WM_PAINT is painted once here.
  std::vector<Wnd*> done;
  for (;;) {
    std::vector<Wnd*> order;
    PaintOrder(S().desktop, order);
    Wnd* next = nullptr;
    for (Wnd* x : order) {
      if (PaintPending(x) && IsDescendant(root, x) && std::find(done.begin(), done.end(), x) == done.end()) {
        next = x;
        break;
      }
    }
    if (!next) return;
    done.push_back(next);
    if (Empty(next->update)) {
      PaintFrame(next);
    } else {
      Call(next, WM_PAINT, 0, 0);
    }
  }
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    Expose(ScreenRect());
    return TRUE;
  }
  Wnd* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!VisibleChain(w)) return TRUE;  // showing it repaints it whole
  RECT local = ClientLocal(w);
  RECT r = rect ? Intersect(*rect, local) : local;
  POINT o = ClientOrigin(w);
  r = Intersect(Offset(r, o.x, o.y), VisibleOnScreen(w, false));
  r = Uncovered(w, r);
  if (!Empty(r)) MarkFrom(w, r, erase != FALSE, true);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  Wnd* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->update = rect ? Subtract(w->update, *rect) : RECT{};
  if (Empty(w->update)) w->erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  Wnd* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT update = Intersect(w->update, ClientLocal(w));
  if (rect) *rect = update;
  if (erase && w->erase && !Empty(update)) {
    POINT o = ClientOrigin(w);
    HDC dc = OpenDc(o, Intersect(Offset(update, o.x, o.y), VisibleOnScreen(w, false)));
    w->erase = false;
    Call(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    CloseDc(dc);
  }
  return Empty(update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window) {
  Wnd* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  PaintNow(w);
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Wnd* w = Find(window);
  if (!w || !paint) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->frameDirty) {
    PaintFrame(w);
    if (w->dead) return nullptr;
  }
  RECT update = Intersect(w->update, ClientLocal(w));
  bool erase = w->erase;
  w->update = {};
  w->erase = false;
  POINT o = ClientOrigin(w);
  RECT clip = Intersect(Offset(update, o.x, o.y), VisibleOnScreen(w, false));
  // Painted ahead of its turn (UpdateWindow, a filtered GetMessageW): what
  // the windows below will still paint over is painted again after them.
  RECT again = PendingBelow(w, clip);
  if (!Empty(again)) {
    w->update = Offset(again, -o.x, -o.y);
    w->erase = true;
  }
  HDC dc = OpenDc(o, clip);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = Empty(clip) ? RECT{} : Offset(clip, -o.x, -o.y);
  if (dc && erase) paint->fErase = Call(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) { return paint && CloseDc(paint->hdc); }

HDC GetDC(HWND window) {
  if (!window) return OpenDc({0, 0}, ScreenRect());
  Wnd* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return OpenDc(ClientOrigin(w), VisibleOnScreen(w, false));
}

HDC GetWindowDC(HWND window) {
  if (!window) return GetDC(nullptr);
  Wnd* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RECT frame = FrameOnScreen(w);
  return OpenDc({frame.left, frame.top}, VisibleOnScreen(w, true));
}

int ReleaseDC(HWND, HDC dc) { return CloseDc(dc) ? 1 : 0; }
