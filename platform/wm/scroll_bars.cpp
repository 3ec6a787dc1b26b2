// SPDX-License-Identifier: GPL-3.0-or-later
// The standard scroll bars of windows made with WS_VSCROLL / WS_HSCROLL, and
// the scroll-bar calls, which hand a "scrollbar" control's bar (SB_CTL) to
// the control itself.
#include <utility>

#include "core/last_error.h"
#include "platform/ctl/scroll_paint.h"
#include "platform/ctl/scroll_tracker.h"
#include "platform/scrollbar.h"
#include "platform/wm/state.h"

namespace platform::wm {
namespace {

using platform::ctl::ScrollModel;
using platform::ctl::ScrollTracker;
using platform::ctl::ScrollZone;

// The auto-repeat timer of a held standard bar, on the bar's window. Its
// procedure serves it, so the window's own procedure never sees it.
constexpr UINT_PTR REPEAT_TIMER = 0x5C0115;

ScrollModel& ModelOf(Wnd* w, int bar) { return bar == SB_VERT ? w->vScroll : w->hScroll; }
DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

void RedrawBar(Wnd* w, int bar) {
  RECT area = StandardBarOnScreen(w, bar);
  if (!Empty(area) && VisibleChain(w)) MarkFrom(w, area, false, false);
}

ScrollTracker& Tracker() {
  static ScrollTracker tracker;
  return tracker;
}

void OnRepeatTimer(HWND, UINT, UINT_PTR, DWORD) { Tracker().Repeat(); }

// The one bar that the stylus may hold.
class HeldBar : public platform::ctl::ScrollSite {
 public:
  HWND window = nullptr;
  int bar = SB_VERT;

  ScrollModel& Model() override {
    static ScrollModel gone;
    Wnd* w = Find(window);
    return w ? ModelOf(w, bar) : gone;
  }
  RECT BarRect() override {
    Wnd* w = Find(window);
    return w ? StandardBarOnScreen(w, bar) : RECT{};
  }
  bool Vertical() override { return bar == SB_VERT; }
  bool Notify(WORD request, int pos) override {
    SendMessageW(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(request, pos), 0);
    return Find(window) != nullptr;
  }
  void Redraw() override {
    if (Wnd* w = Find(window)) RedrawBar(w, bar);
  }
  void StartRepeat(UINT ms) override { SetTimer(window, REPEAT_TIMER, ms, OnRepeatTimer); }
  void StopRepeat() override { KillTimer(window, REPEAT_TIMER); }

