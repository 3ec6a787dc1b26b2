#include "resources/strings/text_buffer.h"

#include <cstdarg>
#include <new>

#include "core/wstr.h"
#include "resources/strings/string_table.h"

namespace {

constexpr int kResourceTextSize = 512;

// Marks a cut text with full stops on the three units before its terminator
// at end. A buffer of fewer than four units has room for fewer of them, and
// they must never land before its start.
void MarkCut(LPWSTR text, std::int32_t end) {
  for (std::int32_t i = end - 3 < 0 ? 0 : end - 3; i < end; ++i) text[i] = u'.';
}

}  // namespace

TextBuffer::TextBuffer(std::int32_t capacity) {
  if (capacity <= 0) return;
  text_.reset(new (std::nothrow) WCHAR[static_cast<size_t>(capacity)]);
  if (!text_) return;
  text_[0] = 0;
  capacity_ = capacity;
}

std::int32_t TextBuffer::Length() const { return static_cast<std::int32_t>(WcsLen(text_.get())); }

void TextBuffer::Append(LPCWSTR text) {
  if (!text_ || !text) return;
  const std::int32_t used = Length();
  const auto length = static_cast<std::int32_t>(WcsLen(text));
  const std::int32_t room = capacity_ - used - 1;
  const std::int32_t copied = length < room ? length : room;
  for (std::int32_t i = 0; i < copied; ++i) text_[used + i] = text[i];
  if (copied > 0) text_[used + copied] = 0;
  if (used + length >= capacity_) MarkCut(text_.get(), capacity_ - 1);
}

void TextBuffer::AppendResource(UINT id, ...) {
  WCHAR format[kResourceTextSize];
  WCHAR formatted[kResourceTextSize];
  if (StringTableText(id)) {
    LoadStringText(id, format, kResourceTextSize);
    va_list args;
    va_start(args, id);
    WcsFormatV(formatted, kResourceTextSize, format, args);
    va_end(args);
  } else {
    WcsFormat(formatted, kResourceTextSize, u"Resource message 0x%08X\n", id);
  }
  Append(formatted);
}

void TextBuffer::CopyTo(LPWSTR dest, std::int32_t size) const {
  if (!dest || size <= 0) return;
  if (IsEmpty()) {
    dest[0] = 0;
    return;
  }
  WcsNCopy(dest, text_.get(), static_cast<size_t>(size));
  dest[size - 1] = 0;
  if (size <= Length()) MarkCut(dest, size - 1);
}
