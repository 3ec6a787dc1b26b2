/*
 * Opens the host file behind a device path, creating it owner-only when missing, and takes a flock
 * on the open descriptor. The lock lives exactly as long as that descriptor, so Release, and the
 * destructor through it, end the lock by closing it.
 */
#include "core/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/device_root.h"
#include "core/last_error.h"

namespace platform {

bool FileLock::Acquire(LPCWSTR devicePath, Mode mode, bool wait) {
  // Drops any lock this object already holds before taking the new one.
  Release();
  const int fd = open(HostPath(devicePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A missing folder on the path is reported as ENOTDIR.
    SetLastError(ErrorFromErrno(errno == ENOENT ? ENOTDIR : errno));
    return false;
  }
  const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
  int result;
  // A blocking flock that a signal interrupts is retried.
  while ((result = flock(fd, operation)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    const int err = errno;
    close(fd);
    // EWOULDBLOCK only comes from the non-waiting form, when another process holds the lock.
    SetLastError(err == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ErrorFromErrno(err));
    return false;
  }
  fd_ = fd;
  return true;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // ends the lock
  fd_ = -1;
}

}  // namespace platform
