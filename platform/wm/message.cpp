// SPDX-License-Identifier: GPL-3.0-or-later
// The message queue: sending and posting, taking messages out (with input
// routing, WM_PAINT and WM_TIMER made on the way), dispatching, accelerators
// and timers; and the host's input arriving into the queue.
#include <algorithm>
#include <unordered_map>

#include "core/clock.h"
#include "core/last_error.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "platform/wm/state.h"

namespace platform::wm {
namespace {

using Clock = std::chrono::steady_clock;

// While this program has a window that other programs can find, waits are cut
// into slices this long so that their requests are answered promptly.
constexpr int FOREIGN_POLL_MS = 250;

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND_CODE = 1814;

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};

std::unordered_map<HACCEL, std::unique_ptr<AcceleratorTable>>& Tables() {
  static auto* tables = new std::unordered_map<HACCEL, std::unique_ptr<AcceleratorTable>>;
  return *tables;
}

std::unordered_map<UINT, HACCEL>& LoadedTables() {
  static auto* loaded = new std::unordered_map<UINT, HACCEL>;
  return *loaded;
}

HACCEL NewTable(const ACCEL* entries, size_t count) {
  auto table = std::make_unique<AcceleratorTable>();
  table->entries.assign(entries, entries + count);
  auto handle = reinterpret_cast<HACCEL>(table.get());
  Tables()[handle] = std::move(table);
  return handle;
}

bool InRange(UINT message, UINT low, UINT high) {
  return (low == 0 && high == 0) || (message >= low && message <= high);
}

// Whether a tap meant for `w` may land beside it: a control that takes taps,
// not a label.
bool TakesNearTaps(const Wnd* w) {
  if (!(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return false;
  return !(w->cls && SameClassName(w->cls->name, WC_STATIC)) || (w->style & SS_NOTIFY);
}

// A tap on a window's bare client area near one of its controls goes to the
// nearest control whose target, grown to 7 mm at the logical DPI where it is
// smaller, holds the point: a finger is wider than the stylus the controls
// were drawn for. Null when no such control is near; `p` moves into the
// control when one is.
Wnd* NearControl(Wnd* parent, POINT& p) {
  const int target = platform::TapTargetPixels();
  Wnd* nearest = nullptr;
  long long best = 0;
  POINT into{};
  for (Wnd* c : parent->children) {
    if (!TakesNearTaps(c)) continue;
    const RECT r = FrameOnScreen(c);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    const int growX = std::max<int>(0, (target - (r.right - r.left) + 1) / 2);
    const int growY = std::max<int>(0, (target - (r.bottom - r.top) + 1) / 2);
    if (!Contains({r.left - growX, r.top - growY, r.right + growX, r.bottom + growY}, p)) continue;
    const POINT in{std::clamp<LONG>(p.x, r.left, r.right - 1), std::clamp<LONG>(p.y, r.top, r.bottom - 1)};
    const long long dx = in.x - p.x, dy = in.y - p.y, distance = dx * dx + dy * dy;
    if (!nearest || distance < best) {
      nearest = c;
      best = distance;
      into = in;
    }
  }
  if (nearest) p = into;
  return nearest;
}

// The window under a screen point that takes the stylus there, and where on
// it the point lies. A disabled window's tap goes to its enabled parent; a
// disabled top-level window (and so everything in it) takes none. A tap that
// starts beside a small control goes to it (NearControl), `p` moved into it.
Wnd* StylusTarget(POINT& p, bool starts, int* hit) {
  Wnd* desktop = S().desktop;
  Wnd* w = nullptr;
  for (auto it = desktop->children.rbegin(); it != desktop->children.rend() && !w; ++it) {
    if (((*it)->style & WS_VISIBLE) && Contains(FrameOnScreen(*it), p)) w = *it;
  }
  if (!w || (w->style & WS_DISABLED)) return nullptr;
  for (;;) {
    if (!Contains(ClientOnScreen(w), p)) {
      *hit = Contains(CaptionOnScreen(w), p)                    ? HTCAPTION
             : Contains(StandardBarOnScreen(w, SB_VERT), p) ? HTVSCROLL
             : Contains(StandardBarOnScreen(w, SB_HORZ), p) ? HTHSCROLL
                                                             : HTBORDER;
      return w;
    }
    Wnd* child = nullptr;
    for (auto it = w->children.rbegin(); it != w->children.rend() && !child; ++it) {
      if (((*it)->style & WS_VISIBLE) && Contains(FrameOnScreen(*it), p)) child = *it;
    }
    if (!child && starts) child = NearControl(w, p);
    if (!child || (child->style & WS_DISABLED)) {
      *hit = HTCLIENT;
      return w;
    }
    w = child;
  }
}

void NoteKey(const MSG& msg) {
  if (msg.message == WM_KEYDOWN) S().keys[msg.wParam & 0xFF] = 0x80;
  if (msg.message == WM_KEYUP) S().keys[msg.wParam & 0xFF] = 0;
}

// Addresses queued input to its window; false when no window takes it.
bool Route(QueuedMessage& q) {
  State& s = S();
  MSG& msg = q.msg;
  if (q.source == Source::Key) {
    Wnd* target = Find(s.focus);
    if (!target) target = Find(s.active);
    if (!target || !VisibleChain(target) || !EnabledChain(target)) return false;
    msg.hwnd = target->handle;
  } else if (q.source == Source::Stylus) {
    Wnd* target = Find(s.capture);
    int hit = HTCLIENT;
    if (!target && (target = Find(s.barTrack))) {
      hit = s.barTrackHit;
      if (msg.message == WM_MOUSEMOVE) msg.message = WM_NCMOUSEMOVE;
      // The tracking ends with the lift even if the window keeps it from DefWindowProcW.
      if (msg.message == WM_LBUTTONUP) s.barTrack = nullptr;
    }
    // A tap moved into a near control (StylusTarget) stays moved by as much
    // until it is lifted, so that the control sees it down, dragged and up
    // inside itself.
    const bool starts = msg.message == WM_LBUTTONDOWN;
    if (starts) s.tapShift = {0, 0};
    msg.pt.x += s.tapShift.x;
    msg.pt.y += s.tapShift.y;
    if (msg.message == WM_LBUTTONUP) s.tapShift = {0, 0};
    if (!target) {
      const POINT touched = msg.pt;
      target = StylusTarget(msg.pt, starts, &hit);
      if (starts) s.tapShift = {msg.pt.x - touched.x, msg.pt.y - touched.y};
    }
    if (!target) return false;
    msg.hwnd = target->handle;
    if (hit == HTCLIENT) {
      POINT o = ClientOrigin(target);
      msg.lParam = MAKELPARAM(msg.pt.x - o.x, msg.pt.y - o.y);
    } else {
      if (msg.message == WM_MOUSEMOVE) return false;
      if (msg.message == WM_LBUTTONDOWN) msg.message = WM_NCLBUTTONDOWN;
      if (msg.message == WM_LBUTTONUP) msg.message = WM_NCLBUTTONUP;
      msg.wParam = static_cast<WPARAM>(hit);
      msg.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
    }
  }
  q.source = Source::Posted;
  return true;
}

void Taken(const MSG& msg) {
  NoteKey(msg);
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
    Wnd* w = Find(msg.hwnd);
    Wnd* top = w ? TopLevelOf(w) : nullptr;
    if (top && top->handle != S().active && !(top->exStyle & WS_EX_NOACTIVATE)) Activate(top, WA_CLICKACTIVE);
  }
}

// The next message in the device's order of priority: queued messages, the
// quit request, paints (back to front), timers. Frames that need painting
// where no WM_PAINT is due are painted on the way.
bool Take(MSG* msg, HWND window, UINT low, UINT high, bool remove) {
  State& s = S();
  if (s.screenSizePending) {
    s.screenSizePending = false;
    ResizeScreen(s.pendingScreen.cx, s.pendingScreen.cy);
  }
  for (auto it = s.queue.begin(); it != s.queue.end();) {
    bool routed = it->source == Source::Posted;
    if (!routed && !Route(*it)) {
      NoteKey(it->msg);
      it = s.queue.erase(it);
      continue;
    }
    if ((!window || it->msg.hwnd == window) && InRange(it->msg.message, low, high)) {
      *msg = it->msg;
      if (remove) {
        s.queue.erase(it);
        Taken(*msg);
      }
      return true;
    }
    ++it;
  }
  if (s.quit) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, GetTickCount(), s.stylus};
    // Only the outermost loop uses the request up; nested loops pass it on.
    if (remove && s.procDepth == 0) s.quit = false;
    return true;
  }
  if (InRange(WM_PAINT, low, high)) {
    while (Wnd* w = NextToPaint(window)) {
      if (!Empty(w->update)) {
        *msg = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), s.stylus};
        return true;
      }
      PaintFrame(w, window == nullptr);
    }
  }
  if (InRange(WM_TIMER, low, high)) {
    auto now = Clock::now();
    Timer* due = nullptr;
    for (Timer& t : s.timers) {
      if ((!window || t.window == window) && t.due <= now && (!due || t.due < due->due)) due = &t;
    }
    if (due) {
      *msg = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), GetTickCount(), s.stylus};
      if (remove) due->due = now + std::chrono::milliseconds(due->elapseMs);
      return true;
    }
  }
  return false;
}

