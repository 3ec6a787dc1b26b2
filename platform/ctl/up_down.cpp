// SPDX-License-Identifier: GPL-3.0-or-later
// "msctls_updown32": two arrows that step a position and tell the parent.
#include <algorithm>
#include <map>

#include "core/wstr.h"
#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/ctl/classes.h"
#include "platform/ctl/scroll_model.h"
#include "platform/ctl/scroll_paint.h"
#include "platform/scrollbar.h"
#include "platform/updown.h"

namespace platform::ctl {
namespace {

// Holding an arrow for one second steps at 0 ms, at 400 ms, then every 100 ms from 500 to 1000:
// eight steps in all.
constexpr UINT_PTR REPEAT_TIMER = 1;
constexpr UINT FIRST_REPEAT_MS = 400;
constexpr UINT REPEAT_MS = 100;

// --- The buddy's arrow keys ---
//
// With UDS_ARROWKEYS the buddy's procedure is replaced by one that hands Up
// and Down to the up-down control. When the control goes, the buddy gets its
// procedure back unless someone replaced it after us; then ours stays in the
// chain and only passes messages on.

struct Buddy {
  // Called for every message BuddyProc does not answer itself, and put back on unhooking.
  WNDPROC previous = nullptr;
  HWND control = nullptr;  // null once the control is gone
};

// One map for every up-down control in the process, keyed by buddy window, built on first use.
std::map<HWND, Buddy>& Buddies() {
  static std::map<HWND, Buddy> buddies;
  return buddies;
}

LRESULT BuddyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Buddies().find(window);
  if (it == Buddies().end()) return DefWindowProcW(window, message, wParam, lParam);
  // A copy, because the calls below may unhook or erase this entry while the message is still
  // being handled.
  Buddy buddy = it->second;
  // Once the control is gone or disabled, every message passes straight to the previous procedure.
  if (buddy.control && IsWindowEnabled(buddy.control)) {
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
      return SendMessageW(buddy.control, WM_KEYDOWN, wParam, lParam);
    }
    if (message == WM_GETDLGCODE) {
      // The buddy keeps its own dialog code and adds DLGC_WANTARROWS, so a dialog hands it Up and
      // Down instead of moving focus.
      return CallWindowProcW(buddy.previous, window, message, wParam, lParam) | DLGC_WANTARROWS;
    }
  }
  LRESULT result = CallWindowProcW(buddy.previous, window, message, wParam, lParam);
  // Erased only after the previous procedure has seen WM_NCDESTROY, the last message the buddy
  // gets.
  if (message == WM_NCDESTROY) Buddies().erase(window);
  return result;
}

// A buddy already in the chain only gets its new control; hooking it again would store BuddyProc
// as its own previous procedure.
void HookBuddy(HWND buddy, HWND control) {
  auto it = Buddies().find(buddy);
  if (it != Buddies().end()) {
    it->second.control = control;
    return;
  }
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongW(buddy, GWL_WNDPROC));
  if (!previous) return;
  Buddies()[buddy] = Buddy{previous, control};
  SetWindowLongW(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
}

