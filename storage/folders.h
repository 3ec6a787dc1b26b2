// SPDX-License-Identifier: GPL-3.0-or-later
// Folders and paths of the users' data: the program folder, joining path
// parts, and creating a folder with its parents. Device paths use the
// backslash; every buffer is MAX_PATH wide characters unless a size is given.
#pragma once

#include <cstddef>

#include "core/types.h"

// The running program's folder with its trailing backslash
// ("\Program Files\Lunetta\"); empty when the module path has no backslash.
// At most size - 1 units, terminated.
LPWSTR ProgramFolder(LPWSTR buffer, size_t size);

// Appends part to path with exactly one backslash at the joint. path is a
// buffer of size units; a result that does not fit is cut (and terminated)
// and false returned.
bool AppendPath(LPWSTR path, size_t size, LPCWSTR part);

bool IsFolder(LPCWSTR path);

// True when the folder exists afterwards; missing parents are created first,
// outermost first.
bool CreateFolderPath(LPCWSTR path);

// Longest user name the login dialog passes on.
inline constexpr size_t MAX_USER_NAME = 31;

// Whether name can be a folder name inside a folder of ours: 1 to maxLength
// units, not "." or "..", and no "/", "\", control character or unpaired
// surrogate.
bool IsSafeFolderName(LPCWSTR name, size_t maxLength);

// Whether name can be a user's folder name: 1 to 31 units, not "." or "..",
// and no "/", "\", control character or unpaired surrogate. Anything else
// would reach outside the program's folder or collide with another name.
bool IsValidUserName(LPCWSTR name);

// The data folder of user: ProgramFolder + user, no trailing backslash.
// False (IDS_INVALID_USER_NAME set) for a name IsValidUserName refuses.
bool UserFolder(LPCWSTR user, LPWSTR buffer, size_t size);