int WaitTimeout() {
  State& s = S();
  int timeout = -1;
  auto now = Clock::now();
  for (const Timer& t : s.timers) {
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(t.due - now).count();
    int wait = static_cast<int>(std::clamp<long long>(ms, 0, 24LL * 3600 * 1000));
    if (timeout < 0 || wait < timeout) timeout = wait;
  }
  if (ListeningForForeignRequests() && (timeout < 0 || timeout > FOREIGN_POLL_MS)) timeout = FOREIGN_POLL_MS;
  return timeout;
}

void Queue(QueuedMessage q) {
  q.msg.time = GetTickCount();
  S().queue.push_back(q);
}

void QueueStylus(UINT message, int x, int y) {
  State& s = S();
  s.stylus = {x, y};
  QueuedMessage q;
  q.source = Source::Stylus;
  q.msg.message = message;
  q.msg.wParam = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
  q.msg.pt = s.stylus;
  Queue(q);
}

void QueueKey(UINT message, WPARAM wParam) {
  QueuedMessage q;
  q.source = Source::Key;
  q.msg.message = message;
  q.msg.wParam = wParam;
  q.msg.lParam = message == WM_KEYUP ? LPARAM(0xC0000001) : 1;  // repeat count 1; transition bits on release
  q.msg.pt = S().stylus;
  Queue(q);
}

}  // namespace

