#include "core/device_root.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "core/last_error.h"
#include "core/unicode.h"

namespace platform {
namespace {

bool Fail(int err) {
  SetLastError(ErrorFromErrno(err));
  return false;
}

bool MakeFolderWithParents(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) || Fail(ENOTDIR);
  if (errno != ENOENT) return Fail(errno);
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolderWithParents(path.substr(0, slash))) return false;
  if (mkdir(path.c_str(), 0700) == 0) return true;
  const int err = errno;
  // Another program may have made it at the same moment.
  if (err == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  return Fail(err == EEXIST ? ENOTDIR : err);
}

}  // namespace

std::string DeviceRoot() {
  if (const char* root = std::getenv("LUNETTA_ROOT"); root && *root) return root;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/lunetta";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/lunetta";
}

std::string HostPath(LPCWSTR devicePath) {
  std::u16string_view device = devicePath ? std::u16string_view(devicePath) : std::u16string_view();
  std::string path = DeviceRoot();
  if (device.empty() || device.front() != u'\\') path += '/';
  for (char c : ToUtf8(device)) path += c == '\\' ? '/' : c;
  return path;
}

bool MakeDeviceRoot() {
  std::string root = DeviceRoot();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return MakeFolderWithParents(root);
}

}  // namespace platform
