/*
 * Replaces several files of one folder all or nothing. Stage writes each new file whole beside its
 * target as ".name.saving". StageRemoval only records a name. Commit writes a journal of "R name"
 * and "D name" lines through AtomicFileWriter, then Apply renames the staged files over their
 * targets, unlinks the removals and deletes the journal. RecoverFolder replays a journal left on
 * disk and removes hidden leftovers. The first staged path fixes the set's folder, and every later
 * one must share it.
 */
#include "core/file_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/device_root.h"
#include "core/files.h"
#include "core/last_error.h"

namespace platform {
namespace {

constexpr char JOURNAL[] = ".save-journal";
constexpr char STAGED_SUFFIX[] = ".saving";

// Per thread, so a save on one thread never stages into another thread's set.
thread_local FileSet* activeSet = nullptr;

bool Fail(int err) {
  SetLastError(ErrorFromErrno(err));
  return false;
}

void SyncIfDurable(const std::string& folder) {
  if (DurableWrites()) SyncFolder(folder);
}

// Example: folder "/r/Ann" and name "Notes.dat" give "/r/Ann/.Notes.dat.saving".
std::string Staged(const std::string& folder, const std::string& name) {
  return folder + "/." + name + STAGED_SUFFIX;
}

// Writes data to path whole and flushes it; false with the reason, and no
// file left, when any step fails.
bool WriteWhole(const std::string& path, const void* data, size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(errno == ENOENT ? ENOTDIR : errno);
  const auto* bytes = static_cast<const char*>(data);
  int err = 0;
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 with bytes still to go is treated as a full disk.
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  if (err == 0 && DurableWrites() && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    // Removes the partial file so a failed stage leaves nothing behind.
    unlink(path.c_str());
    return Fail(err);
  }
  return true;
}

// Carries out a committed journal's lines ("R name" or "D name"); every step
// may have been done already by an earlier attempt.
bool Apply(const std::string& folder, const std::string& journal) {
  std::istringstream lines(journal);
  std::string line;
  int err = 0;
  while (std::getline(lines, line)) {
    // Skips blank or malformed lines, such as "R" with no name.
    if (line.size() < 3 || line[1] != ' ') continue;
    const std::string name = line.substr(2);
    const std::string target = folder + "/" + name;
    if (line[0] == 'R') {
      const std::string staged = Staged(folder, name);
      // A staged file that an earlier attempt already renamed is gone, so it is skipped, which
      // keeps a replay harmless. The first error is kept, but later lines are still tried.
      if (access(staged.c_str(), F_OK) == 0 && rename(staged.c_str(), target.c_str()) != 0 && err == 0) err = errno;
    } else if (line[0] == 'D') {
      // A file that is already absent counts as removed.
      if (unlink(target.c_str()) != 0 && errno != ENOENT && err == 0) err = errno;
    }
  }
  // The renames are flushed before the journal goes, so a crash in between still leaves the
  // journal to redo them.
  SyncIfDurable(folder);
  // On failure the journal stays, so the next RecoverFolder tries again.
  if (err != 0) return Fail(err);
  unlink((folder + "/" + JOURNAL).c_str());
  SyncIfDurable(folder);
  return true;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A hidden file that an interrupted write leaves: a set's staged file, or a
// single file's temporary (".Notes.dat.Ab12Cd").
bool IsLeftover(const std::string& name) {
  if (name.empty() || name[0] != '.' || name == JOURNAL) return false;
  if (EndsWith(name, STAGED_SUFFIX)) return true;
  // AtomicFileWriter names the journal's temporary "." followed by the journal name and a
  // six-character tail.
  if (name.rfind(std::string(".") + JOURNAL + ".", 0) == 0) return true;  // a journal killed while written
  const size_t dot = name.rfind('.');
  // Matches a single-file temporary such as ".Notes.dat.Ab12Cd": a 6-character tail after the last
  // dot, preceded by ".dat".
  return dot != std::string::npos && dot > 1 && name.size() - dot == 7 && EndsWith(name.substr(0, dot), ".dat");
}

}  // namespace

// The first call fixes folder_, and any later path in another folder fails with
// ERROR_INVALID_PARAMETER. A path without a slash counts as ".".
bool FileSet::SameFolder(const std::string& host) {
  const size_t slash = host.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : host.substr(0, slash);
  if (folder_.empty()) folder_ = folder;
  if (folder != folder_) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

bool FileSet::Stage(LPCWSTR devicePath, const void* data, size_t size) {
  const std::string host = HostPath(devicePath);
  if (!SameFolder(host)) return false;
  const std::string name = host.substr(host.find_last_of('/') + 1);
  // The staged file is written before the entry is recorded, so a failed write leaves entries_ as
  // it was.
  if (!WriteWhole(Staged(folder_, name), data, size)) return false;
  entries_.push_back(Entry{name, false});
  return true;
}

bool FileSet::StageRemoval(LPCWSTR devicePath) {
  const std::string host = HostPath(devicePath);
  if (!SameFolder(host)) return false;
  entries_.push_back(Entry{host.substr(host.find_last_of('/') + 1), true});
  return true;
}

bool FileSet::Commit() {
  if (entries_.empty()) return true;
  std::string journal;
  // Example: replacing Notes.dat and removing Old.dat gives "R Notes.dat\nD Old.dat\n".
  for (const Entry& e : entries_) journal += std::string(e.remove ? "D " : "R ") + e.name + "\n";
  const std::string path = folder_ + "/" + JOURNAL;
  AtomicFileWriter writer;  // the rename of the journal is the moment the set is made
  if (!writer.Open(path) || !writer.Write(journal.data(), journal.size()) || !writer.Commit()) {
    const DWORD why = GetLastError();
    Abort();
    // Restores the writer's reason after Abort's cleanup.
    SetLastError(why);
    return false;
  }
  // Cleared before Apply, so neither Abort nor the destructor can delete staged files that a
  // failed Apply still needs for recovery.
  entries_.clear();
  folder_.clear();
  // From here the new files are the diary's, even if a step below fails: the
  // next RecoverFolder finishes it.
  const std::string folder = path.substr(0, path.size() - std::strlen(JOURNAL) - 1);
  // Apply's result is ignored: the set is already committed, and a later RecoverFolder finishes
  // what is left.
  Apply(folder, journal);
  return true;
}

void FileSet::Abort() {
  for (const Entry& e : entries_) {
    // A removal wrote nothing, so there is nothing to delete.
    if (!e.remove) unlink(Staged(folder_, e.name).c_str());
  }
  entries_.clear();
  folder_.clear();
}

bool RecoverFolder(LPCWSTR deviceFolder) {
  std::string folder = HostPath(deviceFolder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::ifstream in(folder + "/" + JOURNAL, std::ios::binary);
  if (in) {
    std::ostringstream journal;
    journal << in.rdbuf();
    in.close();
    // Stops before the leftover sweep, which would otherwise delete the ".saving" files that the
    // journal still needs.
    if (!Apply(folder, journal.str())) return false;
  }
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return true;  // no folder, nothing left over
  // Names are gathered first and unlinked only after the folder is closed, so the folder does not
  // change while it is being read.
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(dir)) {
    if (IsLeftover(entry->d_name)) leftovers.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& name : leftovers) unlink((folder + "/" + name).c_str());
  if (!leftovers.empty()) SyncIfDurable(folder);
  return true;
}

FileStamp StampOf(LPCWSTR devicePath) {
  struct stat st {};
  // A missing file gives the default stamp, so two missing files compare equal.
  if (stat(HostPath(devicePath).c_str(), &st) != 0) return {};
  // Seconds and nanoseconds of the modification time are combined into one nanosecond count.
  return FileStamp{true, static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size),
                   static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ULL +
                       static_cast<unsigned long long>(st.st_mtim.tv_nsec)};
}

FileSet* ActiveFileSet() { return activeSet; }

// Keeps the previous set so scopes nest: the destructor puts back the set that was active before.
ActiveFileSetScope::ActiveFileSetScope(FileSet* set) : previous_(activeSet) { activeSet = set; }
ActiveFileSetScope::~ActiveFileSetScope() { activeSet = previous_; }

}  // namespace platform
