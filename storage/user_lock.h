// SPDX-License-Identifier: GPL-3.0-or-later
// One writer at a time for a user's files.
//
// UserFilesLock is held around every read-modify-write of a user's files: a
// save of the diary (its minute save's child too), a tool's import from
// before it reads to after it saved, a backup, a restore, a password change.
// A process that holds it may take it again (the store's own save inside a
// tool's import). Its file lies beside the users' folders, named after the
// user without regard to case, so that a restore that swaps her folder keeps
// it and "ann" and "Ann" share it.
//
// UserSession marks a diary session: held by the diary from the login to
// the end of the session, so that a tool does not write files the diary
// would save over at its next minute.
#pragma once

#include <memory>
#include <string>

#include "core/file_lock.h"
#include "core/types.h"

class UserFilesLock {
 public:
  UserFilesLock() = default;
  ~UserFilesLock() { Unlock(); }
  UserFilesLock(const UserFilesLock&) = delete;
  UserFilesLock& operator=(const UserFilesLock&) = delete;

  // Waits while another process writes the user's files. False (last-error
  // code set) when the name cannot be a folder or the lock cannot be made.
  bool Lock(LPCWSTR user);
  void Unlock();

 private:
  std::u16string key_;  // the folded name while held
};

class UserSession {
 public:
  UserSession() = default;
  ~UserSession() { End(); }
  UserSession(const UserSession&) = delete;
  UserSession& operator=(const UserSession&) = delete;

  bool Begin(LPCWSTR user);
  void End() { lock_.Release(); }

 private:
  platform::FileLock lock_;
};

// Whether a diary has a session of this user open on the device root.
bool UserSessionOpen(LPCWSTR user);
