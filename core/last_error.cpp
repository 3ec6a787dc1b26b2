/*
 * Keeps the thread's last-error code and a per-thread note of which file failed and why. It also
 * turns host errno values into system codes and system codes into English text. SetFailureDetail
 * stores the note, and FailureDetailText reads it back as a message that names the file and its
 * folder in host terms.
 */
#include "core/last_error.h"

#include <cerrno>

#include "core/device_root.h"
#include "core/translation.h"
#include "core/unicode.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
// An empty failurePath means no detail is set, and FailureDetailText then returns nothing.
thread_local std::u16string failurePath;
thread_local std::u16string failureCause;
}

void SetLastError(DWORD code) { lastError = code; }

DWORD GetLastError() { return lastError; }

namespace platform {

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // A folder named where a file was expected is reported as access denied, like a permission
    // failure.
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    // Quota and file-size limits are shown to the user as a full disk.
    case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_WRITE_FAULT;
    default: return ERROR_WRITE_FAULT;
  }
}

LPCWSTR SystemErrorText(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return u"No error";
    case ERROR_FILE_NOT_FOUND: return u"No such file";
    case ERROR_PATH_NOT_FOUND: return u"A folder on the way does not exist";
    case ERROR_ACCESS_DENIED: return u"Access denied";
    case ERROR_INVALID_HANDLE: return u"Not an open handle";
    case ERROR_NOT_ENOUGH_MEMORY: return u"Not enough memory";
    case ERROR_NO_MORE_FILES: return u"No more files";
    case ERROR_WRITE_PROTECT: return u"The file system is read-only";
    case ERROR_SHARING_VIOLATION: return u"Another program is using the files";
    case ERROR_WRITE_FAULT: return u"Reading or writing failed";
    case ERROR_READ_FAULT: return u"Reading failed";
    case ERROR_FILE_EXISTS: return u"The file exists";
    case ERROR_INVALID_PARAMETER: return u"Invalid argument";
    case ERROR_DISK_FULL: return u"The disk is full";
    case ERROR_INSUFFICIENT_BUFFER: return u"The buffer is too small";
    case ERROR_DIR_NOT_EMPTY: return u"The folder is not empty";
    case ERROR_ALREADY_EXISTS: return u"It exists already";
    case ERROR_FILENAME_EXCED_RANGE: return u"The name or path is too long";
    default: return nullptr;
  }
}

void SetFailureDetail(LPCWSTR devicePath, LPCWSTR cause) {
  // A null argument is stored as empty, so clearing is the same as setting two nulls.
  failurePath = devicePath ? devicePath : u"";
  failureCause = cause ? cause : u"";
}

void ClearFailureDetail() { SetFailureDetail(nullptr, nullptr); }

std::u16string FailureDetailText() {
  if (failurePath.empty()) return {};
  std::string host = HostPath(failurePath.c_str());
  while (host.size() > 1 && host.back() == '/') host.pop_back();  // a folder given with its backslash
  const size_t slash = host.find_last_of('/');
  std::u16string text = ToUtf16(slash == std::string::npos ? host : host.substr(slash + 1));
  // The folder part is added only when there is one: "/Notes.dat" (slash at 0) gives just
  // "Notes.dat".
  if (slash != std::string::npos && slash > 0) text += Tr(u" in ") + ToUtf16(host.substr(0, slash));
  // The cause is translated here, when the text is built, not when it was stored.
  if (!failureCause.empty()) text += u": " + std::u16string(Tr(failureCause.c_str()));
  return text;
}

}  // namespace platform
