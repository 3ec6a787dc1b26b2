#include "storage/data_file.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <new>

#include "core/files.h"
#include "core/last_error.h"
#include "resources/strings/string_table.h"
#include "storage/note_pages.h"
#include "storage/record_cipher.h"

namespace {

bool Failure(DWORD code) {
  SetLastError(code);
  return false;
}

bool HasPassword(LPCWSTR password) { return password && password[0]; }

// Tables count records in int32 and grow in steps of 10; a file claiming
// more records than that cannot be a diary.
constexpr size_t MAX_RECORDS = (INT32_MAX / 10) * 10;

size_t RoundUpToTen(size_t n) { return (n + 9) / 10 * 10; }

template <typename T>
bool LoadTable(RecordTable<T>& table, LPCWSTR path, LPCWSTR password) {
  table.Clear();
  DataFileRecords file;
  if (!ReadDataFile(path, password, DATA_FILE_RECORD_SIZE, true, &file)) return false;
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
bool SaveTable(RecordTable<T>& table, LPCWSTR path, LPCWSTR password) {
  if (!table.modified) return true;
  if (table.count == 0) {
    if (!DeleteDataFile(path)) return false;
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
  if (!WriteDataFile(path, password, file.get(), DATA_FILE_HEADER_SIZE + count * DATA_FILE_RECORD_SIZE)) return false;
  table.modified = 0;
  return true;
}

}  // namespace

bool IsValidFileKey(DateKey key) {
  const DWORD day = key & 0xFF, month = (key >> 8) & 0xFF, year = key >> 16;
  return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1601 && year <= 2500;
}

bool ReadDataFile(LPCWSTR path, LPCWSTR password, size_t recordSize, bool ascendingKeys, DataFileRecords* out) {
  out->bytes.reset();
  out->size = 0;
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
  struct Closer {
    FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};

  BYTE header[DATA_FILE_HEADER_SIZE];
  if (std::fread(header, 1, sizeof header, f) != sizeof header) return Failure(IDS_FILE_CORRUPTED);
  if (header[0] != DATA_FILE_MAGIC[0] || header[1] != DATA_FILE_MAGIC[1]) return Failure(IDS_NOT_A_DATA_FILE);
  if (header[2] * 256 + header[3] > DATA_FILE_MAJOR * 256 + DATA_FILE_MINOR) return Failure(IDS_NEWER_VERSION);

  struct stat st {};
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(DATA_FILE_HEADER_SIZE)) {
    return Failure(IDS_FILE_CORRUPTED);
  }
  const auto n = static_cast<size_t>(st.st_size) - DATA_FILE_HEADER_SIZE;
  if (n % recordSize != 0 || n / recordSize > MAX_RECORDS) return Failure(IDS_FILE_CORRUPTED);
  if (n == 0) return true;
  std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[n]);
  if (!bytes) return Failure(IDS_FILE_CORRUPTED);
  if (std::fread(bytes.get(), 1, n, f) != n) return Failure(IDS_FILE_CORRUPTED);

  if (HasPassword(password)) {
    RecordCipher cipher;
    cipher.SetPassword(password);
    cipher.DecipherBuffer(bytes.get(), n);
  }
  std::int32_t previous = 0;
  for (size_t at = 0; at < n; at += recordSize) {
    const DateKey key = GetLE32(bytes.get() + at);
    if (!IsValidFileKey(key)) return Failure(IDS_USER_PASSWORD_INVALID);
    if (ascendingKeys) {
      if (static_cast<std::int32_t>(key) <= previous) return Failure(IDS_USER_PASSWORD_INVALID);
      previous = static_cast<std::int32_t>(key);
    }
  }
  out->bytes = std::move(bytes);
  out->size = n;
  return true;
}

bool WriteDataFile(LPCWSTR path, LPCWSTR password, BYTE* file, size_t size) {
  file[0] = DATA_FILE_MAGIC[0];
  file[1] = DATA_FILE_MAGIC[1];
  file[2] = DATA_FILE_MAJOR;
  file[3] = DATA_FILE_MINOR;
  if (HasPassword(password)) {
    RecordCipher cipher;
    cipher.SetPassword(password);
    cipher.EncipherBuffer(file + DATA_FILE_HEADER_SIZE, size - DATA_FILE_HEADER_SIZE);
  }
  return platform::WriteFileAtomically(path, file, size);
}

bool DeleteDataFile(LPCWSTR path) {
  if (DeleteFileW(path)) return true;
  const DWORD why = GetLastError();
  return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
}

bool LoadDataFile(RecordTable<std::int32_t>& table, LPCWSTR path, LPCWSTR password) {
  return LoadTable(table, path, password);
}
bool LoadDataFile(RecordTable<std::uint32_t>& table, LPCWSTR path, LPCWSTR password) {
  return LoadTable(table, path, password);
}
bool SaveDataFile(RecordTable<std::int32_t>& table, LPCWSTR path, LPCWSTR password) {
  return SaveTable(table, path, password);
}
bool SaveDataFile(RecordTable<std::uint32_t>& table, LPCWSTR path, LPCWSTR password) {
  return SaveTable(table, path, password);
}
