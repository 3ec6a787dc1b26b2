// SPDX-License-Identifier: GPL-3.0-or-later
// Named backups of a user's data files, and putting one back.
//
// A backup is a plain copy of the user's data folder in
// \My Documents\LunettaBackup\<user>\<backup name>\; the files are never read.
// Both whole-folder operations build the new folder under a hidden name
// first, check it against its source and only then swap it in, so a failure
// at any step leaves the user's files and the existing backups as they were.
// Every failing call returns false with the last-error code set: a string
// table code (IDS_INVALID_USER_NAME, IDS_INVALID_BACKUP_NAME,
// IDS_CANNOT_CREATE_BACKUP_FOLDER) or the system code of the file call.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/types.h"

inline constexpr const char16_t* BACKUP_ROOT = u"\\My Documents\\LunettaBackup\\";

// Longest backup name: the Restore dialog's selection holds 100 units.
inline constexpr size_t MAX_BACKUP_NAME = 99;

// Whether name can be a backup: a safe folder name (storage/folders.h) of at
// most MAX_BACKUP_NAME units that does not begin with a dot, since the
// backups listed are the folders without one.
bool IsValidBackupName(LPCWSTR name);

// \My Documents\LunettaBackup\<user>, no trailing backslash.
bool UserBackupFolder(LPCWSTR user, LPWSTR buffer, size_t size);
// The folder of one backup.
bool BackupFolder(LPCWSTR user, LPCWSTR name, LPWSTR buffer, size_t size);

// Told of every file or folder that could not be deleted; the diary shows a
// message box for each, the tool prints them.
class DeleteFailureSink {
 public:
  virtual void OnDeleteFailed(LPCWSTR path, bool isFolder) = 0;

 protected:
  ~DeleteFailureSink() = default;
};

// Deletes the entries of folder that match pattern, except folders whose
// name begins with a dot (a sub-folder cannot be deleted and is reported); then, when removeFolder, the folder itself. Goes on past
// a failure; true when everything asked for is gone.
bool DeleteFolderFiles(LPCWSTR folder, LPCWSTR pattern, bool removeFolder, DeleteFailureSink* sink = nullptr);

// Copies the files of source that match pattern (not folders, nor names
// beginning with a dot) into the existing folder target, after deleting
// target's files when clearTarget. Ends at the first file that cannot be
// copied; each file arrives whole or not at all.
bool CopyFolderFiles(LPCWSTR source, LPCWSTR target, LPCWSTR pattern, bool clearTarget, bool overwrite,
                     DeleteFailureSink* sink = nullptr);

// Copies the user's data files into the backup name, replacing a backup of
// that name whole. A user without a data folder gets an empty backup: a
// missing file is an empty table.
bool BackupUser(LPCWSTR user, LPCWSTR name);

// Puts the backup name in place of the user's data folder: afterwards the
// folder holds exactly the backup's files, or, on failure, exactly what it
// held before.
bool RestoreUser(LPCWSTR user, LPCWSTR name);

// The user's backups in name order: the folders whose names are backup
// names. Empty when there are none (or no folder).
std::vector<std::u16string> ListBackups(LPCWSTR user);

// Deletes one backup; false (IDS_INVALID_BACKUP_NAME) for a name that is not
// a backup's, so no path outside the user's backups can be reached.
bool DeleteBackup(LPCWSTR user, LPCWSTR name, DeleteFailureSink* sink = nullptr);
