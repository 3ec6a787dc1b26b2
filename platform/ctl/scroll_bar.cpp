// SPDX-License-Identifier: GPL-3.0-or-later
// "scrollbar": a scroll bar of its own, as a child window. Its parent is told
// (WM_VSCROLL / WM_HSCROLL with lParam the control) and moves it.
#include "platform/ctl/classes.h"
#include "platform/ctl/scroll_model.h"
#include "platform/ctl/scroll_paint.h"
#include "platform/ctl/scroll_tracker.h"
#include "platform/controls.h"
#include "platform/scrollbar.h"

namespace platform::ctl {
namespace {

// The only timer id, shared by StartRepeat, StopRepeat and OnTimer.
constexpr UINT_PTR REPEAT_TIMER = 1;

// Acts as the ScrollSite of its own tracker. Stylus messages go to tracker_, which calls back
// through the private overrides to reach model_, redraw, tell the parent and run the repeat timer.
class ScrollBar : public Control, private ScrollSite {
 public:
  using Control::Control;

 protected:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // wParam asks for a redraw; the answer is the position after the model has clamped it.
      case SBM_SETSCROLLINFO: {
        auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info) return 0;
        ApplyScrollInfo(model_, *info);
        if (wParam) Control::Redraw();
        return model_.Pos();
      }
      case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info) return FALSE;
        ReadScrollInfo(model_, *info);
        return TRUE;
      }
      // The model clamps the new position; the old one is returned.
      case SBM_SETPOS: {
        int old = model_.Pos();
        model_.SetPos(static_cast<int>(wParam));
        if (lParam) Control::Redraw();
        return old;
      }
      case SBM_GETPOS: return model_.Pos();
      case SBM_SETRANGE:
      case SBM_SETRANGEREDRAW: {
        int old = model_.Pos();
        int min = static_cast<int>(wParam);
        // A maximum below the minimum is raised to it, so wParam 10 and lParam 5 give the range
        // 10..10.
        model_.SetRange(min, std::max(min, static_cast<int>(lParam)));
        if (message == SBM_SETRANGEREDRAW) Control::Redraw();
        return old;
      }
      case SBM_GETRANGE:
        // Either pointer may be null, and is then skipped.
        if (auto* min = reinterpret_cast<int*>(wParam)) *min = model_.Min();
        if (auto* max = reinterpret_cast<int*>(lParam)) *max = model_.Max();
        return 0;
    }
    return std::nullopt;
  }

  void Paint(HDC dc, const RECT& client) override {
    PaintScrollBar(dc, ScrollGeometry(client, Vertical(), model_), Enabled(), tracker_.PressedZone());
  }

  void OnStylusDown(POINT p) override {
    // Capture is taken first so that moves and the lift off the bar still arrive. If Press
    // refuses, the capture is given back, unless the bar is gone or has already lost it.
    SetCapture(Handle());
    if (!tracker_.Press(*this, p) && Alive() && GetCapture() == Handle()) ReleaseCapture();
  }
  void OnStylusMove(POINT p) override { tracker_.Move(p); }
  void OnStylusUp(POINT p) override {
    tracker_.Release(p);
    if (Alive() && GetCapture() == Handle()) ReleaseCapture();
  }
  void OnCaptureLost() override { tracker_.Cancel(); }
  void OnTimer(UINT_PTR id) override {
    if (id == REPEAT_TIMER) tracker_.Repeat();
  }

  // With the focus, the keys scroll as the arrows and page areas do.
  void OnKeyDown(UINT key) override {
    WORD request;
    switch (key) {
      case VK_UP:
      case VK_LEFT: request = SB_LINEUP; break;
      case VK_DOWN:
      case VK_RIGHT: request = SB_LINEDOWN; break;
      case VK_PRIOR: request = SB_PAGEUP; break;
      case VK_NEXT: request = SB_PAGEDOWN; break;
      case VK_HOME: request = SB_TOP; break;
      case VK_END: request = SB_BOTTOM; break;
      default: return;
    }
    // The keys only ask; the parent moves the bar. SB_ENDSCROLL is sent only if the bar survived
    // the first request.
    if (Notify(request, 0)) Notify(SB_ENDSCROLL, 0);
  }
  // Lets a dialog hand the arrow keys to the bar instead of moving the focus with them.
  UINT DialogCode() const override { return DLGC_WANTARROWS; }
  UINT ColorMessage() const override { return WM_CTLCOLORSCROLLBAR; }

 private:
  ScrollModel& Model() override { return model_; }
  RECT BarRect() override {
    RECT client{};
    GetClientRect(Handle(), &client);
    return client;
  }
  bool Vertical() override { return (Style() & SBS_VERT) != 0; }
  // The request goes in the low word of wParam and the position in the high word. The answer tells
  // the tracker whether the bar still exists after the parent has handled it.
  bool Notify(WORD request, int pos) override {
    HWND parent = Parent();
    if (parent) {
      SendMessageW(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(request, pos),
                   reinterpret_cast<LPARAM>(Handle()));
    }
    return Alive();
  }
  void Redraw() override { Control::Redraw(); }
  // Calling SetTimer again with the same id replaces the running timer, which is how the tracker
  // changes the repeat rate.
  void StartRepeat(UINT ms) override { SetTimer(Handle(), REPEAT_TIMER, ms, nullptr); }
  void StopRepeat() override { KillTimer(Handle(), REPEAT_TIMER); }

  ScrollModel model_;
  ScrollTracker tracker_;
};

}  // namespace

ControlClass ScrollBarClass() { return ControlClassOf<ScrollBar>(WC_SCROLLBAR); }

}  // namespace platform::ctl
