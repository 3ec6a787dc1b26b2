#include "framework/error_message.h"

#include "core/wstr.h"
#include "resources/strings/string_table.h"

int ShowErrorMessage(HWND owner, DWORD code, LPCWSTR caption, UINT flags) {
  if (LPCWSTR text = ErrorCodeText(code)) return MessageBoxW(owner, text, caption, flags);
  // The device shows nothing for a code without a text, and the user would
  // take the failure for no failure at all.
  WCHAR text[80];
  WcsFormat(text, std::size(text), u"The action could not be completed (error %u).", static_cast<unsigned>(code));
  return MessageBoxW(owner, text, caption, flags);
}

int ShowErrorWarning(HWND owner, DWORD code) {
  return ShowErrorMessage(owner, code, u"Warning", MB_ICONEXCLAMATION);
}
