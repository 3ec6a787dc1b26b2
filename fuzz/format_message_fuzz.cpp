// SPDX-License-Identifier: GPL-3.0-or-later
// The message formatter. Whatever the message text and the buffer size, it
// fails only with its two codes, never writes past the buffer (which is
// exactly as long as the size says), always terminates it, and a cut result
// is the beginning of the whole one.
#include <cstdint>
#include <memory>
#include <string>

#include "core/format_message.h"
#include "core/last_error.h"
#include "core/wstr.h"
#include "fuzz/fuzz_support.h"

namespace {

// Every argument is a text, so that any conversion may read any argument:
// numbers show a pointer's low bits, which is harmless.
const char16_t* const kTexts[] = {u"Ann", u"", u"%1!s! stays as written", u"\U0001F319 moon"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const DWORD capacity = data[0] | (data[1] & 1u) << 8;  // 0 .. 511 units
  const DWORD flags = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                      (data[1] & 2 ? FORMAT_MESSAGE_IGNORE_INSERTS : 0);
  std::u16string source;
  for (size_t i = 2; i + 1 < size; i += 2) source += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  DWORD_PTR arguments[4];
  for (int i = 0; i < 4; ++i) arguments[i] = reinterpret_cast<DWORD_PTR>(kTexts[i]);

  // The whole result first, in a buffer nothing can fill.
  const DWORD wholeSize = 1 << 16;
  std::unique_ptr<WCHAR[]> whole(new WCHAR[wholeSize]);
  SetLastError(0);
  const DWORD wholeLength = FormatMessageW(flags, source.c_str(), whole.get(), wholeSize, arguments, 4);
  const DWORD wholeCode = GetLastError();
  if (wholeLength == 0 && wholeCode != ERROR_SUCCESS) {
    fuzz::Check(wholeCode == ERROR_INVALID_PARAMETER || wholeCode == ERROR_INSUFFICIENT_BUFFER,
                "a failure is a bad insert or no room");
  }
  fuzz::Check(WcsLen(whole.get()) == wholeLength || wholeLength == 0, "the result's length is returned");

  std::unique_ptr<WCHAR[]> buffer(capacity ? new WCHAR[capacity] : nullptr);
  SetLastError(0);
  const DWORD length = FormatMessageW(flags, source.c_str(), buffer.get(), capacity, arguments, 4);
  const DWORD code = GetLastError();
  if (capacity == 0) {
    fuzz::Check(length == 0 && code != ERROR_SUCCESS, "no room fails");
    return 0;
  }
  fuzz::Check(WcsLen(buffer.get()) < capacity, "the buffer is terminated within its size");
  if (wholeCode == ERROR_INVALID_PARAMETER) {
    fuzz::Check(length == 0 && code == ERROR_INVALID_PARAMETER && buffer[0] == 0, "a bad insert empties the buffer");
  } else if (wholeCode == ERROR_SUCCESS && wholeLength < capacity) {
    fuzz::Check(length == wholeLength && std::u16string(buffer.get()) == std::u16string(whole.get()),
                "a result that fits is the whole result");
  } else {
    fuzz::Check(length == 0 && code == ERROR_INSUFFICIENT_BUFFER, "a result that does not fit fails");
    fuzz::Check(std::u16string(whole.get()).rfind(buffer.get(), 0) == 0, "a cut result is the beginning of the whole");
  }
  return 0;
}
