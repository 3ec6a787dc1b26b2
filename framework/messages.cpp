#include "framework/messages.h"

#include "core/format_message.h"
#include "core/last_error.h"
#include "core/wstr.h"
#include "resources/strings/string_table.h"

int ShowStringMessage(HWND owner, UINT stringId, LPCWSTR caption, UINT flags) {
  WCHAR text[MESSAGE_CHARS];
  if (LoadStringText(stringId, text, MESSAGE_CHARS) == 0) return 0;
  return MessageBoxW(owner, text, caption, flags);
}

void ShowLastErrorMessage() {
  constexpr DWORD SYSTEM_TEXT = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                FORMAT_MESSAGE_FROM_SYSTEM;
  const DWORD code = GetLastError();
  LPWSTR system = nullptr;
  WCHAR own[MESSAGE_CHARS];
  LPCWSTR text = own;
  if (FormatMessageW(SYSTEM_TEXT, nullptr, code, 0, reinterpret_cast<LPWSTR>(&system), 0, nullptr) != 0) {
    text = system;
  } else if (LoadStringText(code, own, MESSAGE_CHARS) == 0) {
    // A code nobody has words for still tells the person that, and which.
    WcsFormat(own, MESSAGE_CHARS, u"The operation failed (error %u).", static_cast<unsigned>(code));
  }
  MessageBoxW(nullptr, text, u"Error", MB_ICONINFORMATION);
  LocalFree(system);
}
