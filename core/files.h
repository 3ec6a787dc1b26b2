// SPDX-License-Identifier: GPL-3.0-or-later
// Device files: the handheld's file calls over the host folder that stands for
// the device's file system (see device_root.h).
//
// Paths are device paths ("\Program Files\Lunetta\Ann\Bleeding.dat"); every
// failing call returns FALSE (or an invalid value) and sets the last-error
// code. Names are compared as the host compares them (case-sensitive).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/types.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;
  WCHAR cFileName[MAX_PATH];
};

// The C library's fopen on a device path (mode as for fopen, "rb", "wb", ...).
// Writing through it is not crash-safe: files that matter are written with
// platform::WriteFileAtomically instead.
FILE* OpenDeviceFile(LPCWSTR path, const char* mode);

// Copies through a temporary file beside the target, so the target is either
// the old file or a complete copy. failIfExists: ERROR_FILE_EXISTS when the
// target is there.
BOOL CopyFileW(LPCWSTR existingPath, LPCWSTR newPath, BOOL failIfExists);
// Files only; ERROR_FILE_NOT_FOUND when there is none.
BOOL DeleteFileW(LPCWSTR path);
// The parent must exist (the device root is made when missing);
// ERROR_ALREADY_EXISTS when the folder is there. Owner-only.
BOOL CreateDirectoryW(LPCWSTR path, void* securityAttributes);
// Empty folders only.
BOOL RemoveDirectoryW(LPCWSTR path);
// Renames a file or a folder; ERROR_ALREADY_EXISTS when newPath is there, so
// that nothing is replaced by accident.
BOOL MoveFileW(LPCWSTR existingPath, LPCWSTR newPath);

// pattern: a folder path and a last part with the wildcards * and ? ("*.*"
// matches every name, with or without a dot). Entries come in name order;
// "." and ".." are never listed. INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when the
// folder does not exist. FindNextFileW ends with ERROR_NO_MORE_FILES.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* found);
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* found);
BOOL FindClose(HANDLE find);

// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL (with READONLY when the
// host says so); INVALID_FILE_ATTRIBUTES when there is nothing at path.
DWORD GetFileAttributesW(LPCWSTR path);

// The running program as the device sees it installed:
// "\Program Files\Lunetta\<name of the host executable>". module must be
// null. Returns the characters written; when size is too small, the path is
// cut, terminated, size is returned and ERROR_INSUFFICIENT_BUFFER set.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

namespace platform {

// The folder the programs see themselves installed in.
inline constexpr const char16_t* PROGRAM_INSTALL_FOLDER = u"\\Program Files\\Lunetta\\";

// Writes a whole file so that a crash, a full disk or a short write leaves
// the old file as it was: the bytes go to a new temporary file in the same
// folder, every write and the close are checked, the file is flushed to disk,
// then renamed over path. On failure the temporary file is removed, the
// last-error code is set and false returned.
bool WriteFileAtomically(LPCWSTR path, const void* data, size_t size);

// Swaps two existing folders (or files) in one step where the host file
// system can, so that a crash leaves each path holding one of the two whole.
// Where it cannot, the swap goes through a third name and is undone when a
// step fails; false, with the last-error code set, when nothing changed.
bool ExchangePaths(LPCWSTR first, LPCWSTR second);

// The same, streamed, for host paths (files outside the device, like the
// registry's). Destroying an uncommitted writer discards what was written.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() { Abort(); }

  bool Open(const std::string& hostPath);
  bool Write(const void* data, size_t size);
  // Flushes, closes and renames over the target; false (target untouched)
  // when any step, or any earlier Write, failed.
  bool Commit();
  void Abort();

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool failed_ = false;
};

// Whether written files are flushed to disk before they replace the old
// ones. On by default; benchmarks turn it off to measure the rest.
void SetDurableWrites(bool durable);
// A rename is durable only once the folder's entry is on disk as well: flushes
// the folder (a host path).
void SyncFolder(const std::string& folder);
bool DurableWrites();

}  // namespace platform
