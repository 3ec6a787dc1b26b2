/*
 * Moves note pages between the notes data file and the page array, and finds one day's pages in
 * it. Load decodes each record as a little-endian key followed by 34 little-endian UTF-16 units,
 * and Save encodes them back the same way. FirstPage and RunLength work as a pair: the first page
 * with a key, then how many pages follow it with that key. Load clears the modified flag, and Save
 * writes only while it is set and clears it only after a successful write.
 */
#include "storage/note_pages.h"

#include <memory>
#include <new>

#include "core/last_error.h"
#include "resources/strings/string_table.h"
#include "storage/data_file.h"

// Keeps the record size given to the reader equal to the struct's size, so one record is one page.
static_assert(NOTE_PAGE_RECORD_SIZE == sizeof(NotePage));

// A linear scan that returns the first match, so a later, separate run of the same key is never
// found.
std::int32_t NotePageArray::FirstPage(DateKey key) const {
  for (std::int32_t i = 0; i < count; ++i) {
    if (data[i].key == key) return i;
  }
  return -1;
}

std::int32_t NotePageArray::RunLength(std::int32_t index) const {
  // Counts forward while the key matches; an index at or past count gives 0 and reads nothing.
  std::int32_t end = index;
  while (end < count && data[end].key == data[index].key) ++end;
  return end - index;
}

bool NotePageArray::Load(LPCWSTR path, const DiaryKey& key, DataFileStamp* stamp) {
  // Freed and unmarked before reading, so a failed load leaves an empty, unmodified array.
  Free();
  modified = 0;
  DataFileRecords file;
  if (!ReadDataFile(path, key, NOTE_PAGE_RECORD_SIZE, false, &file)) return false;
  if (stamp) *stamp = file.stamp;
  // The division drops a trailing partial record.
  const auto pages = static_cast<std::int32_t>(file.size / NOTE_PAGE_RECORD_SIZE);
  if (pages == 0) return true;
  // Capacity is rounded up to whole steps, in 64 bits so pages + step - 1 cannot overflow: 23
  // pages with a step of 10 give 30.
  Resize(static_cast<std::int32_t>((std::int64_t{pages} + step - 1) / step * step));
  // If the capacity is still short of pages after Resize, the load fails as a corrupted file.
  if (capacity < pages) {
    SetLastError(IDS_FILE_CORRUPTED);
    return false;
  }
  for (std::int32_t i = 0; i < pages; ++i) {
    const BYTE* r = file.bytes.get() + static_cast<size_t>(i) * NOTE_PAGE_RECORD_SIZE;
    data[i].key = GetLE32(r);
    // Unit c sits at bytes 4 + 2c and 5 + 2c, low byte first.
    for (int c = 0; c < NOTE_PAGE_CHARS; ++c) data[i].text[c] = static_cast<WCHAR>(r[4 + 2 * c] | r[5 + 2 * c] << 8);
  }
  count = pages;
  return true;
}

bool NotePageArray::Save(LPCWSTR path, const DiaryKey& key, std::uint64_t generation) {
  // With nothing changed there is no write, and the call succeeds.
  if (!modified) return true;
  if (count == 0) {
    if (!SaveEmptyDataFile(path, key, generation)) return false;
    modified = 0;
    return true;
  }
  // The records start after DATA_FILE_HEADER_SIZE bytes; only the record bytes are filled here.
  const size_t size = DATA_FILE_HEADER_SIZE + static_cast<size_t>(count) * NOTE_PAGE_RECORD_SIZE;
  std::unique_ptr<BYTE[]> file(new (std::nothrow) BYTE[size]);
  if (!file) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    BYTE* r = file.get() + DATA_FILE_HEADER_SIZE + static_cast<size_t>(i) * NOTE_PAGE_RECORD_SIZE;
    PutLE32(r, data[i].key);
    for (int c = 0; c < NOTE_PAGE_CHARS; ++c) {
      r[4 + 2 * c] = static_cast<BYTE>(data[i].text[c]);
      r[5 + 2 * c] = static_cast<BYTE>(data[i].text[c] >> 8);
    }
  }
  // On failure modified stays 1, so a later Save writes again.
  if (!WriteDataFile(path, key, file.get(), size, generation)) return false;
  modified = 0;
  return true;
}
