// SPDX-License-Identifier: GPL-3.0-or-later
// Showing, enabling, stacking and moving windows; activation, focus and capture.
#include <algorithm>

#include "core/last_error.h"
#include "platform/wm/state.h"

namespace platform::wm {
namespace {

// Unknown handles and the desktop are both refused with ERROR_INVALID_WINDOW_HANDLE, so none of
// the public calls below can show, move or focus the desktop.
Wnd* Require(HWND window) {
  Wnd* w = Find(window);
  if (!w || w == S().desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return w;
}

// Children are kept from bottom to top, so the last one is topmost; a window without a parent is
// never at the top.
bool IsAtTop(const Wnd* w) { return w->parent && w->parent->children.back() == w; }

// w must have a parent and be among its children, since the erase expects find to hit.
void MoveToTop(Wnd* w) {
  auto& siblings = w->parent->children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), w));
  siblings.push_back(w);
}

// w is taken out first so that inserting before above puts it directly beneath that sibling; above
// must share w's parent.
void MoveBelow(Wnd* w, Wnd* above) {
  auto& siblings = w->parent->children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), w));
  siblings.insert(std::find(siblings.begin(), siblings.end(), above), w);
}

void MoveToBottom(Wnd* w) {
  auto& siblings = w->parent->children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), w));
  siblings.insert(siblings.begin(), w);
}

// Owned windows stay above their owner, in the order they had.
void LiftOwned(Wnd* owner) {
  // The owned windows are collected first because MoveToTop reorders the desktop's children while
  // they are walked.
  std::vector<Wnd*> owned;
  for (Wnd* t : S().desktop->children) {
    if (t->owner == owner) owned.push_back(t);
  }
  for (Wnd* t : owned) {
    // Lifting recursively keeps windows owned by an owned window above it in turn.
    MoveToTop(t);
    LiftOwned(t);
  }
}

// Only a window that exists, is not being destroyed, and whose chain is both visible and enabled
// can take activation or focus.
bool Usable(const Wnd* w) {
  return w && !w->destroying && !w->dead && VisibleChain(w) && EnabledChain(w);
}

void RepaintCaption(Wnd* top) {
  RECT caption = CaptionOnScreen(top);
  // Only the caption strip is marked, without an erase, so the new caption colour shows without
  // repainting the client.
  if (!Empty(caption) && VisibleChain(top)) MarkFrom(top, caption, false, false);
}

}  // namespace

void RaiseTopLevel(Wnd* top) {
  State& s = S();
  std::vector<Wnd*> before = s.desktop->children;
  MoveToTop(top);
  LiftOwned(top);
  // Comparing the child list before and after skips the repaint when top and its owned windows
  // were already uppermost; marking from top also repaints the owned windows above it.
  if (before != s.desktop->children && VisibleChain(top)) MarkFrom(top, FrameOnScreen(top), true, false);
}

void Activate(Wnd* top, WORD how) {
  State& s = S();
  Wnd* old = Find(s.active);
  // The window is raised even when it is already active; only the activation messages are skipped.
  RaiseTopLevel(top);
  if (old == top) return;
  s.active = top->handle;
  Wnd* focus = Find(s.focus);
  // Focus inside the old window is cleared before any WM_ACTIVATE goes out.
  if (focus && !IsDescendant(top, focus)) SetFocus(nullptr);
  if (old && !old->dead) {
    Call(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top->handle));
    RepaintCaption(old);
  }
  // The old window's WM_ACTIVATE handler may destroy top or activate something else; either ends
  // this activation.
  if (top->dead || s.active != top->handle) return;
  TellShell();
  Call(top, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old ? old->handle : nullptr));
  if (!top->dead) RepaintCaption(top);
}

void ActivateAnother(Wnd* leaving) {
  State& s = S();
  // The owner is preferred, then the topmost usable desktop child that accepts activation, going
  // from the top of the list down.
  Wnd* next = Usable(leaving->owner) ? leaving->owner : nullptr;
  for (auto it = s.desktop->children.rbegin(); !next && it != s.desktop->children.rend(); ++it) {
    if (*it != leaving && Usable(*it) && !((*it)->exStyle & WS_EX_NOACTIVATE)) next = *it;
  }
  if (next) {
    Activate(next, WA_ACTIVE);
    return;
  }
  // With nothing to activate, no window stays active or focused; the old window is told with a
  // null lParam.
  Wnd* old = Find(s.active);
  s.active = nullptr;
  TellShell();
  SetFocus(nullptr);
  if (old) Call(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
}

void LoseFocusAndCapture(Wnd* w) {
  State& s = S();
  Wnd* capture = Find(s.capture);
  if (capture && IsDescendant(w, capture)) ReleaseCapture();
  EndStandardBarTrack(w);
  Wnd* focus = Find(s.focus);
  if (focus && IsDescendant(w, focus)) {
    // Focus falls back to the parent only for a child whose parent is usable and is not the
    // desktop; otherwise nothing keeps focus.
    Wnd* parent = (w->style & WS_CHILD) ? w->parent : nullptr;
    SetFocus(parent && parent != s.desktop && Usable(parent) ? parent->handle : nullptr);
  }
}

}  // namespace platform::wm