void UnhookBuddy(HWND buddy, HWND control) {
  auto it = Buddies().find(buddy);
  // Only the control recorded for the buddy may unhook it; a call from any other control is
  // ignored.
  if (it == Buddies().end() || it->second.control != control) return;
  // Restoring is done only while BuddyProc is still the buddy's procedure; otherwise putting
  // `previous` back would drop the procedure set after ours.
  if (IsWindow(buddy) && GetWindowLongW(buddy, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(&BuddyProc)) {
    SetWindowLongW(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
    Buddies().erase(it);
  } else {
    // The entry stays so that BuddyProc, still in the chain, goes on forwarding to `previous`.
    it->second.control = nullptr;
  }
}

// --- The control ---

enum class Arrow { None, Up, Down };

class UpDown : public Control {
 public:
  // Until UDM_SETRANGE the ends are 100 and 0 in that order, so an up step goes toward zero: 50
  // becomes 49.
  explicit UpDown(HWND window) : Control(window) { model_.SetRange(100, 0); }

 protected:
  bool OnCreate(const CREATESTRUCTW& create) override {
    if (create.style & UDS_AUTOBUDDY) SetBuddy(GetWindow(Handle(), GW_HWNDPREV));
    return true;
  }

  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case UDM_SETRANGE:
        // The low word holds the end up steps go toward and the high word the other end, so
        // MAKELPARAM(1000, 950) gives 950 to 1000; each is read as a signed 16-bit value.
        model_.SetRange(static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))),
                        static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
        Redraw();
        return 0;
      // Packed the same way UDM_SETRANGE reads them.
      case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(model_.Max()), static_cast<WORD>(model_.Min()));
      case UDM_SETPOS: {
        int old = model_.Pos();
        // Only the low word counts, as a signed value; the model clamps it, so 5000 in a 950 to
        // 1000 range becomes 1000.
        model_.SetPos(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
        WriteBuddy();
        return old;
      }
      case UDM_GETPOS: return MAKELONG(static_cast<WORD>(model_.Pos()), 0);
      case UDM_SETBUDDY: {
        HWND old = buddy_;
        SetBuddy(reinterpret_cast<HWND>(wParam));
        return reinterpret_cast<LRESULT>(old);
      }
      case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(buddy_);
      case WM_DESTROY:
        // The buddy is unhooked while it is still a window; returning no result lets the usual
        // destroy handling go on.
        UnhookBuddy(buddy_, Handle());
        return std::nullopt;
    }
    return std::nullopt;
  }

  void Paint(HDC dc, const RECT& client) override {
    bool enabled = Enabled();
    // Horizontal, the up half is the right one and shows a right arrow.
    PaintArrowBox(dc, ArrowRect(client, Arrow::Up), Horizontal() ? ArrowDirection::Right : ArrowDirection::Up,
                  held_ == Arrow::Up && inside_, enabled);
    PaintArrowBox(dc, ArrowRect(client, Arrow::Down), Horizontal() ? ArrowDirection::Left : ArrowDirection::Down,
                  held_ == Arrow::Down && inside_, enabled);
  }

  void OnStylusDown(POINT p) override {
    held_ = ArrowAt(p);
    inside_ = true;
    if (held_ == Arrow::None) return;
    SetCapture(Handle());
    Redraw();
    // The first step happens at once; the timer only brings the later ones.
    SetTimer(Handle(), REPEAT_TIMER, FIRST_REPEAT_MS, nullptr);
    Step(held_ == Arrow::Up ? 1 : -1);
  }
  void OnStylusMove(POINT p) override {
    if (held_ == Arrow::None) return;
    bool inside = ArrowAt(p) == held_;
    // Redraws only when the stylus crosses the held arrow's edge.
    if (inside == inside_) return;
    inside_ = inside;
    Redraw();
  }
  void OnStylusUp(POINT) override {
    Stop();
    if (GetCapture() == Handle()) ReleaseCapture();
  }
  void OnCaptureLost() override { Stop(); }
  void OnEnabledChanged(bool) override { Stop(); }
  void OnTimer(UINT_PTR id) override {
    if (id != REPEAT_TIMER || held_ == Arrow::None) return;
    // Setting the same id again replaces the 400 ms timer with the 100 ms one.
    SetTimer(Handle(), REPEAT_TIMER, REPEAT_MS, nullptr);
    // Off the arrow the timer keeps running but steps nothing, so sliding back on resumes
    // stepping.
    if (inside_) Step(held_ == Arrow::Up ? 1 : -1);
  }
  // The buddy hands its arrow keys over; the control itself takes them too.
  void OnKeyDown(UINT key) override {
    // Horizontal controls take Up and Down as well as Right and Left.
    if (key == VK_UP || (Horizontal() && key == VK_RIGHT)) Step(1);
    if (key == VK_DOWN || (Horizontal() && key == VK_LEFT)) Step(-1);
  }
  UINT DialogCode() const override { return DLGC_WANTARROWS; }

 private:
  bool Horizontal() const { return (Style() & UDS_HORZ) != 0; }

  // Up on top (or on the right), down below (or on the left); each half of
  // the control, the two outlines sharing the line between them.
  RECT ArrowRect(const RECT& client, Arrow arrow) const {
    // For a client 22 high, middle is 11: up covers rows 0 to 11 and down rows 11 to 21, sharing
    // row 11, which ArrowAt gives to up since it tests up first.
    RECT r = client;
    if (Horizontal()) {
      int middle = (client.left + client.right) / 2;
      if (arrow == Arrow::Up) r.left = middle;
      else r.right = middle + 1;
    } else {
      int middle = (client.top + client.bottom) / 2;
      if (arrow == Arrow::Up) r.bottom = middle + 1;
      else r.top = middle;
    }
    return r;
  }
  Arrow ArrowAt(POINT p) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
      RECT r = ArrowRect(client, arrow);
      if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return arrow;
    }
    return Arrow::None;
  }

  void Step(int direction) {
    int next = model_.Stepped(direction, (Style() & UDS_WRAP) != 0);
    // At an end without UDS_WRAP the model returns the same position, and nothing is written or
    // sent.
    if (next == model_.Pos()) return;
    model_.SetPos(next);
    WriteBuddy();
    HWND parent = Parent();
    // Stops here when there is no parent to tell or the control no longer exists.
    if (!parent || !Alive()) return;
    // The new position rides in the high word beside SB_THUMBPOSITION, and lParam names the
    // control.
    SendMessageW(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, next),
                 reinterpret_cast<LPARAM>(Handle()));
  }

  void Stop() {
    // Lift, capture loss and enable changes all call this; the guard keeps a second call from
    // redrawing or killing the timer again.
    if (held_ == Arrow::None) return;
    held_ = Arrow::None;
    KillTimer(Handle(), REPEAT_TIMER);
    Redraw();
  }

  void WriteBuddy() {
    if (!(Style() & UDS_SETBUDDYINT) || !IsWindow(buddy_)) return;
    char16_t text[16];
    // A 16-bit position needs at most six characters, such as "-32768", well within 16.
    WcsFormat(text, 16, u"%d", model_.Pos());
    SetWindowTextW(buddy_, text);
  }

  void SetBuddy(HWND buddy) {
    // The old buddy is released first; anything that is not a window leaves the control with no
    // buddy.
    UnhookBuddy(buddy_, Handle());
    buddy_ = IsWindow(buddy) ? buddy : nullptr;
    if (!buddy_) return;
    if (Style() & UDS_ARROWKEYS) HookBuddy(buddy_, Handle());
    if (Style() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) Align();
    WriteBuddy();
  }

  // Beside the buddy's end, as tall as the buddy; the buddy gives up the
  // room, less the one pixel where the two frames meet.
  void Align() {
    // Example: a buddy at 98 to 197 and a 14-wide control give giving = min(13, 98) = 13, so the
    // buddy ends at 184 and the control spans 183 to 197, sharing column 183.
    HWND parent = Parent();
    RECT mine{}, buddy{};
    GetWindowRect(Handle(), &mine);
    GetWindowRect(buddy_, &buddy);
    // The buddy's screen rectangle is mapped into the parent's coordinates, where SetWindowPos
    // places children; of this control only its width is used.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddy), 2);
    int width = mine.right - mine.left;
    int height = buddy.bottom - buddy.top;
    int giving = std::min(width - 1, buddy.right - buddy.left - 1);
    // A control or buddy only one pixel wide leaves nothing to give, and neither moves.
    if (giving <= 0) return;
    int x;
    if (Style() & UDS_ALIGNRIGHT) {
      buddy.right -= giving;
      x = buddy.right - 1;
    } else {
      x = buddy.left;
      buddy.left += giving;
    }
    SetWindowPos(buddy_, nullptr, buddy.left, buddy.top, buddy.right - buddy.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(Handle(), nullptr, x, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  ScrollModel model_;
  HWND buddy_ = nullptr;
  Arrow held_ = Arrow::None;
  bool inside_ = false;  // the stylus is on the held arrow
};

}  // namespace

ControlClass UpDownClass() { return ControlClassOf<UpDown>(UPDOWN_CLASSW, -1, ICC_UPDOWN_CLASS); }

}  // namespace platform::ctl
