/*
 * Implements both FormatMessageW forms and LocalFree around one output class that stores what fits
 * and counts the rest. The string form walks the message text once. It copies plain characters and
 * expands escapes, and for each numbered insert it parses an optional !conversion! and hands it,
 * with its argument, to FormatInsert, which builds a printf format and renders through WcsFormat.
 * The system form looks up the error text and either copies it into the caller's buffer through
 * the same output class or into a calloc'd buffer that LocalFree releases. Every failure sets the
 * last-error code and returns 0.
 */
#include "core/format_message.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/last_error.h"
#include "core/wstr.h"

namespace {

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

// Keeps what fits in the caller's buffer and counts everything, so that a cut
// is known without ever writing past it.
class MessageOutput {
 public:
  // size is in WCHAR units and includes the terminator. Callers pass a null buffer as size 0, so
  // nothing is ever written to it.
  MessageOutput(LPWSTR buffer, DWORD size) : buffer_(buffer), size_(size) {}

  void Put(WCHAR c) {
    // A unit is stored only while a slot remains for the terminator, but length_ keeps counting so
    // that Finish can tell a cut happened. With size 4, "abc" is stored whole, while for "abcd"
    // three units are stored and four are counted.
    if (length_ + 1 < size_) buffer_[length_] = c;
    ++length_;
  }
  void Put(std::u16string_view text) {
    for (WCHAR c : text) Put(c);
  }
  // Room left before the terminator, so that an insert need not be
  // formatted further than can be kept.
  size_t Room() const { return length_ + 1 < size_ ? size_ - 1 - length_ : 0; }

  // There are three outcomes. Size 0 stores nothing and fails. A count below size fits with its
  // terminator, and the count is returned. Otherwise the first size - 1 units are kept, the
  // terminator is written into the last slot, and the call fails with ERROR_INSUFFICIENT_BUFFER.
  DWORD Finish() {
    if (size_ == 0) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    if (length_ < size_) {
      buffer_[length_] = 0;
      return static_cast<DWORD>(length_);
    }
    size_t end = size_ - 1;
    // Ending after a high surrogate would leave half a pair, so the end steps back one unit. With
    // size 3 and "a" followed by a pair, the kept "a" plus the high half becomes just "a".
    if (end > 0 && IsHighSurrogate(buffer_[end - 1])) --end;
    buffer_[end] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }

  // Empties the buffer so that after a bad message the caller never sees a partial result.
  DWORD Fail() {
    if (size_ > 0) buffer_[0] = 0;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }

 private:
  LPWSTR buffer_;
  size_t size_;
  size_t length_ = 0;
};

// Formats one insert with its printf conversion: directive is what stood
// between the exclamation marks. False for a conversion not known here.
bool FormatInsert(std::u16string_view directive, DWORD_PTR argument, size_t room, std::u16string* out) {
  // Rebuilds a printf format from the directive in a fixed order: flags, width, precision, size
  // prefixes, then exactly one conversion character. Anything else, such as * for a width, is left
  // over before the last character and fails the check below.
  std::u16string format = u"%";
  size_t i = 0;
  while (i < directive.size() && (directive[i] == u'-' || directive[i] == u'+' || directive[i] == u' ' ||
                                  directive[i] == u'#' || directive[i] == u'0')) {
    format += directive[i++];
  }
  while (i < directive.size() && IsDigit(directive[i])) format += directive[i++];
  if (i < directive.size() && directive[i] == u'.') {
    format += directive[i++];
    while (i < directive.size() && IsDigit(directive[i])) format += directive[i++];
  }
  // Every argument is one 32-bit value or a pointer, so the size prefixes
  // change nothing; a narrow text (h with s or c) does not exist here.
  bool narrow = false;
  while (i < directive.size() && (directive[i] == u'h' || directive[i] == u'l' || directive[i] == u'w')) {
    // Only the last prefix counts, and h marks narrow text, which is then refused for c and s.
    narrow = directive[i++] == u'h';
  }
  // The conversion must be the directive's final character; an empty directive or extra trailing
  // characters fail here.
  if (i + 1 != directive.size()) return false;
  const WCHAR conv = directive[i];
  format += conv;

  // The numeric conversions see only the low 32 bits of the pointer-sized argument.
  const auto low = static_cast<std::uint32_t>(argument);
  int length = 0;
  // Asks WcsFormat for the full length with a null buffer, then formats into at most room + 1
  // characters plus a terminator. A wide insert therefore is not rendered far beyond what can be
  // kept. The one character past room still pushes the output's count over its size, so Finish
  // sees the cut. The result is then trimmed at its terminator.
  auto render = [&](auto value) {
    length = WcsFormat(nullptr, 0, format.c_str(), value);
    const size_t keep = static_cast<size_t>(length) < room + 1 ? static_cast<size_t>(length) : room + 1;
    out->assign(keep + 1, 0);
    WcsFormat(out->data(), out->size(), format.c_str(), value);
    out->resize(WcsLen(out->c_str()));
  };
  switch (conv) {
    case u'd':
    case u'i':
      render(static_cast<int>(static_cast<std::int32_t>(low)));
      return true;
    case u'u':
    case u'x':
    case u'X':
    case u'o':
      render(static_cast<unsigned>(low));
      return true;
    case u'c':
      if (narrow) return false;
      // Keeps only the low 16 bits, one UTF-16 unit.
      render(static_cast<int>(low & 0xFFFF));
      return true;
    case u's':
      if (narrow) return false;
      // The whole pointer-sized argument is the text's address, not just its low 32 bits.
      render(reinterpret_cast<LPCWSTR>(argument));
      return true;
    default:
      return false;
  }
}

}  // namespace