void DropTimers(HWND window) {
  auto& timers = S().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
               timers.end());
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Wnd* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return Call(w, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !Find(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  QueuedMessage q;
  q.msg = MSG{window, message, wParam, lParam, 0, S().stylus};
  Queue(q);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  S().quit = true;
  S().quitCode = exitCode;
}

namespace {

void WaitForHost(int timeout_ms) {
  platform::wm::PresentHeldDcs();
  CurrentHost().WaitForInput(timeout_ms);
}

}  // namespace

BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg || (window && !Find(window))) {
    SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    CollectGarbage();
    PollForeignRequests();
    if (Take(msg, window, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    WaitForHost(WaitTimeout());
  }
}

BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg || (window && !Find(window))) {
    SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CollectGarbage();
  PollForeignRequests();
  bool remove = (removeFlags & PM_REMOVE) != 0;
  if (Take(msg, window, filterMin, filterMax, remove)) return TRUE;
  WaitForHost(0);
  return Take(msg, window, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL WaitMessage() {
  MSG msg;
  PollForeignRequests();
  if (!Take(&msg, nullptr, 0, 0, false)) WaitForHost(WaitTimeout());
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  WCHAR ch = 0;
  switch (msg->wParam) {
    case VK_BACK: ch = 0x08; break;
    case VK_TAB: ch = 0x09; break;
    case VK_RETURN: ch = 0x0D; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default: return FALSE;
  }
  QueuedMessage q;
  q.msg = MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, GetTickCount(), msg->pt};
  S().queue.push_front(q);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    State& s = S();
    ++s.procDepth;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    --s.procDepth;
    return 0;
  }
  Wnd* w = Find(msg->hwnd);
  if (!w) return 0;
  return Call(w, msg->message, msg->wParam, msg->lParam);
}

