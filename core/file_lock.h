// SPDX-License-Identifier: GPL-3.0-or-later
// Advisory locks between the programs that share a device root: the diary,
// its minute save's child, lunetta-tool and the restore program.
#pragma once

#include "core/types.h"

namespace platform {

// A lock on a file of the device, made (owner-only) when missing. Held until
// Release or the object goes; the lock ends with the process too, so a killed
// writer never blocks the next one. Children started by exec do not inherit it.
class FileLock {
 public:
  enum class Mode { Shared, Exclusive };

  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // With wait, blocks until the lock is had; without, false at once when
  // another holds it (ERROR_SHARING_VIOLATION). False with the host's reason
  // when the file cannot be made or opened.
  bool Acquire(LPCWSTR devicePath, Mode mode, bool wait);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