using namespace platform::wm;

// The return value is the previous visibility; an unknown command sets ERROR_INVALID_PARAMETER and
// changes nothing.
BOOL ShowWindow(HWND window, int command) {
  Wnd* w = Require(window);
  if (!w) return FALSE;
  bool was = (w->style & WS_VISIBLE) != 0;
  bool activate = false;
  switch (command) {
    case SW_HIDE: break;
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWMAXIMIZED: activate = true; break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return was;
  }
  bool show = command != SW_HIDE;
  // Of the activating commands, only a top-level window without WS_EX_NOACTIVATE is actually
  // activated.
  activate = activate && IsTopLevel(w) && !(w->exStyle & WS_EX_NOACTIVATE);
  if (command == SW_SHOWMAXIMIZED && IsTopLevel(w)) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(window, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (show != was) {
    // WM_SHOWWINDOW goes out before the style changes, and its handler may destroy the window,
    // which is checked right after.
    Call(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (w->dead) return was;
    if (show) {
      w->style |= WS_VISIBLE;
      if (VisibleChain(w)) MarkFrom(w, FrameOnScreen(w), true, false);
    } else {
      // The visible area is read while the window still shows, since that is what must be exposed
      // once it is gone.
      RECT area = VisibleOnScreen(w, true);
      LoseFocusAndCapture(w);
      Wnd* active = Find(S().active);
      w->style &= ~WS_VISIBLE;
      // Dropping the pending paints of the window and its descendants keeps them from being sent
      // while hidden.
      ForgetPaint(w);
      if (IsTopLevel(w) && active && IsDescendant(w, active)) ActivateAnother(w);
      Expose(area);
    }
  }
  // A disabled window is shown without being activated.
  if (activate && !w->dead && !(w->style & WS_DISABLED)) Activate(w, WA_ACTIVE);
  return was;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  Wnd* w = Require(window);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Call(w, WM_ENABLE, TRUE, 0);
    // The device has no other program to activate: when a dialog went away
    // while its owner was still disabled, the owner takes over once enabled.
    if (!w->dead && IsTopLevel(w) && !Find(S().active) && VisibleChain(w)) Activate(w, WA_ACTIVE);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    // The style is set before focus and capture move, so nothing in the disabled window can keep
    // input.
    LoseFocusAndCapture(w);
    Call(w, WM_ENABLE, FALSE, 0);
  }
  // The result tells whether the window was disabled before the call, not whether it is enabled
  // now.
  return wasDisabled ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND window) {
  Wnd* w = Require(window);
  if (!w) return FALSE;
  // A top-level window is raised by activating it; a child is only restacked among its siblings.
  if (IsTopLevel(w)) {
    Activate(w, WA_ACTIVE);
    return TRUE;
  }
  if (!IsAtTop(w)) {
    MoveToTop(w);
    if (VisibleChain(w)) MarkFrom(w, FrameOnScreen(w), true, false);
  }
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Wnd* w = Require(window);
  if (!w) return FALSE;
  // The old visible area is kept so it can be exposed after the move; oldRect and oldClient serve
  // to detect moves and size changes.
  RECT before = VisibleOnScreen(w, true);
  RECT oldRect = w->rect;
  RECT oldClient = ClientLocal(w);
  if (!(flags & SWP_NOMOVE)) {
    w->rect = Offset(w->rect, x - w->rect.left, y - w->rect.top);
  }
  if (!(flags & SWP_NOSIZE)) {
    // A negative width or height becomes zero.
    w->rect.right = w->rect.left + std::max(width, 0);
    w->rect.bottom = w->rect.top + std::max(height, 0);
  }
  bool restacked = false;
  if (!(flags & SWP_NOZORDER)) {
    std::vector<Wnd*> order = w->parent->children;
    // Only HWND_TOP, HWND_BOTTOM or a sibling under the same parent restack the window; any other
    // handle leaves the order alone.
    Wnd* after = insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM ? nullptr : Find(insertAfter);
    if (insertAfter == HWND_TOP) {
      MoveToTop(w);
    } else if (insertAfter == HWND_BOTTOM) {
      MoveToBottom(w);
    } else if (after && after != w && after->parent == w->parent) {
      MoveBelow(w, after);
    }
    // Restacking a top-level window lifts its owner's owned windows, or its own, back above their
    // owner.
    if (IsTopLevel(w)) LiftOwned(w->owner ? w->owner : w);
    restacked = order != w->parent->children;
  }
  bool moved = oldRect.left != w->rect.left || oldRect.top != w->rect.top;
  bool sized = oldRect.right - oldRect.left != w->rect.right - w->rect.left ||
               oldRect.bottom - oldRect.top != w->rect.bottom - w->rect.top;
  // Showing or hiding through ShowWindow does its own exposing and marking, so the redraw branch
  // is skipped then.
  if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    ShowWindow(window, SW_HIDE);
  } else if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    ShowWindow(window, SW_SHOWNA);
  } else if (!(flags & SWP_NOREDRAW) && (moved || sized || restacked || (flags & SWP_FRAMECHANGED)) &&
             VisibleChain(w)) {
    // The old area is exposed first and the new frame marked after, so both the uncovered and the
    // covered parts repaint.
    Expose(before);
    MarkFrom(w, FrameOnScreen(w), true, false);
  }
  if (w->dead) return TRUE;
  RECT client = ClientLocal(w);
  // WM_SIZE also goes out when only the client size changed, as when the frame insets change.
  if (sized || client.right != oldClient.right || client.bottom != oldClient.bottom) {
    Call(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  if (moved && !w->dead) {
    POINT origin = ClientOrigin(w);
    POINT base = ClientOrigin(w->parent);
    // The position sent is the client origin relative to the parent's client origin: a child at
    // screen (10, 30) under a parent client at (0, 20) gets (10, 10).
    Call(w, WM_MOVE, 0, MAKELPARAM(origin.x - base.x, origin.y - base.y));
  }
  if (!(flags & SWP_NOACTIVATE) && !w->dead && IsTopLevel(w) && VisibleChain(w) && EnabledChain(w)) {
    Activate(w, WA_ACTIVE);
  }
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // MoveWindow never restacks or activates; with repaint FALSE nothing is marked, but WM_SIZE and
  // WM_MOVE are still sent.
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

HWND SetFocus(HWND window) {
  State& s = S();
  Wnd* w = nullptr;
  if (window) {
    w = Require(window);
    if (!w || w->destroying) return nullptr;
    Wnd* top = TopLevelOf(w);
    // Focusing a window first activates its top-level window; activation handlers may destroy w,
    // which is checked right after.
    if (s.active != top->handle) Activate(top, WA_ACTIVE);
    if (w->dead) return nullptr;
  }
  Wnd* old = Find(s.focus);
  // Focusing the window that already has focus sends no messages.
  if (old == w) return window;
  if (old) Call(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (w && w->dead) return nullptr;
  s.focus = window;
  if (w) Call(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->handle : nullptr), 0);
  // The previous focus is returned, or null when there was none.
  return old ? old->handle : nullptr;
}

// A stored handle that no longer resolves to a window reads as no focus.
HWND GetFocus() { return Find(S().focus) ? S().focus : nullptr; }

HWND SetActiveWindow(HWND window) {
  Wnd* w = Require(window);
  if (!w) return nullptr;
  HWND old = GetActiveWindow();
  Activate(TopLevelOf(w), WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return Find(S().active) ? S().active : nullptr; }

BOOL SetForegroundWindow(HWND window) {
  // The lowest bit asks for the owned windows too; they always come along.
  HWND plain = reinterpret_cast<HWND>(Key(window) & ~std::uintptr_t{1});
  if (IsForeign(plain)) return ForegroundForeign(plain);
  Wnd* w = Require(plain);
  if (!w) return FALSE;
  Wnd* top = TopLevelOf(w);
  Wnd* target = top;
  if (top->style & WS_DISABLED) {
    // A disabled window waits for a dialog it owns: that one takes the input.
    for (auto it = S().desktop->children.rbegin(); it != S().desktop->children.rend(); ++it) {
      if ((*it)->owner == top && Usable(*it)) {
        target = *it;
        break;
      }
    }
  }
  // The owner is raised, and its owned windows with it, even when the input goes to a dialog it
  // owns.
  RaiseTopLevel(top);
  Activate(target, WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND window) {
  State& s = S();
  Wnd* w = Require(window);
  if (!w) return nullptr;
  Wnd* old = Find(s.capture);
  s.capture = window;
  // The old window is told only when capture really moves to another window; lParam names the new
  // one.
  if (old && old != w) Call(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old ? old->handle : nullptr;
}

BOOL ReleaseCapture() {
  State& s = S();
  Wnd* old = Find(s.capture);
  s.capture = nullptr;
  // Releasing always succeeds, and a window that had capture is told with a null lParam.
  if (old) Call(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Find(S().capture) ? S().capture : nullptr; }
