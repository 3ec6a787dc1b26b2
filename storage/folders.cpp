/*
 * Builds the paths of the users' data: the running program's folder, a user's folder below it, two
 * parts joined with one backslash, and a folder created together with its missing parents. Each
 * writer keeps its buffer terminated within the given size. A user name is checked by
 * IsSafeFolderName before it becomes part of a path.
 */
#include "storage/folders.h"

#include "core/files.h"
#include "core/last_error.h"
#include "core/wstr.h"
#include "resources/strings/string_table.h"

LPWSTR ProgramFolder(LPWSTR buffer, size_t size) {
  // With no room there is nothing to write, not even a terminator.
  if (size == 0) return buffer;
  WCHAR module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  size_t cut = WcsLen(module);
  while (cut > 0 && module[cut - 1] != u'\\') --cut;
  // Example: "\A\b.exe" keeps its first 3 units, giving "\A\".
  module[cut] = 0;  // after the last backslash, or empty without one
  WcsNCopy(buffer, module, size - 1);
  buffer[size - 1] = 0;
  return buffer;
}

bool AppendPath(LPWSTR path, size_t size, LPCWSTR part) {
  size_t used = WcsLen(path);
  const bool pathEnds = used > 0 && path[used - 1] == u'\\';
  const bool partBegins = part[0] == u'\\';
  // If both sides have a backslash, the part's own backslash is dropped. If neither has one, one
  // is put in below. If only one side has it, the two are joined as they are.
  if (pathEnds && partBegins) ++part;
  bool fits = true;
  auto put = [&](WCHAR c) {
    // One unit is always kept free for the terminator. The first unit that does not fit clears
    // fits and ends the loop. Example: a 6-unit "\A" plus "bcdef" takes "\", "b" and "c", then
    // stops at "d", leaving "\A\bc".
    if (used + 1 < size) {
      path[used++] = c;
    } else {
      fits = false;
    }
  };
  if (!pathEnds && !partBegins) put(u'\\');
  for (; *part && fits; ++part) put(*part);
  if (size > 0) path[used < size ? used : size - 1] = 0;
  return fits;
}

bool IsFolder(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolderPath(LPCWSTR path) {
  if (IsFolder(path)) return true;
  WCHAR parent[MAX_PATH];
  WcsNCopy(parent, path, MAX_PATH - 1);
  parent[MAX_PATH - 1] = 0;
  size_t cut = WcsLen(parent);
  while (cut > 0 && parent[cut - 1] != u'\\') --cut;
  if (cut > 0) {
    const bool nothingFollows = parent[cut] == 0;
    // The path is cut at its last backslash. For a trailing one ("\a\b\"), the parent "\a\b" is
    // the whole job. For "\a" the parent is empty and only "\a" is created.
    parent[cut - 1] = 0;
    // The device's root ("" before the first backslash) always exists.
    if (parent[0] && !CreateFolderPath(parent)) return false;
    if (nothingFollows) return true;
  }
  return CreateDirectoryW(path, nullptr) != FALSE;
}

bool IsValidUserName(LPCWSTR name) { return IsSafeFolderName(name, MAX_USER_NAME); }

bool IsSafeFolderName(LPCWSTR name, size_t maxLength) {
  const size_t length = name ? WcsLen(name) : 0;
  if (length == 0 || length > maxLength) return false;
  if (WcsCmp(name, u".") == 0 || WcsCmp(name, u"..") == 0) return false;
  for (size_t i = 0; i < length; ++i) {
    const WCHAR c = name[i];
    // Refuses C0 and C1 control characters, DEL and both slashes.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == u'/' || c == u'\\') return false;
    if (c >= 0xD800 && c < 0xDC00) {
      // A high surrogate needs a low one next. The terminator, 0, fails this test, so reading one
      // unit ahead stays within the string.
      if (!(name[i + 1] >= 0xDC00 && name[i + 1] < 0xE000)) return false;
      ++i;
    } else if (c >= 0xDC00 && c < 0xE000) {
      return false;
    }
  }
  return true;
}

bool UserFolder(LPCWSTR user, LPWSTR buffer, size_t size) {
  if (size > 0) buffer[0] = 0;
  if (!IsValidUserName(user)) {
    SetLastError(IDS_INVALID_USER_NAME);
    return false;
  }
  ProgramFolder(buffer, size);
  const size_t used = WcsLen(buffer);
  for (size_t i = 0; user[i]; ++i) {
    // Stops when the next unit plus its terminator no longer fits. The buffer then holds the part
    // copied so far, terminated.
    if (used + i + 1 >= size) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return false;
    }
    buffer[used + i] = user[i];
    buffer[used + i + 1] = 0;
  }
  return true;
}
