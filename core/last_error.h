// SPDX-License-Identifier: GPL-3.0-or-later
// The thread's last-error code: how a failing call tells its caller why.
//
// The program's own codes (57344 and up) are string-table identifiers; the
// platform's calls use the small system codes below.
#pragma once

#include <string>

#include "core/types.h"

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_WRITE_PROTECT = 19;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_READ_FAULT = 30;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;

// Thread-local, as on the device: each thread sees only its own code.
void SetLastError(DWORD code);
DWORD GetLastError();

namespace platform {

// The system code that stands for a host errno value (ERROR_WRITE_FAULT for
// anything without a closer match).
DWORD ErrorFromErrno(int err);

// The system's words for one of the codes above, for a message that has to
// say what failed ("A folder on the way does not exist"); null for any other
// code, the program's own ones included (those are string-table texts).
LPCWSTR SystemErrorText(DWORD code);

// What a failure of a user's file concerned, beside its code, so that the
// message can name the file and say in words what is wrong with it. Set by
// the data files' readers and writers where they fail; every operation on a
// user's files starts by clearing it, so that a stale file is never named.
// cause may be null (the code says it all).
void SetFailureDetail(LPCWSTR devicePath, LPCWSTR cause);
void ClearFailureDetail();
// "Notes.dat in /home/ann/.local/share/lunetta/Program Files/Lunetta/Ann:
// <cause>"; empty when nothing is set.
std::u16string FailureDetailText();

}  // namespace platform