  bool Is(const Wnd* w, int which) const { return w->handle == window && which == bar && Tracker().Tracks(*this); }
};

HeldBar& Held() {
  static HeldBar held;
  return held;
}

int BarOfHit(int hit) { return hit == HTVSCROLL ? SB_VERT : SB_HORZ; }

// Shows or hides the bar by its style; the client area changes with it.
void ShowBar(Wnd* w, int bar, bool show) {
  if (((w->style & StyleOf(bar)) != 0) == show) return;
  // A window that sets its bar again from WM_SIZE may ask for the opposite of
  // what it just caused, and would hide and show the bar until the stack ran
  // out: while it is told of one change, the bar keeps what was decided and
  // only its values change.
  static HWND resizing = nullptr;
  if (resizing == w->handle) return;
  HWND outer = std::exchange(resizing, w->handle);
  if (Held().Is(w, bar)) EndStandardBarTrack(w);
  if (show) w->style |= StyleOf(bar);
  else w->style &= ~StyleOf(bar);
  // The frame's new shape is drawn by SetWindowPos; the size is told here, as
  // the client area changed before it looked.
  SetWindowPos(w->handle, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RECT client = ClientLocal(w);
  if (!w->dead) Call(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  resizing = outer;
}

Wnd* Require(HWND window, int bar, const void* info) {
  Wnd* w = Find(window);
  if (!w || w == S().desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!info || bar < SB_HORZ || bar > SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return w;
}

}  // namespace

void PaintStandardBars(Wnd* w, HDC dc) {
  RECT frame = FrameOnScreen(w);
  // Inside a plain border the bars' outer outlines are the border itself, so
  // that the frame stays one pixel wide.
  bool merge = (w->style & WS_BORDER) && !(w->exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
  bool both = (w->style & WS_VSCROLL) && (w->style & WS_HSCROLL);
  for (int bar : {SB_VERT, SB_HORZ}) {
    RECT area = StandardBarOnScreen(w, bar);
    if (Empty(area)) continue;
    if (merge && bar == SB_VERT) {
      area = {area.left, area.top - (caption ? 0 : 1), area.right + 1, area.bottom + (both ? 0 : 1)};
    }
    if (merge && bar == SB_HORZ) area = {area.left - 1, area.top, area.right + (both ? 0 : 1), area.bottom + 1};
    bool enabled = EnabledChain(w) && !(bar == SB_VERT ? w->vDisabled : w->hDisabled);
    ScrollZone pressed = Held().Is(w, bar) ? Tracker().PressedZone() : ScrollZone::None;
    platform::ctl::ScrollGeometry geometry(Offset(area, -frame.left, -frame.top), bar == SB_VERT, ModelOf(w, bar));
    platform::ctl::PaintScrollBar(dc, geometry, enabled, pressed);
  }
  if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
    RECT v = StandardBarOnScreen(w, SB_VERT);
    RECT h = StandardBarOnScreen(w, SB_HORZ);
    RECT corner = Offset(RECT{v.left, h.top, v.right, h.bottom}, -frame.left, -frame.top);
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

void StandardBarInput(Wnd* w, UINT message, int hit, POINT screen) {
  int bar = BarOfHit(hit);
  HeldBar& held = Held();
  if (message == WM_NCLBUTTONDOWN) {
    if (Tracker().Active() || !EnabledChain(w) || (bar == SB_VERT ? w->vDisabled : w->hDisabled)) return;
    held.window = w->handle;
    held.bar = bar;
    if (Tracker().Press(held, screen) && Tracker().Tracks(held)) {
      S().barTrack = w->handle;
      S().barTrackHit = hit;
    }
    return;
  }
  if (!held.Is(w, bar)) return;
  if (message == WM_NCMOUSEMOVE) {
    Tracker().Move(screen);
  } else {
    S().barTrack = nullptr;
    Tracker().Release(screen);
  }
}

void EndStandardBarTrack(Wnd* w) {
  Wnd* held = Find(Held().window);
  if (!held || !Tracker().Tracks(Held()) || !IsDescendant(w, held)) return;
  S().barTrack = nullptr;
  KillTimer(held->handle, REPEAT_TIMER);
  ModelOf(held, Held().bar).EndTrack();
  Tracker().Abandon();
  RedrawBar(held, Held().bar);
}

}  // namespace platform::wm

using namespace platform::wm;

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  Wnd* w = Require(window, bar, info);
  if (!w) return 0;
  if (bar == SB_CTL) {
    return static_cast<int>(SendMessageW(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  }
  ScrollModel& model = ModelOf(w, bar);
  platform::ctl::ApplyScrollInfo(model, *info);
  bool& disabled = bar == SB_VERT ? w->vDisabled : w->hDisabled;
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    bool keep = (info->fMask & SIF_DISABLENOSCROLL) != 0;
    disabled = keep && !model.IsScrollable();
    ShowBar(w, bar, keep || model.IsScrollable());
    if (w->dead) return 0;
  }
  if (redraw) RedrawBar(w, bar);
  return model.Pos();
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  Wnd* w = Require(window, bar, info);
  if (!w) return FALSE;
  if (bar == SB_CTL) return SendMessageW(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
  platform::ctl::ReadScrollInfo(ModelOf(w, bar), *info);
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  int old = GetScrollPos(window, bar);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return old;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
  if (!Require(window, bar, &info)) return FALSE;
  SetScrollInfo(window, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!min || !max || !GetScrollInfo(window, bar, &info)) return FALSE;
  *min = info.nMin;
  *max = info.nMax;
  return TRUE;
}
