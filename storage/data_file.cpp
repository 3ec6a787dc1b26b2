#include "storage/data_file.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include <sodium.h>

#include "core/files.h"
#include "core/last_error.h"
#include "resources/strings/string_table.h"
#include "storage/modern_file.h"
#include "storage/note_pages.h"
#include "storage/record_cipher.h"

namespace {

bool Failure(DWORD code) {
  SetLastError(code);
  return false;
}

// Tables count records in int32 and grow in steps of 10; a file claiming
// more records than that cannot be a diary.
constexpr size_t MAX_RECORDS = (INT32_MAX / 10) * 10;

size_t RoundUpToTen(size_t n) { return (n + 9) / 10 * 10; }

template <typename T>
bool LoadTable(RecordTable<T>& table, LPCWSTR path, const DiaryKey& key, DataFileStamp* stamp) {
  table.Clear();
  DataFileRecords file;
  if (!ReadDataFile(path, key, DATA_FILE_RECORD_SIZE, true, &file)) return false;
  if (stamp) *stamp = file.stamp;
  const size_t count = file.size / DATA_FILE_RECORD_SIZE;
  if (count == 0) return true;
  if (!table.Reserve(static_cast<std::int32_t>(RoundUpToTen(count)))) return Failure(IDS_FILE_CORRUPTED);
  for (size_t i = 0; i < count; ++i) {
    const BYTE* r = file.bytes.get() + i * DATA_FILE_RECORD_SIZE;
    table.data[i].key = GetLE32(r);
    table.data[i].value = static_cast<T>(GetLE32(r + 4));
  }
  table.count = static_cast<std::int32_t>(count);
  return true;
}

template <typename T>
bool SaveTable(RecordTable<T>& table, LPCWSTR path, const DiaryKey& key, std::uint64_t generation) {
  if (!table.modified) return true;
  if (table.count == 0) {
    if (!SaveEmptyDataFile(path, key, generation)) return false;
    table.modified = 0;
    return true;
  }
  if (table.sortPending) table.Sort();
  const size_t count = static_cast<size_t>(table.count);
  std::unique_ptr<BYTE[]> file(new (std::nothrow) BYTE[DATA_FILE_HEADER_SIZE + count * DATA_FILE_RECORD_SIZE]);
  if (!file) return Failure(ERROR_NOT_ENOUGH_MEMORY);
  for (size_t i = 0; i < count; ++i) {
    BYTE* r = file.get() + DATA_FILE_HEADER_SIZE + i * DATA_FILE_RECORD_SIZE;
    PutLE32(r, table.data[i].key);
    PutLE32(r + 4, static_cast<std::uint32_t>(table.data[i].value));
  }
  if (!WriteDataFile(path, key, file.get(), DATA_FILE_HEADER_SIZE + count * DATA_FILE_RECORD_SIZE, generation)) {
    return false;
  }
  table.modified = 0;
  return true;
}

}  // namespace

bool IsValidFileKey(DateKey key) {
  const DWORD day = key & 0xFF, month = (key >> 8) & 0xFF, year = key >> 16;
  return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1601 && year <= 2500;
}

namespace {

// The records of a modern file, whose first 8 bytes (the magic) are read.
bool ReadModernFile(FILE* f, const BYTE* magic, LPCWSTR path, const DiaryKey& key, size_t recordSize,
                    DataFileRecords* out) {
  struct stat st {};
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return Failure(IDS_FILE_CORRUPTED);
  const auto size = static_cast<size_t>(st.st_size);
  // Beyond the largest diary the tables can hold, whatever the file says.
  if (size > MODERN_HEADER_SIZE + MODERN_TAG_SIZE + MAX_RECORDS * recordSize) return Failure(IDS_FILE_DAMAGED);
  std::unique_ptr<BYTE[]> file(new (std::nothrow) BYTE[size]);
  if (!file) return Failure(IDS_FILE_CORRUPTED);
  std::memcpy(file.get(), magic, sizeof MODERN_FILE_MAGIC);
  const size_t rest = size - sizeof MODERN_FILE_MAGIC;
  if (std::fread(file.get() + sizeof MODERN_FILE_MAGIC, 1, rest, f) != rest) return Failure(IDS_FILE_DAMAGED);
  ModernHeader header;
  if (!OpenModernFile(key, path, file.get(), size, recordSize, &header, &out->bytes, &out->size)) return false;
  out->stamp.format = DataFormat::MODERN;
  out->stamp.generation = header.generation;
  return true;
}

}  // namespace

