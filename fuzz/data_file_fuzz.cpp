// The reader of Bleeding.dat, Temperature.dat and Notes.dat. Whatever the
// bytes, it gives a table or one of the data-file codes; a table it accepts
// is written back as the same records (the same bytes under the same
// password) and read again to the same table. An odd first byte enciphers
// the rest with a fixed password.
#include <cstdint>
#include <vector>

#include "core/last_error.h"
#include "fuzz/fuzz_support.h"
#include "resources/strings/string_table.h"
#include "storage/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Root();
  fuzz::EmptyRoot();
  const LPCWSTR password = data[0] & 1 ? u"Luna2006" : nullptr;
  const std::vector<unsigned char> file(data + 1, data + size);
  platform::TestDeviceRoot::WriteBytes(platform::TestDeviceRoot::Host(u"\\In.dat"), file);

  SetLastError(0);
  RecordTable<std::int32_t> table;
  if (!LoadDataFile(table, u"\\In.dat", password)) {
    const DWORD code = GetLastError();
    fuzz::Check(code == IDS_NOT_A_DATA_FILE || code == IDS_NEWER_VERSION || code == IDS_FILE_CORRUPTED ||
                    code == IDS_USER_PASSWORD_INVALID,
                "a failed load reports one of the data-file codes");
    fuzz::Check(table.count == 0, "a failed load leaves the table empty");
    return 0;
  }
  for (std::int32_t i = 0; i < table.count; ++i) {
    fuzz::Check(IsValidFileKey(table.data[i].key), "an accepted key is a date of the files");
    fuzz::Check(i == 0 || static_cast<std::int32_t>(table.data[i - 1].key) < static_cast<std::int32_t>(table.data[i].key),
                "accepted keys ascend");
  }

  table.modified = 1;
  fuzz::Check(SaveDataFile(table, u"\\Out.dat", password), "an accepted table can be saved");
  const auto written = platform::TestDeviceRoot::ReadBytes(platform::TestDeviceRoot::Host(u"\\Out.dat"));
  if (table.count == 0) {
    fuzz::Check(written.empty(), "an empty table leaves no file");
    return 0;
  }
  std::vector<unsigned char> expected = {'L', 'T', 1, 0};
  expected.insert(expected.end(), file.begin() + 4, file.end());
  fuzz::Check(written == expected, "the records are written back as they were read");
  RecordTable<std::int32_t> again;
  fuzz::Check(LoadDataFile(again, u"\\Out.dat", password) && again.count == table.count,
              "what was written reads back");
  for (std::int32_t i = 0; i < table.count; ++i) {
    fuzz::Check(again.data[i].key == table.data[i].key && again.data[i].value == table.data[i].value,
                "what was written reads back as the same records");
  }
  return 0;
}
