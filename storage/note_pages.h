// SPDX-License-Identifier: GPL-3.0-or-later
// Note texts as fixed-size pages, the form in which NotePages.dat holds them.
//
// A text of n UTF-16 units takes n / 34 + 1 pages with the day's key; full
// pages hold 34 units and no terminator, the last holds the rest padded with
// zeros (so a 34-unit text has a second, all-zero page). A day's pages are
// consecutive and in text order; days follow in the order of their last edit.
#pragma once

#include <cstdint>

#include "foundation/record_table.h"
#include "core/types.h"
#include "storage/data_file.h"

inline constexpr int NOTE_PAGE_CHARS = 34;

struct NotePage {
  DateKey key;
  WCHAR text[NOTE_PAGE_CHARS];
};
static_assert(sizeof(NotePage) == 72, "a page is one 72-byte record of NotePages.dat");

class NotePageArray : public GrowArray<NotePage> {
 public:
  NotePageArray() : GrowArray<NotePage>(10) {}

  // Data-file reading and writing (see data_file.h for the rules and codes).
  bool Load(LPCWSTR path, const DiaryKey& key, DataFileStamp* stamp = nullptr);
  bool Save(LPCWSTR path, const DiaryKey& key, std::uint64_t generation = 1);

  // Index of the first page of day key, or -1.
  std::int32_t FirstPage(DateKey key) const;
  // Pages from index on that carry the same key as the page at index.
  std::int32_t RunLength(std::int32_t index) const;

  std::int32_t modified = 0;  // 1: contents differ from the file
};
