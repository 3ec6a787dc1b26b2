// SPDX-License-Identifier: GPL-3.0-or-later
// Several files of one folder replaced all or nothing.
//
// Each file is written whole beside its old one under a hidden name and
// flushed; then one journal names every replacement and removal, and its
// rename into place is the moment the set commits; the replacements follow.
// A crash, a kill or a full disk before that moment leaves every old file
// (and hidden leftovers that RecoverFolder removes); after it, RecoverFolder
// finishes the set. A failure reported changed nothing.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

namespace platform {

class FileSet {
 public:
  FileSet() = default;
  ~FileSet() { Abort(); }
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // The new contents of a file of the folder (all files of a set share one
  // folder); written and flushed now, put in place by Commit.
  bool Stage(LPCWSTR devicePath, const void* data, size_t size);
  // The file goes at Commit (a file that is not there is fine).
  bool StageRemoval(LPCWSTR devicePath);
  // All staged changes, or none; true also for an empty set. After the
  // journal is on disk the set counts as made: a step that fails then is
  // finished by the next RecoverFolder.
  bool Commit();
  // Forgets the staged changes and removes what they wrote.
  void Abort();
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string name;     // in the folder
    bool remove = false;  // else replaced by the staged file
  };
  bool SameFolder(const std::string& host);
  std::string folder_;  // host path
  std::vector<Entry> entries_;
};

// What an interrupted set left in the folder (device path): a committed
// journal is carried out, staged files of a set that never committed and the
// hidden files of interrupted single-file writes are removed. False (last
// error) when a committed set could not be finished; the old and the new
// files then stay as they were, to be tried again.
bool RecoverFolder(LPCWSTR deviceFolder);

// Which file is at a path: enough to tell that another program replaced or
// rewrote it since it was read (a new file has a new inode; a rewrite in place
// changes the size or the time). Equal stamps of two missing files are equal.
struct FileStamp {
  bool exists = false;
  unsigned long long inode = 0, size = 0, nanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(LPCWSTR devicePath);

// The set that the data files' writer stages into instead of writing at
// once, while a save of several files runs on this thread; null otherwise.
FileSet* ActiveFileSet();
class ActiveFileSetScope {
 public:
  explicit ActiveFileSetScope(FileSet* set);
  ~ActiveFileSetScope();
  ActiveFileSetScope(const ActiveFileSetScope&) = delete;
  ActiveFileSetScope& operator=(const ActiveFileSetScope&) = delete;

 private:
  FileSet* previous_;
};

}  // namespace platform
