// SPDX-License-Identifier: GPL-3.0-or-later
// TextBuffer: a text of bounded length that shows when it overflowed.
//
// Texts are appended until the capacity is reached; a text that did not fit
// ends in "..." right before its terminator, and later appends add nothing.
// The prediction composes its status text in one.
#pragma once

#include <cstdint>
#include <memory>

#include "core/types.h"

class TextBuffer {
 public:
  // capacity counts the terminator. With capacity 0 (or when memory runs
  // out) there is no text and every append is ignored.
  explicit TextBuffer(std::int32_t capacity);
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // Appends what fits. When the text did not fit entirely, the last units
  // before the terminator become full stops: three of them, or as many as
  // the capacity has room for before the terminator.
  void Append(LPCWSTR text);

  // Appends string-table text id formatted with the arguments (printf
  // style, at most 511 units), or "Resource message 0x%08X\n" with the id
  // when the table has no such text.
  void AppendResource(UINT id, ...);

  // Copies the text into dest of size units, terminated. A text that does
  // not fit is cut and ends in full stops as in Append. size 0 writes nothing.
  void CopyTo(LPWSTR dest, std::int32_t size) const;

  bool IsEmpty() const { return !text_ || text_[0] == 0; }
  // Never null: an empty text when there is none.
  LPCWSTR Text() const { return text_ ? text_.get() : u""; }
  std::int32_t Length() const;
  std::int32_t Capacity() const { return capacity_; }

 private:
  std::unique_ptr<WCHAR[]> text_;
  std::int32_t capacity_ = 0;
};
