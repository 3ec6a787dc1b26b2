/*
 * Binds one Control object to each control window and routes the window's messages to it.
 * ControlWindowProc makes the object on WM_NCCREATE and keeps it in the window's first extra slot;
 * RunControl counts nested calls so the object outlives WM_NCDESTROY until the last of its
 * handlers returns. Dispatch offers each message to OnMessage first, then turns the rest into
 * typed virtual handlers whose defaults do nothing. Helpers give derived controls painting with
 * the parent's colours, notifications to the parent and the window's state.
 */
#include "platform/ctl/control.h"

#include "platform/dc_scope.h"

namespace platform::ctl {
namespace {

constexpr int OBJECT_SLOT = 0;  // first extra slot of every control class

// Null before WM_NCCREATE has bound an object and after WM_NCDESTROY has cleared the slot.
Control* Bound(HWND window) { return reinterpret_cast<Control*>(GetWindowLongW(window, OBJECT_SLOT)); }

}  // namespace

LRESULT RunControl(Control* control, UINT message, WPARAM wParam, LPARAM lParam) {
  ++control->running_;
  LRESULT result = control->Dispatch(message, wParam, lParam);
  // A parent that destroys the control during a notification sends WM_NCDESTROY while an outer
  // handler still runs: running_ goes 1 to 2, the inner call drops it to 1 with gone_ set, and
  // only the outer return to 0 deletes the object.
  if (--control->running_ == 0 && control->gone_) delete control;
  return result;
}

LRESULT ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Control* (*make)(HWND)) {
  Control* control = Bound(window);
  // An object is made only when none is bound yet, so a repeated WM_NCCREATE keeps the existing
  // one.
  if (message == WM_NCCREATE && !control) {
    control = make(window);
    SetWindowLongW(window, OBJECT_SLOT, reinterpret_cast<LONG_PTR>(control));
  }
  // Messages before WM_NCCREATE or after the slot was cleared get the default handling.
  if (!control) return DefWindowProcW(window, message, wParam, lParam);
  // WM_NCDESTROY itself still reaches the object; clearing the slot first keeps any later message
  // from finding it.
  if (message == WM_NCDESTROY) {
    // Nothing reaches the object after this; it goes once its handlers on the stack have returned.
    SetWindowLongW(window, OBJECT_SLOT, 0);
    control->gone_ = true;
  }
  return RunControl(control, message, wParam, lParam);
}

LRESULT Control::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // A message answered in OnMessage never reaches the typed handlers or the default handling
  // below.
  if (std::optional<LRESULT> handled = OnMessage(message, wParam, lParam)) return *handled;
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE:
      // -1 from WM_CREATE makes the creation fail.
      return OnCreate(*reinterpret_cast<const CREATESTRUCTW*>(lParam)) ? 0 : -1;
    case WM_PAINT:
      PaintNow();
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      OnFontChanged();
      // Repaints only when the low word of lParam asks for it.
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Redraw();
      OnFocusChanged(message == WM_SETFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw();
      OnEnabledChanged(wParam != 0);
      return 0;
    case WM_SIZE:
      OnSize(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(point);
      return 0;
    case WM_MOUSEMOVE:
      // Moves with the button up are dropped, so OnStylusMove sees only drags.
      if (wParam & MK_LBUTTON) OnStylusMove(point);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(point);
      return 0;
    case WM_CAPTURECHANGED:
      // Capture passing to the control's own window is not a loss.
      if (reinterpret_cast<HWND>(lParam) != window_) OnCaptureLost();
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(static_cast<WCHAR>(wParam));
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode();
    case WM_SETTEXT: {
      // The default stores the text first, so OnTextChanged reads the new text; its answer is
      // returned unchanged.
      LRESULT stored = DefWindowProcW(window_, message, wParam, lParam);
      Redraw();
      OnTextChanged();
      return stored;
    }
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Control::PaintNow() {
  PAINTSTRUCT ps;
  // BeginPaint can fail; EndPaint runs either way, and the text state and font are put back as
  // their scopes end before it.
  if (HDC dc = BeginPaint(window_, &ps)) {
    TextState text(dc);
    SelectIn font(dc, Font());
    RECT client{};
    GetClientRect(window_, &client);
    Paint(dc, client);
  }
  EndPaint(window_, &ps);
}

std::optional<LRESULT> Control::OnMessage(UINT, WPARAM, LPARAM) { return std::nullopt; }
bool Control::OnCreate(const CREATESTRUCTW&) { return true; }
// With no override the control is just the parent's background.
void Control::Paint(HDC dc, const RECT& client) { FillRect(dc, &client, ParentColors(dc)); }
void Control::OnStylusDown(POINT) {}
void Control::OnStylusMove(POINT) {}
void Control::OnStylusUp(POINT) {}
void Control::OnCaptureLost() {}
void Control::OnKeyDown(UINT) {}
void Control::OnKeyUp(UINT) {}
void Control::OnChar(WCHAR) {}
void Control::OnFocusChanged(bool) {}
void Control::OnEnabledChanged(bool) {}
void Control::OnSize(int, int) {}
void Control::OnFontChanged() {}
void Control::OnTimer(UINT_PTR) {}
void Control::OnTextChanged() {}
UINT Control::DialogCode() const { return 0; }
UINT Control::ColorMessage() const { return WM_CTLCOLORSTATIC; }

void Control::Redraw() { InvalidateRect(window_, nullptr, FALSE); }
// False once WM_NCDESTROY arrived or the handle no longer names a window.
bool Control::Alive() const { return !gone_ && IsWindow(window_); }
bool Control::HasFocus() const { return GetFocus() == window_; }
bool Control::Enabled() const { return IsWindowEnabled(window_); }
DWORD Control::Style() const { return static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)); }
HWND Control::Parent() const { return GetParent(window_); }
int Control::Id() const { return GetDlgCtrlID(window_); }

std::u16string Control::WindowText() const {
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window_)), u'\0');
  // The count passed includes room for the terminating null.
  if (!text.empty()) GetWindowTextW(window_, text.data(), static_cast<int>(text.size()) + 1);
  return text;
}

HFONT Control::Font() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

HBRUSH Control::ParentColors(HDC dc) const {
  HWND parent = Parent();
  UINT message = ColorMessage();
  LRESULT brush = parent ? SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc),
                                        reinterpret_cast<LPARAM>(window_))
                         : 0;
  // No parent, or a parent answering 0, falls back to the default brush and colours for the
  // message.
  if (!brush) brush = DefWindowProcW(window_, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_));
  return reinterpret_cast<HBRUSH>(brush);
}

LRESULT Control::NotifyParent(WORD code) {
  return SendToParent(WM_COMMAND, MAKEWPARAM(Id(), code), reinterpret_cast<LPARAM>(window_));
}

LRESULT Control::SendToParent(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = Parent();
  return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
}

}  // namespace platform::ctl
