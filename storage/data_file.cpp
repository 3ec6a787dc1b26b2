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

// A failure of the file at path, with its cause in words for the message.
bool FileFailure(DWORD code, LPCWSTR path, LPCWSTR cause) {
  platform::SetFailureDetail(path, cause);
  return Failure(code);
}

bool HasPassword(LPCWSTR password) { return password && password[0]; }

// Tables count records in int32 and grow in steps of 10; a file claiming
// more records than that cannot be a diary.
constexpr size_t MAX_RECORDS = (INT32_MAX / 10) * 10;

size_t RoundUpToTen(size_t n) { return (n + 9) / 10 * 10; }

// Opens a data file and checks what can be checked without the password: the
// header, and a size of whole records. *f stays null (and true is returned,
// IDS_FILE_DOES_NOT_EXIST set) when there is no such file; otherwise it is
// left after the header, and *n is the size of the records.
bool OpenDataFile(LPCWSTR path, size_t recordSize, FILE** f, size_t* n) {
  *f = nullptr;
  *n = 0;
  FILE* file = OpenDeviceFile(path, "rb");
  if (!file) {
    const DWORD why = GetLastError();
    // Only a file that is not there is an empty table. One that is there
    // but unreadable must not look empty: the next save would replace it.
    if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) {
      SetLastError(IDS_FILE_DOES_NOT_EXIST);
      return true;
    }
    return FileFailure(IDS_FILE_CORRUPTED, path, platform::SystemErrorText(why));
  }
  auto fail = [&](DWORD code, LPCWSTR cause) {
    std::fclose(file);
    return FileFailure(code, path, cause);
  };
  struct stat st {};
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return fail(IDS_FILE_CORRUPTED, u"it is not a file");
  BYTE header[DATA_FILE_HEADER_SIZE];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) {
    return fail(IDS_FILE_CORRUPTED, u"it is shorter than a data file's header");
  }
  if (header[0] != DATA_FILE_MAGIC[0] || header[1] != DATA_FILE_MAGIC[1]) {
    return fail(IDS_NOT_A_DATA_FILE, u"it does not begin as a data file does");
  }
  if (header[2] * 256 + header[3] > DATA_FILE_MAJOR * 256 + DATA_FILE_MINOR) return fail(IDS_NEWER_VERSION, nullptr);
  const auto records = static_cast<size_t>(st.st_size) - DATA_FILE_HEADER_SIZE;
  if (records % recordSize != 0) return fail(IDS_FILE_CORRUPTED, u"it ends within a record (cut or extended)");
  if (records / recordSize > MAX_RECORDS) return fail(IDS_FILE_CORRUPTED, u"it is too large to be a diary");
  *f = file;
  *n = records;
  return true;
}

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
  size_t n = 0;
  FILE* f = nullptr;
  if (!OpenDataFile(path, recordSize, &f, &n)) return false;
  if (!f) return true;  // no file: an empty table
  struct Closer {
    FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};
  if (n == 0) return true;
  std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[n]);
  if (!bytes) return FileFailure(ERROR_NOT_ENOUGH_MEMORY, path, nullptr);
  if (std::fread(bytes.get(), 1, n, f) != n) return FileFailure(IDS_FILE_CORRUPTED, path, u"it could not be read");

  if (HasPassword(password)) {
    RecordCipher cipher;
    cipher.SetPassword(password);
    cipher.DecipherBuffer(bytes.get(), n);
  }
  std::int32_t previous = 0;
  for (size_t at = 0; at < n; at += recordSize) {
    const DateKey key = GetLE32(bytes.get() + at);
    const bool bad = !IsValidFileKey(key) || (ascendingKeys && static_cast<std::int32_t>(key) <= previous);
    if (bad) {
      // A wrong password garbles every record, the first one too; a file
      // whose first records open and a later one does not is damaged.
      if (at == 0) return Failure(IDS_USER_PASSWORD_INVALID);
      return FileFailure(IDS_FILE_CORRUPTED, path,
                         ascendingKeys && IsValidFileKey(key) ? u"its days are out of order"
                                                              : u"a record holds a day that cannot be");
    }
    previous = static_cast<std::int32_t>(key);
  }
  out->bytes = std::move(bytes);
  out->size = n;
  return true;
}

bool IsSoundDataFile(LPCWSTR path, size_t recordSize) {
  size_t n = 0;
  FILE* f = nullptr;
  if (!OpenDataFile(path, recordSize, &f, &n)) return false;
  if (!f) return Failure(IDS_FILE_DOES_NOT_EXIST);
  std::fclose(f);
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
  if (platform::WriteFileAtomically(path, file, size)) return true;
  const DWORD why = GetLastError();
  return FileFailure(why, path, nullptr);
}

bool DeleteDataFile(LPCWSTR path) {
  if (DeleteFileW(path)) return true;
  const DWORD why = GetLastError();
  if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return true;
  return FileFailure(why, path, nullptr);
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
