/*
 * Accepts InitCommonControlsEx only for the up-down and date classes and hands the flags to the
 * control registration; also fills in a notification header and sends it to a control's parent.
 */
#include "platform/common_controls.h"

#include "core/last_error.h"
#include "platform/ctl/control.h"

namespace {

constexpr DWORD KNOWN_CLASSES = ICC_UPDOWN_CLASS | ICC_DATE_CLASSES;

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // Fails on a null record, a wrong dwSize or any ICC_ bit outside KNOWN_CLASSES.
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX) || (init->dwICC & ~KNOWN_CLASSES)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return platform::ctl::RegisterCommonControlClasses(init->dwICC);
}

namespace platform {

LRESULT NotifyParent(HWND control, UINT code, NMHDR* record) {
  record->hwndFrom = control;
  record->idFrom = static_cast<UINT>(GetDlgCtrlID(control));
  record->code = code;
  // Only a child window has a parent to tell; for any other window nothing is sent and the answer
  // is 0.
  HWND parent = (GetWindowLongW(control, GWL_STYLE) & WS_CHILD) ? GetParent(control) : nullptr;
  return parent ? SendMessageW(parent, WM_NOTIFY, record->idFrom, reinterpret_cast<LPARAM>(record)) : 0;
}

}  // namespace platform
