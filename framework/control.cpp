/*
 * Turns raw window messages into calls of Control's virtual typed handlers, unpacking coordinates,
 * sizes, keys and characters from wParam and lParam. OnMessage returns 1 with the result set when
 * it handled the message and 0 when it leaves the message to the default. Erase messages and
 * messages with no typed handler go unhandled unless their handler says otherwise. Every default
 * handler does nothing, and the two that decide, OnEraseBackground and OnControlMessage, default
 * to false.
 */
#include "framework/control.h"

#include <cstdint>

namespace {

// The signed macros keep negative coordinates of a captured stylus outside the window.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

BOOL Control::Create(LPCWSTR text, DWORD style, int x, int y, int width, int height, HWND parent, UINT id) {
  // A child window takes its control id in the menu parameter, so the id is widened to pointer
  // size and cast.
  return Window::Create(0, nullptr, text, style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr);
}

UINT Control::ControlId() const { return Handle() ? static_cast<UINT>(GetDlgCtrlID(Handle())) : 0u; }

int Control::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // EndPaint follows even when BeginPaint gave no context.
      if (HDC dc = BeginPaint(Handle(), &ps)) OnPaint(dc, ps.rcPaint);
      EndPaint(Handle(), &ps);
      break;
    }
    case WM_ERASEBKGND:
      // Returning 0 leaves erasing to the default; 1 tells the system the background is done.
      if (!OnEraseBackground(reinterpret_cast<HDC>(wParam))) return 0;
      answer = 1;
      break;
    case WM_SIZE:
      // The width is the low 16 bits and the height the high 16 bits.
      OnSize(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_LBUTTONDOWN:
      OnStylusDown(PointOf(lParam));
      break;
    case WM_MOUSEMOVE:
      OnStylusMove(PointOf(lParam));
      break;
    case WM_LBUTTONUP:
      OnStylusUp(PointOf(lParam));
      break;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      break;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam));
      break;
    case WM_CHAR:
      OnChar(static_cast<WCHAR>(wParam));
      break;
    case WM_SETFOCUS:
      OnSetFocus();
      break;
    case WM_KILLFOCUS:
      OnKillFocus();
      break;
    case WM_CAPTURECHANGED:
      // Also sent when the window takes the capture itself.
      if (reinterpret_cast<HWND>(lParam) != Handle()) OnCaptureLost();
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    default:
      // Returns 0 when the control did not answer, so the message goes unhandled.
      if (!OnControlMessage(message, wParam, lParam, answer)) return 0;
  }
  // The result pointer may be null.
  if (result) *result = answer;
  return 1;
}

void Control::OnPaint(HDC, const RECT&) {}
bool Control::OnEraseBackground(HDC) { return false; }
void Control::OnSize(int, int) {}
void Control::OnStylusDown(POINT) {}
void Control::OnStylusMove(POINT) {}
void Control::OnStylusUp(POINT) {}
void Control::OnKeyDown(UINT) {}
void Control::OnKeyUp(UINT) {}
void Control::OnChar(WCHAR) {}
void Control::OnSetFocus() {}
void Control::OnKillFocus() {}
void Control::OnCaptureLost() {}
void Control::OnDestroy() {}
bool Control::OnControlMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
