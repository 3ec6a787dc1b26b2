/*
 * Turns a last-error code into its text, shows it in a message box and returns the box's answer;
 * the warning form fixes the caption and the icon.
 */
#include "framework/error_message.h"

#include "core/last_error.h"
#include "core/translation.h"
#include "resources/strings/string_table.h"

int ShowErrorMessage(HWND owner, DWORD code, LPCWSTR caption, UINT flags) {
  const std::u16string text = FailureMessage(code);
  platform::ClearFailureDetail();  // told once; a later failure names its own file
  return MessageBoxW(owner, text.c_str(), caption, flags);
}

int ShowErrorWarning(HWND owner, DWORD code) {
  return ShowErrorMessage(owner, code, platform::Tr(u"Warning"), MB_ICONEXCLAMATION);
}
