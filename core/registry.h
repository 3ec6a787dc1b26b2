// SPDX-License-Identifier: GPL-3.0-or-later
// The device's registry: keys holding named values, kept in one text file in
// the device root (registry.md beside this file describes it).
//
// Every change rewrites the file atomically, so a crash or a full disk leaves
// the previous file whole and the change reports failure. Before every call the
// file is read again if another process replaced it. A damaged file is reported
// once on stderr, set aside as registry.txt.damaged-<n>, and the registry starts
// empty. Names of keys and values compare without regard to ASCII case.
//
// The device owner's record (HKEY_CURRENT_USER\ControlPanel\Owner, "Owner") is
// part of every device: when the file has none, the registry offers one whose
// name field holds the account's real name, if the host knows it.
//
// Calls return an error code (ERROR_SUCCESS on success). All of it runs on the
// user-interface thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/last_error.h"
#include "core/types.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Access rights are accepted and not enforced: every key is readable and writable.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_READ = KEY_QUERY_VALUE;
inline constexpr REGSAM KEY_WRITE = KEY_SET_VALUE;
inline constexpr REGSAM KEY_ALL_ACCESS = KEY_READ | KEY_WRITE;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
// RegCreateKeyExW's disposition.
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Beside the system codes of last_error.h: a buffer too small for the value.
inline constexpr DWORD ERROR_MORE_DATA = 234;

// Opens the key, creating it and any missing key above it. `disposition`
// (may be null) tells whether it was created or existed.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCloseKey(HKEY key);
// Reads a value (null name: the key's default value). With `data` null only
// the type and size are reported. When *dataBytes is smaller than the value the
// call fails with ERROR_MORE_DATA, leaves `data` untouched and puts the needed
// size into *dataBytes. On success *dataBytes is the value's size.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes);
// Stores the bytes exactly as given, whatever the type says.
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataBytes);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);

namespace platform {

// The host path of the registry file under the current device root.
std::string RegistryPath();

// What went wrong with the registry file when it was last read (unreadable,
// or damaged and set aside), in words for a message box; empty when nothing
// did. Taken once: the next call is empty until it happens again.
std::string TakeRegistryNotice();

}  // namespace platform
