#include "storage/data_file.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include <sodium.h>

#include "core/file_set.h"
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

// A failure of the file at path, with its cause in words for the message.
bool FileFailure(DWORD code, LPCWSTR path, LPCWSTR cause) {
  platform::SetFailureDetail(path, cause);
  return Failure(code);
}

// Writes a whole file; within a save of several files it waits for the
// others (platform::ActiveFileSet), so that the set is written all or nothing.
bool PutFile(LPCWSTR path, const BYTE* data, size_t size) {
  platform::FileSet* set = platform::ActiveFileSet();
  return set ? set->Stage(path, data, size) : platform::WriteFileAtomically(path, data, size);
}

// Tables count records in int32 and grow in steps of 10; a file claiming
// more records than that cannot be a diary.
constexpr size_t MAX_RECORDS = (INT32_MAX / 10) * 10;

size_t RoundUpToTen(size_t n) { return (n + 9) / 10 * 10; }

// Opens a data file and checks what can be checked without the key: the
// header, and a size of whole records. *f stays null (and true is returned,
// IDS_FILE_DOES_NOT_EXIST set) when there is no such file. A handheld file is
// left after its header, *n the size of its records; a modern one (*modern
// set) after its magic, *n the size of the whole file.
bool OpenDataFile(LPCWSTR path, size_t recordSize, FILE** f, size_t* n, bool* modern) {
  *f = nullptr;
  *n = 0;
  *modern = false;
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
  BYTE header[sizeof MODERN_FILE_MAGIC];
  const size_t got = std::fread(header, 1, sizeof header, file);
  const auto size = static_cast<size_t>(st.st_size);
  // The size is checked against what was read, so that a file changing
  // under the reader never makes it read past its buffer.
  if (HasModernMagic(header, got) && size >= sizeof MODERN_FILE_MAGIC) {
    if (size > MODERN_HEADER_SIZE + MODERN_TAG_SIZE + MAX_RECORDS * recordSize) {
      return fail(IDS_FILE_DAMAGED, u"it is too large to be a diary");
    }
    *f = file;
    *n = size;
    *modern = true;
    return true;
  }
  if (got < DATA_FILE_HEADER_SIZE || size < DATA_FILE_HEADER_SIZE) {
    return fail(IDS_FILE_CORRUPTED, u"it is shorter than a data file's header");
  }
  if (header[0] != DATA_FILE_MAGIC[0] || header[1] != DATA_FILE_MAGIC[1]) {
    return fail(IDS_NOT_A_DATA_FILE, u"it does not begin as a data file does");
  }
  if (header[2] * 256 + header[3] > DATA_FILE_MAJOR * 256 + DATA_FILE_MINOR) return fail(IDS_NEWER_VERSION, nullptr);
  const auto records = size - DATA_FILE_HEADER_SIZE;
  if (records % recordSize != 0) return fail(IDS_FILE_CORRUPTED, u"it ends within a record (cut or extended)");
  if (records / recordSize > MAX_RECORDS) return fail(IDS_FILE_CORRUPTED, u"it is too large to be a diary");
  if (std::fseek(file, static_cast<long>(DATA_FILE_HEADER_SIZE), SEEK_SET) != 0) {
    return fail(IDS_FILE_CORRUPTED, u"it could not be read");
  }
  *f = file;
  *n = records;
  return true;
}

// The records of a modern file of size bytes, read after its magic.
bool ReadModernFile(FILE* f, size_t size, LPCWSTR path, const DiaryKey& key, size_t recordSize,
                    DataFileRecords* out) {
  std::unique_ptr<BYTE[]> file(new (std::nothrow) BYTE[size]);
  if (!file) return FileFailure(ERROR_NOT_ENOUGH_MEMORY, path, nullptr);
  std::memcpy(file.get(), MODERN_FILE_MAGIC, sizeof MODERN_FILE_MAGIC);
  const size_t rest = size - sizeof MODERN_FILE_MAGIC;
  if (std::fread(file.get() + sizeof MODERN_FILE_MAGIC, 1, rest, f) != rest) {
    return FileFailure(IDS_FILE_DAMAGED, path, u"it could not be read");
  }
  ModernHeader header;
  if (!OpenModernFile(key, path, file.get(), size, recordSize, &header, &out->bytes, &out->size)) {
    const DWORD code = GetLastError();
    if (code == IDS_USER_PASSWORD_INVALID) return false;  // the password's fault, not the file's
    LPCWSTR cause = nullptr;
    if (code == IDS_FILES_MISMATCHED) {
      cause = key.Format() == DataFormat::MODERN ? u"it was sealed for another diary (another salt or limits)"
                                                 : u"it is in the modern format, the diary's others are not";
    } else if (code == IDS_FILE_DAMAGED) {
      cause = u"its header or its seal does not hold (changed, cut or put in another file's place)";
    }
    return FileFailure(code, path, cause);
  }
  out->stamp.format = DataFormat::MODERN;
  out->stamp.generation = header.generation;
  return true;
}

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