DWORD FormatMessageW(DWORD flags, LPCWSTR source, LPWSTR buffer, DWORD size, const DWORD_PTR* arguments,
                     DWORD argumentCount) {
  // A null buffer is treated as size 0, so MessageOutput never writes to it.
  MessageOutput out(buffer, buffer ? size : 0);
  if (!(flags & FORMAT_MESSAGE_FROM_STRING) || !source) return out.Fail();
  const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  std::u16string inserted;
  for (LPCWSTR p = source; *p; ++p) {
    if (*p != u'%') {
      out.Put(*p);
      continue;
    }
    // escape keeps the position of the percent sign, so an ignored insert can be copied as
    // written.
    const LPCWSTR escape = p++;
    if (*p == 0) break;  // a lone percent sign at the end shows nothing
    // %0 stops reading, but what was produced so far is still finished with its terminator.
    if (*p == u'0') break;
    if (!IsDigit(*p)) {
      if (*p == u'n') {
        out.Put(u"\r\n");
      } else if (*p == u'r') {
        out.Put(u'\r');
      } else if (*p == u't') {
        out.Put(u'\t');
      } else {
        out.Put(*p);  // %% and any other character stand for themselves
      }
      continue;
    }
    // Up to two digits make the insert number. In "%10!d!" the 0 belongs to the number, giving
    // insert 10; in "%1!d!0" the 0 follows the closing mark and is plain text.
    DWORD number = static_cast<DWORD>(*p - u'0');
    if (IsDigit(p[1])) number = number * 10 + static_cast<DWORD>(*++p - u'0');
    std::u16string_view directive = u"s";
    // Without a !...! directive the insert is formatted as a wide text. A directive without its
    // closing mark fails the whole call.
    if (p[1] == u'!') {
      const LPCWSTR first = p + 2;
      LPCWSTR last = first;
      while (*last && *last != u'!') ++last;
      if (*last != u'!') return out.Fail();
      directive = std::u16string_view(first, static_cast<size_t>(last - first));
      p = last;
    }
    if (ignoreInserts) {
      // Copies from the percent sign through the insert's last character, directive included.
      out.Put(std::u16string_view(escape, static_cast<size_t>(p - escape + 1)));
      continue;
    }
    // Insert numbers count from 1. Number 0 never gets here, because a 0 right after the percent
    // sign ends the loop.
    if (!arguments || number > argumentCount) return out.Fail();
    // Room() limits how much of the insert is rendered.
    if (!FormatInsert(directive, arguments[number - 1], out.Room(), &inserted)) return out.Fail();
    out.Put(inserted);
  }
  return out.Finish();
}

// The source, language and argument parameters are unnamed and never read.
DWORD FormatMessageW(DWORD flags, const void*, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                     const DWORD_PTR*) {
  const bool allocate = flags & FORMAT_MESSAGE_ALLOCATE_BUFFER;
  auto* allocated = reinterpret_cast<LPWSTR*>(buffer);
  // With allocation, the caller's pointer is cleared first, so every failure below leaves it null.
  if (allocate && allocated) *allocated = nullptr;
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (allocate && !allocated)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  LPCWSTR text = platform::SystemErrorText(messageId);
  if (!text) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  const size_t length = WcsLen(text);
  if (!allocate) {
    MessageOutput out(buffer, buffer ? size : 0);
    out.Put(std::u16string_view(text, length));
    return out.Finish();
  }
  // The allocation holds at least size units and always room for the terminator, which calloc's
  // zeroes supply.
  const size_t units = std::max<size_t>(length + 1, size);
  auto* copy = static_cast<LPWSTR>(std::calloc(units, sizeof(WCHAR)));
  if (!copy) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  std::copy_n(text, length, copy);
  *allocated = copy;
  // The allocated form never cuts, so the full length is returned.
  return static_cast<DWORD>(length);
}

// free matches the calloc in the system form, and free accepts null.
HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}
