#include "core/device_root.h"

#include <dirent.h>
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

// The handheld's file system ignores case; so does a device path here. A
// simple upper-case mapping of the scripts people write names in.
char16_t FoldCase(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<char16_t>(c & ~1u);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return static_cast<char16_t>(c % 2 == 0 ? c - 1 : c);
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return static_cast<char16_t>(c - 0x20);
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 0x25);
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 0x3F);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name but for case; empty when none.
// An exact match never reaches here.
std::string EntryIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  const std::u16string wanted = ToUtf16(name);
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    if (SameIgnoringCase(ToUtf16(entry->d_name), wanted)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

std::u16string FoldedName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = FoldCase(c);
  return folded;
}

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
  std::string tail;
  for (char c : ToUtf8(device)) tail += c == '\\' ? '/' : c;
  if (Exists(path + tail)) return path + tail;
  // Each part that does not exist as written takes the name of an entry that
  // differs only in case ("ann" finds Ann's folder); a part that matches
  // nothing keeps the case it was given, so a new folder is named as typed.
  size_t start = 0;
  while (start <= tail.size()) {
    size_t end = tail.find('/', start);
    if (end == std::string::npos) end = tail.size();
    const std::string part = tail.substr(start, end - start);
    std::string next = path + part;
    if (!part.empty() && part != "." && part != ".." && !Exists(next)) {
      const std::string other = EntryIgnoringCase(path.empty() ? "/" : path, part);
      if (other.empty()) return path + tail.substr(start);
      next = path + other;
    }
    path = std::move(next);
    if (end == tail.size()) break;
    path += '/';
    start = end + 1;
  }
  return path;
}

bool MakeDeviceRoot() {
  std::string root = DeviceRoot();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return MakeFolderWithParents(root);
}

}  // namespace platform
