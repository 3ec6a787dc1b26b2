// SPDX-License-Identifier: GPL-3.0-or-later
// The window manager's own records: classes, windows, the queue, timers.
// Internal to platform/wm.
//
// A window handle is a number, never a pointer: a stale handle simply finds
// nothing. Handles are multiples of 8 below 2^32 (the lowest bit is free for
// SetForegroundWindow's flag, and they sort as 32-bit numbers). A destroyed
// window's record stays in the graveyard until no procedure is running, so
// the manager may hold a record across a call of a procedure and then look at
// `dead` instead of looking the handle up again.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ctl/scroll_model.h"
#include "platform/window.h"

namespace platform::wm {

struct WindowClass {
  std::u16string name;
  WNDCLASSW info{};  // lpszClassName points into name; lpszMenuName is not kept
  ATOM atom = 0;
  int windows = 0;  // live windows of the class
};

struct Wnd {
  HWND handle = nullptr;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  Wnd* parent = nullptr;  // the desktop for top-level windows; null only for the desktop
  Wnd* owner = nullptr;   // top-level windows only
  std::vector<Wnd*> children;  // bottom to top
  RECT rect{};                 // frame rectangle in the parent's client coordinates
  std::u16string text;
  LONG_PTR id = 0;  // a child's control id
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::vector<LONG_PTR> extra;  // the class's extra bytes
  RECT update{};                // client coordinates; empty: nothing to paint
  bool erase = false;           // WM_ERASEBKGND due at the next BeginPaint
  bool frameDirty = false;      // the frame (border, caption) needs WM_NCPAINT
  // The standard bars; shown while the style has WS_VSCROLL / WS_HSCROLL.
  platform::ctl::ScrollModel vScroll;
  platform::ctl::ScrollModel hScroll;
  bool vDisabled = false;  // greyed by SIF_DISABLENOSCROLL rather than hidden
  bool hDisabled = false;
  bool destroying = false;
  bool dead = false;
};

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT elapseMs = 0;
  TIMERPROC proc = nullptr;
  std::chrono::steady_clock::time_point due;
};

// Input waits in the queue unrouted: it goes to the window under the stylus
// or with the focus at the moment it is taken out, as capture and focus are
// then.
enum class Source { Posted, Stylus, Key };

struct QueuedMessage {
  MSG msg{};
  Source source = Source::Posted;
};

struct State {
  std::unordered_map<std::uintptr_t, std::unique_ptr<Wnd>> windows;
  std::vector<std::unique_ptr<Wnd>> graveyard;
  std::vector<std::unique_ptr<WindowClass>> classes;
  Wnd* desktop = nullptr;
  std::uintptr_t lastHandle = 0;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  // A standard bar held by the stylus: the stylus goes to its window as
  // non-client input (hit HTVSCROLL / HTHSCROLL) until it is lifted.
  HWND barTrack = nullptr;
  int barTrackHit = 0;

  std::deque<QueuedMessage> queue;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR lastThreadTimer = 0;
  int procDepth = 0;  // window procedures running; >0 means inside a handler
  POINT stylus{};     // last stylus position, screen
  POINT tapShift{};   // how far the tap held now was moved into a near control
  BYTE keys[256] = {};  // 0x80: down

  bool controlClasses = false;  // the system controls' classes are registered

  bool workAreaSet = false;
  RECT workArea{};

  // Told when the active window or a top-level window's text changed (the
  // shell's navigation bar shows them).
  void (*shellObserver)() = nullptr;
  // Told when the screen changed size, before the windows are fitted to it:
  // the shell moves its bars and sets the work area.
  void (*screenObserver)() = nullptr;
  // The host's window took a new size; the screen follows when the next
  // message is taken, outside the host's wait.
  bool screenSizePending = false;
  SIZE pendingScreen{};
};

State& S();
Wnd* Find(HWND handle);  // live windows only; the desktop included
inline std::uintptr_t Key(HWND handle) { return reinterpret_cast<std::uintptr_t>(handle); }
// Class names compare without regard to ASCII case.
bool SameClassName(std::u16string_view name, LPCWSTR other);

// Calls the window's procedure (if it is still alive).
LRESULT Call(Wnd* w, UINT message, WPARAM wParam, LPARAM lParam);
// Frees destroyed records when no procedure runs. Only the outermost calls
// (taking messages, creating) collect, as the manager's own frames may still
// hold records then.
void CollectGarbage();

