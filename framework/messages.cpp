/*
 * Shows the program's message boxes with MessageBoxW. It covers a string-table text loaded into a
 * fixed buffer, and the system's text for the last error with ShowErrorMessage behind it. It also
 * shows any pending notice about the settings file. Its help opener explains, when the opener
 * cannot start, why it failed and where the page lies.
 */
#include "framework/messages.h"

#include "core/format_message.h"
#include "core/last_error.h"
#include "core/registry.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "platform/process.h"
#include "framework/error_message.h"
#include "resources/strings/string_table.h"

int ShowStringMessage(HWND owner, UINT stringId, LPCWSTR caption, UINT flags) {
  WCHAR text[MESSAGE_CHARS];
  // A text of length 0 means the table has none; 0 is then returned in place of a button answer.
  if (LoadStringText(stringId, text, MESSAGE_CHARS) == 0) return 0;
  return MessageBoxW(owner, text, caption, flags);
}

void ShowLastErrorMessage() {
  constexpr DWORD SYSTEM_TEXT = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                FORMAT_MESSAGE_FROM_SYSTEM;
  // Read first, before any later call can set the last error again.
  const DWORD code = GetLastError();
  LPWSTR text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a pointer to its own buffer through &text,
  // so the buffer must be released with LocalFree.
  if (FormatMessageW(SYSTEM_TEXT, nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr) == 0) {
    // The program's own codes have their texts in the string table, and any
    // other code still tells the person that something failed.
    ShowErrorMessage(nullptr, code, platform::Tr(u"Error"), MB_ICONINFORMATION);
    return;
  }
  MessageBoxW(nullptr, text, platform::Tr(u"Error"), MB_ICONINFORMATION);
  LocalFree(text);
}

void ShowRegistryNotice(HWND owner) {
  const std::string notice = platform::TakeRegistryNotice();
  if (notice.empty()) return;
  MessageBoxW(owner, platform::ToUtf16(notice).c_str(), platform::Tr(u"Warning"), MB_OK | MB_ICONEXCLAMATION);
}

bool OpenHelp(HWND owner, LPCWSTR page) {
  if (CreateProcessW(u"PegHelp.exe", page)) return true;
  // Kept before HelpPagePath and Tr run, since these could set the last error again.
  const DWORD why = GetLastError();
  const std::string path = platform::HelpPagePath();
  std::u16string text;
  if (path.empty()) {
    text = platform::Tr(u"The help page is not installed.");
  } else {
    // The reason goes into the sentence, the path on a line of its own.
    const std::u16string sentence =
        platform::Tr(u"The help page cannot be shown: no program to open it was found (%s). Open it in a web browser:");
    const size_t at = sentence.find(u"%s");
    // Given "... found (%s). Open ...", the text is the part before %s, the error's words, and the
    // part after. A translation without %s yields npos, which keeps the whole sentence and adds no
    // tail.
    text = sentence.substr(0, at) + (ErrorCodeText(why) ? ErrorCodeText(why) : platform::Tr(u"error")) +
           (at == std::u16string::npos ? u"" : sentence.substr(at + 2)) + u"\n" + platform::ToUtf16(path);
  }
  MessageBoxW(owner, text.c_str(), platform::Tr(u"Help"), MB_OK | MB_ICONINFORMATION);
  return false;
}