// --- Accelerators ---

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewTable(entries, static_cast<size_t>(count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  for (auto& [id, loaded] : LoadedTables()) {
    if (loaded == table) return TRUE;  // resource tables live as long as the process
  }
  if (!Tables().erase(table)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  return TRUE;
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name) {
  const AcceleratorResource* resource =
      IS_INTRESOURCE(name) ? FindAcceleratorResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)))
                           : nullptr;
  if (!resource || !resource->entries || resource->count == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND_CODE);
    return nullptr;
  }
  HACCEL& table = LoadedTables()[resource->id];
  if (!table) table = NewTable(resource->entries, resource->count);
  return table;
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* msg) {
  auto it = Tables().find(table);
  if (it == Tables().end()) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  if (!msg || !Find(window)) return 0;
  bool key = msg->message == WM_KEYDOWN;
  if (!key && msg->message != WM_CHAR) return 0;
  BYTE modifiers = (GetKeyState(VK_SHIFT) < 0 ? FSHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? FCONTROL : 0) |
                   (GetKeyState(VK_MENU) < 0 ? FALT : 0);
  for (const ACCEL& e : it->second->entries) {
    bool virtualKey = (e.fVirt & FVIRTKEY) != 0;
    if (virtualKey != key || e.key != msg->wParam) continue;
    if (virtualKey && (e.fVirt & (FSHIFT | FCONTROL | FALT)) != modifiers) continue;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(e.cmd, 1), 0);
    return 1;
  }
  return 0;
}

SHORT GetKeyState(int virtualKey) {
  return (S().keys[virtualKey & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000 - 0x10000) : 0;
}

// --- Timers ---

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  State& s = S();
  if (window && !Find(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!window) id = ++s.lastThreadTimer;
  elapseMs = std::max<UINT>(elapseMs, 1);
  auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(elapseMs);
  for (Timer& t : s.timers) {
    if (t.window == window && t.id == id) {
      t = Timer{window, id, elapseMs, proc, due};
      return id ? id : 1;
    }
  }
  s.timers.push_back(Timer{window, id, elapseMs, proc, due});
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = S().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}

// --- Input from the host ---

namespace platform::input {

void StylusDown(int x, int y) { QueueStylus(WM_LBUTTONDOWN, x, y); }
void StylusMove(int x, int y) { QueueStylus(WM_MOUSEMOVE, x, y); }
void StylusUp(int x, int y) { QueueStylus(WM_LBUTTONUP, x, y); }
void KeyDown(UINT virtualKey) { QueueKey(WM_KEYDOWN, virtualKey); }
void KeyUp(UINT virtualKey) { QueueKey(WM_KEYUP, virtualKey); }
void Char(WCHAR ch) { QueueKey(WM_CHAR, ch); }

void ScreenSize(int width, int height) {
  S().screenSizePending = true;
  S().pendingScreen = {width, height};
}

void Quit() {
  // Closing the host window closes what the user sees in front: a dialog
  // cancels, the main window ends the program with its usual shut-down.
  State& s = S();
  Wnd* target = Find(s.active);
  for (auto it = s.desktop->children.rbegin(); !target && it != s.desktop->children.rend(); ++it) {
    if (((*it)->style & WS_VISIBLE) && !(*it)->destroying) target = *it;
  }
  if (target) {
    PostMessageW(target->handle, WM_CLOSE, 0, 0);
  } else {
    PostQuitMessage(0);
  }
}

}  // namespace platform::input
