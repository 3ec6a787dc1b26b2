// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of modern data files, under a fixed key. The first byte
// chooses: bit 0, an 8-byte table or NotePages; bit 1, the rest is a sealed
// file as it lies on disk, or records to be sealed first, so that the search
// reaches past the seal. Whatever the bytes, the reader gives a table or one
// of the data-file codes; a table it accepts is written back and read again
// to the same records, and a sealed file with any one bit changed (the bit
// chosen by the input) is refused.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "storage/data_file.h"
#include "storage/modern_file.h"
#include "storage/note_pages.h"

namespace {

constexpr BYTE KEY[MODERN_KEY_SIZE] = {7, 7, 7};
constexpr BYTE SALT[MODERN_SALT_SIZE] = {1, 2, 3};

const DiaryKey& Key() {
  static const DiaryKey key = DiaryKey::ModernFromBytes(KEY, SALT, KdfLimits{1, 8});
  return key;
}

bool IsModernCode(DWORD code) {
  return code == IDS_NOT_A_DATA_FILE || code == IDS_NEWER_VERSION || code == IDS_FILE_CORRUPTED ||
         code == IDS_FILE_DAMAGED || code == IDS_FILES_MISMATCHED || code == IDS_USER_PASSWORD_INVALID;
}

// Loads path as the chosen table; the records as bytes, or false.
bool Load(LPCWSTR path, bool pages, std::vector<BYTE>* records, std::int32_t* count) {
  records->clear();
  SetLastError(0);
  if (pages) {
    NotePageArray table;
    const bool ok = table.Load(path, Key());
    *count = table.count;
    for (std::int32_t i = 0; ok && i < table.count; ++i) {
      const auto* b = reinterpret_cast<const BYTE*>(&table.data[i]);
      records->insert(records->end(), b, b + sizeof(NotePage));
    }
    if (ok) {
      table.modified = 1;
      fuzz::Check(table.Save(u"\\Out.dat", Key(), 5), "accepted pages can be saved");
    }
    return ok;
  }
  RecordTable<std::int32_t> table;
  const bool ok = LoadDataFile(table, path, Key());
  *count = table.count;
  for (std::int32_t i = 0; ok && i < table.count; ++i) {
    fuzz::Check(IsValidFileKey(table.data[i].key), "an accepted key is a date of the files");
    const auto* b = reinterpret_cast<const BYTE*>(&table.data[i]);
    records->insert(records->end(), b, b + sizeof table.data[i]);
  }
  if (ok) {
    table.modified = 1;
    fuzz::Check(SaveDataFile(table, u"\\Out.dat", Key(), 5), "an accepted table can be saved");
  }
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz::Root();
  fuzz::EmptyRoot();
  const bool pages = data[0] & 1, seal = data[0] & 2;
  const size_t flip = static_cast<size_t>(data[1]) << 8 | data[2];
  std::vector<BYTE> file(data + 3, data + size);
  const size_t recordSize = pages ? NOTE_PAGE_RECORD_SIZE : DATA_FILE_RECORD_SIZE;
  if (seal) {
    file.resize(file.size() / recordSize * recordSize);
    std::unique_ptr<BYTE[]> sealed;
    size_t sealedSize = 0;
    fuzz::Check(SealModernFile(Key(), u"\\In.dat", 1, file.data(), file.size(), &sealed, &sealedSize), "sealed");
    file.assign(sealed.get(), sealed.get() + sealedSize);
  }
  platform::TestDeviceRoot::WriteBytes(platform::TestDeviceRoot::Host(u"\\In.dat"), file);

  std::vector<BYTE> records, again;
  std::int32_t count = 0, againCount = 0;
  if (!Load(u"\\In.dat", pages, &records, &count)) {
    fuzz::Check(IsModernCode(GetLastError()), "a failed load reports one of the data-file codes");
    fuzz::Check(count == 0, "a failed load keeps nothing");
    return 0;
  }
  fuzz::Check(Load(u"\\Out.dat", pages, &again, &againCount) && again == records,
              "what was written reads back as the same records");

  std::vector<BYTE> changed = file;
  const size_t bit = flip % (changed.size() * 8);
  changed[bit / 8] ^= static_cast<BYTE>(1u << (bit % 8));
  platform::TestDeviceRoot::WriteBytes(platform::TestDeviceRoot::Host(u"\\In.dat"), changed);
  fuzz::Check(!Load(u"\\In.dat", pages, &again, &againCount) && againCount == 0, "a changed bit is found");
  return 0;
}
