// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of Bleeding.dat, Temperature.dat and Notes.dat. Whatever the
// bytes, it gives a table or one of the data-file codes; a table it accepts
// is written back as the same records (the same bytes under the same
// password) and read again to the same table. An odd first byte enciphers
// the rest with a fixed password.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "storage/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  LPCWSTR password = nullptr;
  std::vector<unsigned char> file;
  if (!fuzz::DataFileInput(data, size, &password, &file)) return 0;
  SetLastError(0);
  RecordTable<std::int32_t> table;
  if (!LoadDataFile(table, u"\\In.dat", DiaryKey::Handheld(password))) {
    fuzz::CheckFailedLoad(table.count);
    return 0;
  }
  for (std::int32_t i = 0; i < table.count; ++i) {
    fuzz::Check(IsValidFileKey(table.data[i].key), "an accepted key is a date of the files");
    fuzz::Check(i == 0 || static_cast<std::int32_t>(table.data[i - 1].key) < static_cast<std::int32_t>(table.data[i].key),
                "accepted keys ascend");
  }

  table.modified = 1;
  fuzz::Check(SaveDataFile(table, u"\\Out.dat", DiaryKey::Handheld(password)), "an accepted table can be saved");
  fuzz::CheckWrittenBack(file, table.count);
  if (table.count == 0) return 0;
  RecordTable<std::int32_t> again;
  fuzz::Check(LoadDataFile(again, u"\\Out.dat", DiaryKey::Handheld(password)) && again.count == table.count,
              "what was written reads back");
  for (std::int32_t i = 0; i < table.count; ++i) {
    fuzz::Check(again.data[i].key == table.data[i].key && again.data[i].value == table.data[i].value,
                "what was written reads back as the same records");
  }
  return 0;
}
