/*
 * Win32-style file calls built on POSIX over host paths from HostPath. Each failure sets the
 * last-error code from errno. FindFirstFileW reads a whole folder into a sorted, heap-held
 * FindState that serves as the HANDLE, FindNextFileW walks it, and FindClose frees it.
 * AtomicFileWriter writes a hidden temporary beside its target and renames it into place at
 * Commit. CopyFileW and WriteFileAtomically use it, and FileSet uses it for its journal. One
 * process-wide flag decides whether files and folders are fsynced.
 */
#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/device_root.h"
#include "core/last_error.h"
#include "core/unicode.h"
#include "core/wstr.h"

namespace {

// Atomic, so any thread may switch it. When it is false, each fsync of files and folders here is
// skipped.
std::atomic<bool> durableWrites{true};

bool Fail(int err) {
  SetLastError(platform::ErrorFromErrno(err));
  return false;
}

// Examples: "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}


// Example: tv_sec 0 and tv_nsec 250 give 11644473600 × 10^7 + 2; nanoseconds below 100 are
// dropped.
FILETIME ToFileTime(const timespec& ts) {
  // 1970 is 11644473600 seconds after 1601.
  const std::uint64_t count =
      (static_cast<std::uint64_t>(ts.tv_sec) + 11644473600ULL) * 10000000ULL + static_cast<std::uint64_t>(ts.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
}

DWORD AttributesOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  // A file is read-only when the owner's write bit is clear.
  return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY;
}

// '*' matches any run and '?' any one character; other characters must be equal, case included.
// Only the last star is retried, which is enough for a glob.
bool Matches(const char16_t* pattern, const char16_t* name) {
  // Iterative glob with one backtracking point per star.
  const char16_t* star = nullptr;
  const char16_t* resume = nullptr;
  while (*name) {
    if (*pattern == u'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == u'?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star) {
      // Backtracking lets the last star take one more character and resumes after it.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == u'*') ++pattern;
  return *pattern == 0;
}

// Whether the device path names an entry of the device's root folder
// (\My Documents, or \My Documents\ with its closing backslash).
bool InDeviceRoot(LPCWSTR path) {
  // Examples: "\My Documents\" is true; "\A\B" and "" are false.
  std::u16string_view p = path ? std::u16string_view(path) : std::u16string_view();
  while (!p.empty() && p.front() == u'\\') p.remove_prefix(1);
  while (!p.empty() && p.back() == u'\\') p.remove_suffix(1);
  return !p.empty() && p.find(u'\\') == std::u16string_view::npos;
}

struct FindEntry {
  std::u16string name;
  WIN32_FIND_DATAW data;
};

// next indexes the entry the next FindNextFileW returns.
struct FindState {
  std::vector<FindEntry> entries;
  size_t next = 0;
};

}  // namespace

FILE* OpenDeviceFile(LPCWSTR path, const char* mode) {
  FILE* f = std::fopen(platform::HostPath(path).c_str(), mode);
  // Null with the last error set when the host file cannot be opened.
  if (!f) Fail(errno);
  return f;
}

BOOL CopyFileW(LPCWSTR existingPath, LPCWSTR newPath, BOOL failIfExists) {
  const std::string target = platform::HostPath(newPath);
  struct stat st {};
  // lstat, so even a dangling symbolic link at the target counts as existing.
  if (failIfExists && lstat(target.c_str(), &st) == 0) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  const int in = open(platform::HostPath(existingPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(errno);
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(in);
    return Fail(err);
  }
  // The copy goes into a temporary beside the target and is renamed at Commit, so no half-written
  // copy is ever seen under the target's name.
  platform::AtomicFileWriter out;
  bool ok = out.Open(target);
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = Fail(errno);
      break;
    }
    if (n == 0) break;
    ok = out.Write(buffer, static_cast<size_t>(n));
  }
  close(in);
  // Commit runs only when every read and write succeeded.
  return ok && out.Commit();
}

BOOL DeleteFileW(LPCWSTR path) {
  const std::string host = platform::HostPath(path);
  struct stat st {};
  // A folder is refused with EISDIR and is never unlinked.
  if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Fail(EISDIR);
  return unlink(host.c_str()) == 0 ? TRUE : Fail(errno);
}

BOOL CreateDirectoryW(LPCWSTR path, void* /*securityAttributes*/) {
  // Owner-only, as the data files inside: a diary is nobody else's to read.
  const std::string host = platform::HostPath(path);
  if (mkdir(host.c_str(), 0700) == 0) return TRUE;
  int err = errno;
  // The device's root folder always exists on the device; here it is made
  // the first time something goes into it.
  if (err == ENOENT && InDeviceRoot(path)) {
    // MakeDeviceRoot sets the last error itself when it fails.
    if (!platform::MakeDeviceRoot()) return FALSE;
    if (mkdir(host.c_str(), 0700) == 0) return TRUE;
    err = errno;
  }
  // A missing parent folder is reported as ENOTDIR.
  return Fail(err == ENOENT ? ENOTDIR : err);
}

BOOL RemoveDirectoryW(LPCWSTR path) { return rmdir(platform::HostPath(path).c_str()) == 0 ? TRUE : Fail(errno); }

BOOL MoveFileW(LPCWSTR existingPath, LPCWSTR newPath) {
  const std::string from = platform::HostPath(existingPath), to = platform::HostPath(newPath);
  // RENAME_NOREPLACE refuses an existing target in the same step as the rename.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    // EINVAL or ENOSYS means the kernel or file system lacks the flag; any other error is
    // reported.
    if (errno != EINVAL && errno != ENOSYS) return Fail(errno == EEXIST ? EEXIST : errno);
    // A file system without the flag: check, then rename.
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) return Fail(EEXIST);
    if (rename(from.c_str(), to.c_str()) != 0) return Fail(errno);
  }
  // Flushes the target's folder so the rename survives a crash.
  if (durableWrites) platform::SyncFolder(FolderOf(to));
  return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* found) {
  // Example: "\My Documents\*.dat" splits into folder "\My Documents" and pattern "*.dat".
  const std::u16string full = pattern ? pattern : u"";
  const size_t cut = full.find_last_of(u'\\');
  const std::u16string folder = cut == std::u16string::npos ? u"" : full.substr(0, cut);
  std::u16string namePattern = cut == std::u16string::npos ? full : full.substr(cut + 1);
  // Maps "*.*" to "*", so names without a dot match it as well.
  if (namePattern == u"*.*") namePattern = u"*";
  const std::string hostFolder = platform::HostPath(folder.c_str());
  DIR* dir = opendir(hostFolder.c_str());
  if (!dir) {
    Fail(errno == ENOENT ? ENOTDIR : errno);
    return INVALID_HANDLE_VALUE;
  }
  auto* state = new FindState;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::u16string wide = platform::ToUtf16(name);
    // Names of MAX_PATH characters or more are skipped because cFileName holds at most MAX_PATH
    // including its terminator.
    if (wide.size() >= MAX_PATH || !Matches(namePattern.c_str(), wide.c_str())) continue;
    struct stat st {};
    if (stat((hostFolder + "/" + name).c_str(), &st) != 0) continue;  // vanished meanwhile
    FindEntry entry{wide, {}};
    entry.data.dwFileAttributes = AttributesOf(st);
    // The host gives only a modification time, so all three times take it.
    entry.data.ftCreationTime = entry.data.ftLastAccessTime = entry.data.ftLastWriteTime = ToFileTime(st.st_mtim);
    const auto size = static_cast<std::uint64_t>(S_ISDIR(st.st_mode) ? 0 : st.st_size);
    entry.data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    entry.data.nFileSizeLow = static_cast<DWORD>(size);
    WcsNCopy(entry.data.cFileName, wide.c_str(), MAX_PATH);
    state->entries.push_back(std::move(entry));
  }
  closedir(dir);
  // Sorting by the UTF-16 name makes the order independent of the order readdir returns.
  std::sort(state->entries.begin(), state->entries.end(),
            [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
  if (state->entries.empty()) {
    delete state;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The first entry is delivered through FindNextFileW, which fails here only when found is null.
  if (!FindNextFileW(state, found)) {
    delete state;
    return INVALID_HANDLE_VALUE;
  }
  return state;
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* found) {
  if (!find || find == INVALID_HANDLE_VALUE || !found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto* state = static_cast<FindState*>(find);
  if (state->next >= state->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *found = state->entries[state->next++].data;
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  if (!find || find == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle is freed and must not be passed to any of these calls again.
  delete static_cast<FindState*>(find);
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  struct stat st {};
  if (stat(platform::HostPath(path).c_str(), &st) != 0) {
    Fail(errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  // Only a null module, the running program itself, is supported.
  if (module || !fileName || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  char exe[PATH_MAX];
  // readlink does not add a terminator, so only the n bytes it returned are used.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string name = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("lunetta");
  name = name.substr(name.find_last_of('/') + 1);
  // Only the executable's name is kept, placed under the device's install folder.
  const std::u16string path = std::u16string(platform::PROGRAM_INSTALL_FOLDER) + platform::ToUtf16(name);
  // On truncation, size - 1 characters and a terminator are written, and size is returned with
  // ERROR_INSUFFICIENT_BUFFER.
  if (path.size() >= size) {
    WcsNCopy(fileName, path.c_str(), size - 1);
    fileName[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  WcsCopy(fileName, path.c_str());
  return static_cast<DWORD>(path.size());
}

namespace platform {

bool ExchangePaths(LPCWSTR first, LPCWSTR second) {
  const std::string a = HostPath(first), b = HostPath(second);
  // RENAME_EXCHANGE swaps the two paths in one step.
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return Fail(errno);
    // Fallback in three renames: b goes aside, a becomes b, and the aside copy becomes a. A failed
    // step puts back what the earlier steps moved.
    const std::string aside = b + ".exchange";
    if (rename(b.c_str(), aside.c_str()) != 0) return Fail(errno);
    if (rename(a.c_str(), b.c_str()) != 0) {
      const int err = errno;
      rename(aside.c_str(), b.c_str());
      return Fail(err);
    }
    if (rename(aside.c_str(), a.c_str()) != 0) {
      const int err = errno;
      rename(b.c_str(), a.c_str());
      rename(aside.c_str(), b.c_str());
      return Fail(err);
    }
  }
  // Flushes both folders so the swap survives a crash.
  if (durableWrites) {
    SyncFolder(FolderOf(a));
    SyncFolder(FolderOf(b));
  }
  return true;
}

bool WriteFileAtomically(LPCWSTR path, const void* data, size_t size) {
  AtomicFileWriter writer;
  return writer.Open(HostPath(path)) && writer.Write(data, size) && writer.Commit();
}

bool AtomicFileWriter::Open(const std::string& hostPath) {
  // Drops any temporary from an earlier Open on this object.
  Abort();
  target_ = hostPath;
  const size_t slash = hostPath.find_last_of('/');
  // A hidden name in the same folder: the rename then stays on one file
  // system, and a left-over from a crash is never taken for a data file.
  temp_ = (slash == std::string::npos ? std::string() : hostPath.substr(0, slash + 1)) + "." +
          hostPath.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  fd_ = mkostemp(temp_.data(), O_CLOEXEC);
  failed_ = fd_ < 0;
  if (failed_) {
    const int err = errno;
    temp_.clear();
    return Fail(err == ENOENT ? ENOTDIR : err);
  }
  return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  // After a failure, writes are refused without replacing the reason already set.
  if (fd_ < 0 || failed_) {
    if (fd_ < 0) SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return Fail(n < 0 ? errno : ENOSPC);
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0 || failed_) {
    // ERROR_INVALID_HANDLE is set only when Open never succeeded; an earlier failure keeps its
    // reason. Abort removes the temporary.
    if (fd_ < 0 && !failed_) SetLastError(ERROR_INVALID_HANDLE);
    Abort();
    return false;
  }
  int err = 0;
  // The data is flushed before the rename, so the target's name never points at unflushed content.
  if (DurableWrites() && fsync(fd_) != 0) err = errno;
  if (close(fd_) != 0 && err == 0) err = errno;
  // Cleared so Abort does not close the descriptor a second time.
  fd_ = -1;
  if (err == 0 && rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    failed_ = true;
    Abort();
    return Fail(err);
  }
  // The temporary's name no longer exists, so Abort has nothing to unlink.
  temp_.clear();
  if (DurableWrites()) SyncFolder(FolderOf(target_));
  return true;
}

void AtomicFileWriter::Abort() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

// Flushes a folder's entries so renames and creations in it survive a crash. Failures are ignored.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

void SetDurableWrites(bool durable) { durableWrites = durable; }
bool DurableWrites() { return durableWrites; }

}  // namespace platform