bool ReadDataFile(LPCWSTR path, const DiaryKey& key, size_t recordSize, bool ascendingKeys, DataFileRecords* out) {
  out->bytes.reset();
  out->size = 0;
  out->stamp = DataFileStamp{};
  size_t n = 0;
  FILE* f = nullptr;
  bool modern = false;
  if (!OpenDataFile(path, recordSize, &f, &n, &modern)) return false;
  if (!f) return true;  // no file: an empty table
  out->stamp.present = true;
  struct Closer {
    FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};
  if (modern) {
    if (!ReadModernFile(f, n, path, key, recordSize, out)) return false;
    // A sealed file's keys were checked by the writer that sealed it: keys
    // that fail here mean a faulty writer, never a wrong password.
    std::int32_t previous = 0;
    for (size_t at = 0; at < out->size; at += recordSize) {
      const DateKey recordKey = GetLE32(out->bytes.get() + at);
      if (!IsValidFileKey(recordKey) || (ascendingKeys && static_cast<std::int32_t>(recordKey) <= previous)) {
        out->bytes.reset();
        out->size = 0;
        return FileFailure(IDS_FILE_CORRUPTED, path, u"a sealed record holds a day that cannot be, or out of order");
      }
      previous = static_cast<std::int32_t>(recordKey);
    }
    return true;
  }
  // A modern diary keeps a handheld file only while a conversion is
  // unfinished; then the key reads it with the password.
  if (!key.ReadsHandheld()) return FileFailure(IDS_FILES_MISMATCHED, path, u"it is in the handheld format");
  if (n == 0) return true;
  std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[n]);
  if (!bytes) return FileFailure(ERROR_NOT_ENOUGH_MEMORY, path, nullptr);
  if (std::fread(bytes.get(), 1, n, f) != n) return FileFailure(IDS_FILE_CORRUPTED, path, u"it could not be read");

  if (key.HasPassword()) {
    key.WithPassword([&](LPCWSTR password) {
      RecordCipher cipher;
      cipher.SetPassword(password);
      cipher.DecipherBuffer(bytes.get(), n);
    });
  }
  std::int32_t previous = 0;
  for (size_t at = 0; at < n; at += recordSize) {
    const DateKey recordKey = GetLE32(bytes.get() + at);
    const bool bad =
        !IsValidFileKey(recordKey) || (ascendingKeys && static_cast<std::int32_t>(recordKey) <= previous);
    if (bad) {
      // A wrong password garbles every record, the first one too; a file
      // whose first records open and a later one does not is damaged.
      if (at == 0) return Failure(IDS_USER_PASSWORD_INVALID);
      return FileFailure(IDS_FILE_CORRUPTED, path,
                         ascendingKeys && IsValidFileKey(recordKey) ? u"its days are out of order"
                                                                    : u"a record holds a day that cannot be");
    }
    previous = static_cast<std::int32_t>(recordKey);
  }
  out->bytes = std::move(bytes);
  out->size = n;
  return true;
}

bool IsSoundDataFile(LPCWSTR path, size_t recordSize) {
  size_t n = 0;
  FILE* f = nullptr;
  bool modern = false;
  if (!OpenDataFile(path, recordSize, &f, &n, &modern)) return false;
  if (!f) return Failure(IDS_FILE_DOES_NOT_EXIST);
  if (!modern) {
    std::fclose(f);
    return true;
  }
  // Without the key only the header's checksum and fields, and a size of a
  // sealed set of whole records, can be checked; the seal is checked when
  // the diary opens.
  BYTE header[MODERN_HEADER_SIZE];
  std::memcpy(header, MODERN_FILE_MAGIC, sizeof MODERN_FILE_MAGIC);
  const size_t rest = sizeof header - sizeof MODERN_FILE_MAGIC;
  const bool whole =
      n >= MODERN_HEADER_SIZE + MODERN_TAG_SIZE && std::fread(header + sizeof MODERN_FILE_MAGIC, 1, rest, f) == rest;
  std::fclose(f);
  if (!whole) return FileFailure(IDS_FILE_DAMAGED, path, u"it is shorter than a sealed file");
  ModernHeader decoded;
  switch (DecodeModernHeader(header, sizeof header, &decoded)) {
    case HeaderResult::OK:
      break;
    case HeaderResult::NEWER_VERSION:
      return FileFailure(IDS_NEWER_VERSION, path, nullptr);
    default:
      return FileFailure(IDS_FILE_DAMAGED, path, u"its header does not hold");
  }
  if ((n - MODERN_HEADER_SIZE - MODERN_TAG_SIZE) % recordSize != 0) {
    return FileFailure(IDS_FILE_DAMAGED, path, u"it ends within a record (cut or extended)");
  }
  return true;
}

bool WriteDataFile(LPCWSTR path, const DiaryKey& key, BYTE* file, size_t size, std::uint64_t generation) {
  bool written = false;
  if (key.Format() == DataFormat::MODERN) {
    std::unique_ptr<BYTE[]> sealed;
    size_t sealedSize = 0;
    const bool built = SealModernFile(key, path, generation, file + DATA_FILE_HEADER_SIZE,
                                      size - DATA_FILE_HEADER_SIZE, &sealed, &sealedSize);
    sodium_memzero(file, size);
    if (!built) return FileFailure(GetLastError(), path, nullptr);
    written = PutFile(path, sealed.get(), sealedSize);
  } else {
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
    written = PutFile(path, file, size);
  }
  if (written) return true;
  const DWORD why = GetLastError();
  return FileFailure(why, path, nullptr);
}

bool SaveEmptyDataFile(LPCWSTR path, const DiaryKey& key, std::uint64_t generation) {
  if (key.Format() != DataFormat::MODERN) return DeleteDataFile(path);
  BYTE file[DATA_FILE_HEADER_SIZE];
  return WriteDataFile(path, key, file, sizeof file, generation);
}

bool DeleteDataFile(LPCWSTR path) {
  if (platform::FileSet* set = platform::ActiveFileSet()) return set->StageRemoval(path);
  if (DeleteFileW(path)) return true;
  const DWORD why = GetLastError();
  if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return true;
  return FileFailure(why, path, nullptr);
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
