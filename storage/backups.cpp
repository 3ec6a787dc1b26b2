#include "storage/backups.h"

#include <cstdint>
#include <map>

#include "core/files.h"
#include "core/last_error.h"
#include "core/wstr.h"
#include "resources/strings/string_table.h"
#include "storage/data_file.h"
#include "storage/folders.h"
#include "storage/user_lock.h"

namespace {

// Where a backup is built before it replaces the one of its name; hidden, so
// never listed as a backup.
constexpr const char16_t* BACKUP_STAGING = u".incoming";
// Where a restore is built, beside the users' folders. Longer than any user
// name can be, so it never is one.
constexpr const char16_t* RESTORE_STAGING_PREFIX = u".restoring-a-backup-for-the-user-";

bool IsHidden(const WIN32_FIND_DATAW& entry) { return entry.cFileName[0] == u'.'; }
bool IsFolderEntry(const WIN32_FIND_DATAW& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool Join(LPCWSTR first, LPCWSTR second, LPWSTR buffer, size_t size) {
  if (WcsLen(first) >= size) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  WcsCopy(buffer, first);
  if (!AppendPath(buffer, size, second)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  return true;
}

// Calls visit for every entry of folder matching pattern. A folder with no
// match, or none at all, has no entries; other failures are errors.
template <typename Visit>
bool ForEachEntry(LPCWSTR folder, LPCWSTR pattern, Visit visit) {
  WCHAR search[MAX_PATH];
  if (!Join(folder, pattern, search, MAX_PATH)) return false;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(search, &entry);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  bool go = true;
  do {
    go = visit(entry);
  } while (go && FindNextFileW(find, &entry));
  FindClose(find);
  return true;
}

// The copied files of a folder, by name, with their sizes.
bool FileSizes(LPCWSTR folder, std::map<std::u16string, std::uint64_t>* sizes) {
  return ForEachEntry(folder, u"*.*", [&](const WIN32_FIND_DATAW& e) {
    if (!IsHidden(e) && !IsFolderEntry(e))
      (*sizes)[e.cFileName] = (static_cast<std::uint64_t>(e.nFileSizeHigh) << 32) | e.nFileSizeLow;
    return true;
  });
}

// The copy holds exactly the source's files, each of the same size.
bool SameFiles(LPCWSTR source, LPCWSTR copy) {
  std::map<std::u16string, std::uint64_t> from, to;
  if (!FileSizes(source, &from) || !FileSizes(copy, &to)) return false;
  if (from != to) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

// Removes a folder of ours with everything in it, hidden files too (a copy
// that broke off leaves its temporary file). Keeps the caller's error code.
void RemoveStaging(LPCWSTR folder) {
  const DWORD error = GetLastError();
  ForEachEntry(folder, u"*.*", [&](const WIN32_FIND_DATAW& e) {
    WCHAR path[MAX_PATH] = {};
    if (Join(folder, e.cFileName, path, MAX_PATH)) DeleteFileW(path);
    return true;
  });
  RemoveDirectoryW(folder);
  SetLastError(error);
}

// A fresh, empty staging folder; a leftover of an earlier failure goes first.
bool MakeStaging(LPCWSTR folder) {
  if (IsFolder(folder)) RemoveStaging(folder);
  return CreateDirectoryW(folder, nullptr) != FALSE;
}

// Whether the backup folder holds a diary that can be put in place: nothing
// but regular files with the data files' names, each of which has their
// shape. A backup with anything else would be restored as a diary without
// that table, and the user's own table would be gone. False with
// IDS_RESTORE_FAILS set and the first wrong entry named.
bool IsSoundBackup(LPCWSTR folder) {
  struct Known {
    LPCWSTR name;  // without the leading backslash
    size_t recordSize;
  };
  static const Known kFiles[] = {{TEMPERATURE_FILE + 1, DATA_FILE_RECORD_SIZE},
                                 {BLEEDING_FILE + 1, DATA_FILE_RECORD_SIZE},
                                 {NOTES_FILE + 1, DATA_FILE_RECORD_SIZE},
                                 {NOTE_PAGES_FILE + 1, NOTE_PAGE_RECORD_SIZE}};
  bool sound = true;
  const bool listed = ForEachEntry(folder, u"*.*", [&](const WIN32_FIND_DATAW& e) {
    if (IsHidden(e)) return true;  // a copy's leftover; never restored
    WCHAR path[MAX_PATH] = {};
    Join(folder, e.cFileName, path, MAX_PATH);
    const Known* known = nullptr;
    for (const Known& k : kFiles) {
      if (WcsCmp(k.name, e.cFileName) == 0) known = &k;
    }
    if (IsFolderEntry(e)) {
      platform::SetFailureDetail(path, u"a folder where the backup should hold a data file");
      sound = false;
    } else if (known == nullptr) {
      platform::SetFailureDetail(path, u"a file that is none of the diary's");
      sound = false;
    } else if (!IsSoundDataFile(path, known->recordSize)) {
      sound = false;  // the file's own cause is set
    }
    return sound;
  });
  if (listed && sound) return true;
  SetLastError(IDS_RESTORE_FAILS);
  return false;
}

// Copies source's files into staging, checks them, and swaps staging in as
// target. Afterwards staging is gone whatever happened.
bool ReplaceFolder(LPCWSTR source, LPCWSTR staging, LPCWSTR target) {
  if (!MakeStaging(staging)) return false;
  bool ok = CopyFolderFiles(source, staging, u"*.*", false, false) && SameFiles(source, staging);
  if (ok) {
    // After the exchange the staging name holds the replaced folder.
    ok = IsFolder(target) ? platform::ExchangePaths(staging, target) : MoveFileW(staging, target) != FALSE;
  }
  if (IsFolder(staging)) RemoveStaging(staging);
  return ok;
}

}  // namespace

bool IsValidBackupName(LPCWSTR name) { return IsSafeFolderName(name, MAX_BACKUP_NAME) && name[0] != u'.'; }

bool UserBackupFolder(LPCWSTR user, LPWSTR buffer, size_t size) {
  if (size > 0) buffer[0] = 0;
  if (!IsValidUserName(user)) {
    SetLastError(IDS_INVALID_USER_NAME);
    return false;
  }
  return Join(BACKUP_ROOT, user, buffer, size);
}

bool BackupFolder(LPCWSTR user, LPCWSTR name, LPWSTR buffer, size_t size) {
  if (!UserBackupFolder(user, buffer, size)) return false;
  if (!IsValidBackupName(name)) {
    buffer[0] = 0;
    SetLastError(IDS_INVALID_BACKUP_NAME);
    return false;
  }
  if (!AppendPath(buffer, size, name)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  return true;
}

bool DeleteFolderFiles(LPCWSTR folder, LPCWSTR pattern, bool removeFolder, DeleteFailureSink* sink) {
  bool all = true;
  const bool listed = ForEachEntry(folder, pattern, [&](const WIN32_FIND_DATAW& e) {
    if (IsHidden(e) && IsFolderEntry(e)) return true;
    WCHAR path[MAX_PATH] = {};
    if (!Join(folder, e.cFileName, path, MAX_PATH) || !DeleteFileW(path)) {
      if (sink) sink->OnDeleteFailed(path, false);
      all = false;
    }
    return true;
  });
  all = listed && all;
  if (removeFolder && !RemoveDirectoryW(folder)) {
    if (sink) sink->OnDeleteFailed(folder, true);
    all = false;
  }
  return all;
}

bool CopyFolderFiles(LPCWSTR source, LPCWSTR target, LPCWSTR pattern, bool clearTarget, bool overwrite,
                     DeleteFailureSink* sink) {
  if (clearTarget) DeleteFolderFiles(target, u"*.*", false, sink);
  bool copied = true;
  const bool listed = ForEachEntry(source, pattern, [&](const WIN32_FIND_DATAW& e) {
    if (IsHidden(e) || IsFolderEntry(e)) return true;
    WCHAR from[MAX_PATH], to[MAX_PATH];
    copied = Join(source, e.cFileName, from, MAX_PATH) && Join(target, e.cFileName, to, MAX_PATH) &&
             CopyFileW(from, to, !overwrite);
    return copied;
  });
  return listed && copied;
}

bool BackupUser(LPCWSTR user, LPCWSTR name) {
  UserFilesLock lock;  // a copy of one save, never of half of one
  if (!lock.Lock(user)) return false;
  WCHAR source[MAX_PATH], folder[MAX_PATH], target[MAX_PATH], staging[MAX_PATH];
  if (!UserFolder(user, source, MAX_PATH) || !BackupFolder(user, name, target, MAX_PATH) ||
      !UserBackupFolder(user, folder, MAX_PATH) || !Join(folder, BACKUP_STAGING, staging, MAX_PATH))
    return false;
  if (!CreateFolderPath(folder)) {
    SetLastError(IDS_CANNOT_CREATE_BACKUP_FOLDER);
    return false;
  }
  return ReplaceFolder(source, staging, target);
}

bool RestoreUser(LPCWSTR user, LPCWSTR name) {
  UserFilesLock lock;
  if (!lock.Lock(user)) return false;
  WCHAR source[MAX_PATH], target[MAX_PATH], staging[MAX_PATH];
  if (!BackupFolder(user, name, source, MAX_PATH) || !UserFolder(user, target, MAX_PATH)) return false;
  if (!IsFolder(source)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (!IsSoundBackup(source)) return false;
  WCHAR programFolder[MAX_PATH];
  ProgramFolder(programFolder, MAX_PATH);
  const std::u16string stagingName = std::u16string(RESTORE_STAGING_PREFIX) + user;
  if (!CreateFolderPath(programFolder) || !Join(programFolder, stagingName.c_str(), staging, MAX_PATH)) return false;
  return ReplaceFolder(source, staging, target);
}

std::vector<std::u16string> ListBackups(LPCWSTR user) {
  std::vector<std::u16string> names;
  WCHAR folder[MAX_PATH];
  if (!UserBackupFolder(user, folder, MAX_PATH)) return names;
  ForEachEntry(folder, u"*.*", [&](const WIN32_FIND_DATAW& e) {
    if (IsFolderEntry(e) && IsValidBackupName(e.cFileName)) names.emplace_back(e.cFileName);
    return true;
  });
  return names;
}

bool DeleteBackup(LPCWSTR user, LPCWSTR name, DeleteFailureSink* sink) {
  WCHAR folder[MAX_PATH];
  if (!BackupFolder(user, name, folder, MAX_PATH)) return false;
  if (!IsFolder(folder)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return DeleteFolderFiles(folder, u"*.*", true, sink);
}