// --- Geometry (window.cpp) ---
RECT FrameInsets(const Wnd* w);  // thickness of border, caption and edges on each side
RECT ClientLocal(const Wnd* w);  // (0, 0, width, height)
POINT ClientOrigin(const Wnd* w);  // screen
RECT FrameOnScreen(const Wnd* w);
RECT ClientOnScreen(const Wnd* w);
RECT CaptionOnScreen(const Wnd* w);  // empty without a caption
// A standard bar (SB_VERT, SB_HORZ) in screen coordinates; empty when not shown.
RECT StandardBarOnScreen(const Wnd* w, int bar);
bool VisibleChain(const Wnd* w);
bool EnabledChain(const Wnd* w);
// The part of the screen the window (client only, or with its frame) may draw
// into: inside its ancestors' client areas and the screen; empty when hidden.
RECT VisibleOnScreen(const Wnd* w, bool withFrame);
Wnd* TopLevelOf(Wnd* w);
bool IsTopLevel(const Wnd* w);
bool IsDescendant(const Wnd* ancestor, const Wnd* w);  // w inside ancestor (or equal)
// Visible windows back to front: each window before its children, siblings bottom to top.
void PaintOrder(Wnd* from, std::vector<Wnd*>& out);

// --- Rectangles ---
bool Empty(const RECT& r);
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
RECT Offset(RECT r, int dx, int dy);
bool Contains(const RECT& r, POINT p);

// --- Painting (paint.cpp) ---
// Marks `w` and every window drawn after it for repainting where they meet
// `screen`: anything painted there may have covered them. With clientOnly,
// `w` itself is marked only in its client area (its frame stays).
void MarkFrom(Wnd* w, const RECT& screen, bool erase, bool clientOnly);
// The area the screen shows again after a window left it.
void Expose(const RECT& screen);
void ForgetPaint(Wnd* w);
bool PaintPending(const Wnd* w);
// Sends WM_PAINT (and WM_NCPAINT) to `w` when it needs them.
void PaintNow(Wnd* w);
// Sends WM_NCPAINT. A frame painted ahead of its turn, where windows below
// are still to paint over it, stays marked to be painted again after them
// (unless mayRepeat is false: a loop that paints one window only).
void PaintFrame(Wnd* w, bool mayRepeat = true);
Wnd* NextToPaint(HWND filter);  // first window in paint order with an update rectangle
void PaintFramesOnly();         // windows whose frame alone is dirty
// What was drawn through device contexts still held (a drag's GetDC) must be
// shown before the program waits, not only when they are released.
void PresentHeldDcs();

// --- Activation and focus (position.cpp) ---
void Activate(Wnd* top, WORD how);
// Called while `w` goes away or stops taking input: focus, capture and
// activation leave it and its children.
void LoseFocusAndCapture(Wnd* w);
void ActivateAnother(Wnd* leaving);
void RaiseTopLevel(Wnd* top);

inline void TellShell() {
  if (S().shellObserver) S().shellObserver();
}

// --- Other programs (publish.cpp) ---
void Publish(Wnd* w);  // top-level windows: create, rename
void Unpublish(Wnd* w);
HWND FindForeign(LPCWSTR className, LPCWSTR windowName);
bool IsForeign(HWND handle);
bool ForeignAlive(HWND handle);
BOOL ForegroundForeign(HWND handle);
void PollForeignRequests();
bool ListeningForForeignRequests();

// --- Messages (message.cpp) ---
void DropTimers(HWND window);

// --- Standard scroll bars (scroll_bars.cpp) ---
// Draws the shown bars into a context of the whole window (origin at the frame's corner).
void PaintStandardBars(Wnd* w, HDC windowDc);
// DefWindowProcW's handling of the stylus on a standard bar: WM_NCLBUTTONDOWN,
// WM_NCMOUSEMOVE and WM_NCLBUTTONUP with hit HTVSCROLL / HTHSCROLL.
void StandardBarInput(Wnd* w, UINT message, int hit, POINT screen);
// The window that holds the stylus on a bar goes away or stops taking input.
void EndStandardBarTrack(Wnd* w);

}  // namespace platform::wm
