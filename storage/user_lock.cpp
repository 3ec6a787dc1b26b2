#include "storage/user_lock.h"

#include <map>

#include "core/device_root.h"
#include "core/files.h"
#include "core/last_error.h"
#include "resources/strings/string_table.h"
#include "storage/folders.h"

namespace {

// The lock file of one kind for user, beside the users' folders; false
// (IDS_INVALID_USER_NAME) for a name that cannot be a folder.
bool LockPath(LPCWSTR user, const char16_t* kind, std::u16string* path) {
  if (!IsValidUserName(user)) {
    SetLastError(IDS_INVALID_USER_NAME);
    return false;
  }
  WCHAR folder[MAX_PATH];
  ProgramFolder(folder, MAX_PATH);
  if (!CreateFolderPath(folder)) {
    platform::SetFailureDetail(folder, u"the folder could not be made");
    return false;
  }
  *path = std::u16string(folder) + kind + platform::FoldedName(user);
  return true;
}

// The locks this process holds, by file, with how often each was taken.
struct Held {
  std::unique_ptr<platform::FileLock> lock;
  int count = 0;
};
std::map<std::u16string, Held>& HeldLocks() {
  static std::map<std::u16string, Held> held;
  return held;
}

}  // namespace

bool UserFilesLock::Lock(LPCWSTR user) {
  Unlock();
  std::u16string path;
  if (!LockPath(user, u".lock-", &path)) return false;
  Held& held = HeldLocks()[path];
  if (held.count == 0) {
    held.lock = std::make_unique<platform::FileLock>();
    if (!held.lock->Acquire(path.c_str(), platform::FileLock::Mode::Exclusive, true)) {
      HeldLocks().erase(path);
      return false;
    }
  }
  ++held.count;
  key_ = path;
  return true;
}

void UserFilesLock::Unlock() {
  if (key_.empty()) return;
  auto it = HeldLocks().find(key_);
  if (it != HeldLocks().end() && --it->second.count <= 0) HeldLocks().erase(it);
  key_.clear();
}

bool UserSession::Begin(LPCWSTR user) {
  std::u16string path;
  // Exclusive, so that the probes of any number of tools (shared) never meet
  // one another; there is one diary per device root.
  return LockPath(user, u".session-", &path) &&
         lock_.Acquire(path.c_str(), platform::FileLock::Mode::Exclusive, false);
}

bool UserSessionOpen(LPCWSTR user) {
  std::u16string path;
  if (!LockPath(user, u".session-", &path)) return false;
  platform::FileLock probe;
  return !probe.Acquire(path.c_str(), platform::FileLock::Mode::Shared, false) &&
         GetLastError() == ERROR_SHARING_VIOLATION;
}
