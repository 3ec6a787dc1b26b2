// SPDX-License-Identifier: GPL-3.0-or-later
// DefWindowProcW: what a window does with the messages its procedure leaves.
#include <algorithm>

#include "platform/scrollbar.h"
#include "platform/wm/state.h"

namespace platform::wm {
namespace {

HBRUSH ClassBrush(const Wnd* w) {
  HBRUSH brush = w->cls->info.hbrBackground;
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  // The device lets a class name a system colour as its index + 1.
  if (value > 0 && value <= COLOR_STATICTEXT + 1) return GetSysColorBrush(static_cast<int>(value) - 1);
  return brush;
}

void FillEdge(HDC dc, int left, int top, int right, int bottom, int color) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(color));
}

// One-pixel frame just inside r, top and left in one colour, bottom and right in another.
void Frame(HDC dc, const RECT& r, int topLeft, int bottomRight) {
  FillEdge(dc, r.left, r.top, r.right, r.top + 1, topLeft);
  FillEdge(dc, r.left, r.top, r.left + 1, r.bottom, topLeft);
  FillEdge(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
  FillEdge(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

// Paints the frame from the outside in, shrinking r after each layer so the next one sits inside
// it: the border line, the caption bar, two sunken client-edge rings and a static edge, then the
// standard scroll bars. r is relative to the frame's top-left corner, where the window DC's origin
// sits. Example: a 100x50 window with a border and a 20-pixel caption leaves r = {1, 21, 99, 49}
// for the client edges.
void DrawFrame(Wnd* w) {
  HDC dc = GetWindowDC(w->handle);
  if (!dc) return;
  RECT outer = FrameOnScreen(w);
  RECT r = Offset(outer, -outer.left, -outer.top);
  if (w->style & (WS_BORDER | WS_DLGFRAME)) {
    Frame(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  // Both WS_CAPTION bits must be set, so WS_BORDER or WS_DLGFRAME alone gets only the border line
  // above.
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    // A captioned child counts as active whenever its top-level window is the active one.
    bool active = TopLevelOf(w)->handle == GetActiveWindow();
    RECT caption{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYCAPTION)};
    FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // The title is inset 4 pixels from the left and 2 from the right. It is centred vertically in
    // the caption and cut to a single line, with & shown as it is.
    RECT text{caption.left + 4, caption.top, caption.right - 2, caption.bottom};
    DrawTextW(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    r.top = caption.bottom;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    Frame(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Frame(dc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  // This edge does not shrink r, because nothing after it uses r.
  if (w->exStyle & WS_EX_STATICEDGE) Frame(dc, r, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
  PaintStandardBars(w, dc);
  ReleaseDC(w->handle, dc);
}

// Sets the control's text and background colours on its DC. It hands back the background brush as
// the result, which the control then paints its background with.
LRESULT ControlColors(HDC dc, int back, int text) {
  SetTextColor(dc, GetSysColor(text));
  SetBkColor(dc, GetSysColor(back));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

}  // namespace
}  // namespace platform::wm

using namespace platform::wm;

// Handles without a window, and messages not listed here, all answer 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Wnd* w = Find(window);
  if (!w) return 0;
  switch (message) {
    // TRUE lets window creation go on.
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing drawn, this pairing must stay: it clears the update region, and while
      // that region stays non-empty the queue keeps producing WM_PAINT for the window.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_NCPAINT: DrawFrame(w); return 0;
    case WM_ERASEBKGND: {
      HBRUSH brush = ClassBrush(w);
      // Without a class brush the background is left undrawn, and the 0 reports that nothing was
      // erased.
      if (!brush) return 0;
      RECT client = ClientLocal(w);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SETTEXT: {
      auto text = reinterpret_cast<LPCWSTR>(lParam);
      // A null text clears the title rather than failing.
      w->text = text ? std::u16string(text) : std::u16string();
      if (IsTopLevel(w)) {
        Publish(w);
        TellShell();
      }
      RECT caption = CaptionOnScreen(w);
      // Only a non-empty caption on a window shown all the way up is marked for repainting, so the
      // new title gets drawn.
      if (!Empty(caption) && VisibleChain(w)) MarkFrom(w, caption, false, false);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto out = reinterpret_cast<LPWSTR>(lParam);
      if (!out || wParam == 0) return 0;
      // One character of the buffer is kept for the terminator. Example: text "Hello" with wParam
      // 4 copies "Hel" and returns 3. A wParam of 0 returns early and writes nothing.
      size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
      std::copy_n(w->text.data(), n, out);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_ACTIVATE:
      // Activation by any means gives the focus to the window itself, not to one of its children.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(window);
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
      // Only hits on the standard scroll bars are acted on; caption and border hits are dropped
      // here.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        StandardBarInput(w, message, static_cast<int>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      return 0;
    case WM_CANCELMODE:
      // The capture is left alone when another window holds it.
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_HELP:
      // Help asked of a control is the business of the window it sits in.
      if ((w->style & WS_CHILD) && w->parent) return SendMessageW(w->parent->handle, WM_HELP, wParam, lParam);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
      // Labels, buttons, dialogs and message boxes get the static colours; edits and list boxes
      // get the window colours.
      return ControlColors(reinterpret_cast<HDC>(wParam), COLOR_STATIC, COLOR_STATICTEXT);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return ControlColors(reinterpret_cast<HDC>(wParam), COLOR_WINDOW, COLOR_WINDOWTEXT);
    case WM_CTLCOLORSCROLLBAR:
      return ControlColors(reinterpret_cast<HDC>(wParam), COLOR_SCROLLBAR, COLOR_WINDOWTEXT);
  }
  return 0;
}