bool ReadDataFile(LPCWSTR path, const DiaryKey& key, size_t recordSize, bool ascendingKeys, DataFileRecords* out) {
  out->bytes.reset();
  out->size = 0;
  out->stamp = DataFileStamp{};
  FILE* f = OpenDeviceFile(path, "rb");
  if (!f) {
    const DWORD why = GetLastError();
    // Only a file that is not there is an empty table. One that is there
    // but unreadable must not look empty: the next save would replace it.
    if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) {
      SetLastError(IDS_FILE_DOES_NOT_EXIST);
      return true;
    }
    return Failure(IDS_FILE_CORRUPTED);
  }
  out->stamp.present = true;
  struct Closer {
    FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};

  BYTE header[sizeof MODERN_FILE_MAGIC];
  const size_t got = std::fread(header, 1, sizeof header, f);
  if (HasModernMagic(header, got)) {
    if (!ReadModernFile(f, header, path, key, recordSize, out)) return false;
  } else {
    if (got < DATA_FILE_HEADER_SIZE) return Failure(IDS_FILE_CORRUPTED);
    if (header[0] != DATA_FILE_MAGIC[0] || header[1] != DATA_FILE_MAGIC[1]) return Failure(IDS_NOT_A_DATA_FILE);
    if (header[2] * 256 + header[3] > DATA_FILE_MAJOR * 256 + DATA_FILE_MINOR) return Failure(IDS_NEWER_VERSION);
    // A modern diary keeps a handheld file only while a conversion is
    // unfinished; then the key reads it with the password.
    if (!key.ReadsHandheld()) return Failure(IDS_FILES_MISMATCHED);

    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < static_cast<off_t>(DATA_FILE_HEADER_SIZE)) {
      return Failure(IDS_FILE_CORRUPTED);
    }
    const auto n = static_cast<size_t>(st.st_size) - DATA_FILE_HEADER_SIZE;
    if (n % recordSize != 0 || n / recordSize > MAX_RECORDS) return Failure(IDS_FILE_CORRUPTED);
    if (n == 0) return true;
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[n]);
    if (!bytes) return Failure(IDS_FILE_CORRUPTED);
    if (std::fseek(f, static_cast<long>(DATA_FILE_HEADER_SIZE), SEEK_SET) != 0 ||
        std::fread(bytes.get(), 1, n, f) != n) {
      return Failure(IDS_FILE_CORRUPTED);
    }
    if (key.HasPassword()) {
      key.WithPassword([&](LPCWSTR password) {
        RecordCipher cipher;
        cipher.SetPassword(password);
        cipher.DecipherBuffer(bytes.get(), n);
      });
    }
    out->bytes = std::move(bytes);
    out->size = n;
  }
  // A sealed file's keys were checked by the writer that sealed it; keys
  // that fail here mean a faulty writer, not a wrong password.
  const DWORD badKey = out->stamp.format == DataFormat::MODERN ? IDS_FILE_CORRUPTED : IDS_USER_PASSWORD_INVALID;
  std::int32_t previous = 0;
  for (size_t at = 0; at < out->size; at += recordSize) {
    const DateKey recordKey = GetLE32(out->bytes.get() + at);
    bool bad = !IsValidFileKey(recordKey);
    if (!bad && ascendingKeys) {
      bad = static_cast<std::int32_t>(recordKey) <= previous;
      previous = static_cast<std::int32_t>(recordKey);
    }
    if (bad) {
      out->bytes.reset();
      out->size = 0;
      return Failure(badKey);
    }
  }
  return true;
}

bool WriteDataFile(LPCWSTR path, const DiaryKey& key, BYTE* file, size_t size, std::uint64_t generation) {
  if (key.Format() == DataFormat::MODERN) {
    std::unique_ptr<BYTE[]> sealed;
    size_t sealedSize = 0;
    const bool built = SealModernFile(key, path, generation, file + DATA_FILE_HEADER_SIZE,
                                      size - DATA_FILE_HEADER_SIZE, &sealed, &sealedSize);
    sodium_memzero(file, size);
    return built && platform::WriteFileAtomically(path, sealed.get(), sealedSize);
  }
  file[0] = DATA_FILE_MAGIC[0];
  file[1] = DATA_FILE_MAGIC[1];
  file[2] = DATA_FILE_MAJOR;
  file[3] = DATA_FILE_MINOR;
  if (key.HasPassword()) {
    key.WithPassword([&](LPCWSTR password) {
      RecordCipher cipher;
      cipher.SetPassword(password);
      cipher.EncipherBuffer(file + DATA_FILE_HEADER_SIZE, size - DATA_FILE_HEADER_SIZE);
    });
  }
  return platform::WriteFileAtomically(path, file, size);
}

bool SaveEmptyDataFile(LPCWSTR path, const DiaryKey& key, std::uint64_t generation) {
  if (key.Format() != DataFormat::MODERN) return DeleteDataFile(path);
  BYTE file[DATA_FILE_HEADER_SIZE];
  return WriteDataFile(path, key, file, sizeof file, generation);
}

bool DeleteDataFile(LPCWSTR path) {
  if (DeleteFileW(path)) return true;
  const DWORD why = GetLastError();
  return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
}

bool LoadDataFile(RecordTable<std::int32_t>& table, LPCWSTR path, const DiaryKey& key, DataFileStamp* stamp) {
  return LoadTable(table, path, key, stamp);
}
bool LoadDataFile(RecordTable<std::uint32_t>& table, LPCWSTR path, const DiaryKey& key, DataFileStamp* stamp) {
  return LoadTable(table, path, key, stamp);
}
bool SaveDataFile(RecordTable<std::int32_t>& table, LPCWSTR path, const DiaryKey& key, std::uint64_t generation) {
  return SaveTable(table, path, key, generation);
}
bool SaveDataFile(RecordTable<std::uint32_t>& table, LPCWSTR path, const DiaryKey& key, std::uint64_t generation) {
  return SaveTable(table, path, key, generation);
}
