// SPDX-License-Identifier: GPL-3.0-or-later
// The common controls: their set-up call and the WM_NOTIFY record that they
// report through.
//
// As on the device, the classes of the common controls ("SysDateTimePick32",
// "msctls_updown32") exist only once InitCommonControlsEx has asked for them;
// asking again changes nothing.
#pragma once

#include "platform/window.h"

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
  DWORD dwICC;   // ICC_* classes wanted
};

inline constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;  // "msctls_updown32"
inline constexpr DWORD ICC_DATE_CLASSES = 0x00000100;  // "SysDateTimePick32"

// FALSE (ERROR_INVALID_PARAMETER) for a null record, a wrong size or a class
// that is not here.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// The head of every WM_NOTIFY record; wParam of the message is the id again.
// idFrom is 32 bits wide, as on the device, so that any record laid out
// handle, id, code travels as one.
struct NMHDR {
  HWND hwndFrom;
  UINT idFrom;
  UINT code;  // the control kind's own, negative numbers as UINT
};

namespace platform {

// Fills the head of `record` (the control, its id, `code`) and sends
// WM_NOTIFY to the control's parent: the parent's answer, 0 without one.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* record);

// The record of a WM_NOTIFY, as the type its code says it is.
template <class Record>
const Record* NotifyRecord(LPARAM lParam) {
  return reinterpret_cast<const Record*>(lParam);
}

}  // namespace platform
