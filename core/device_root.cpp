#include "core/device_root.h"

#include <cstdlib>
#include <string_view>

#include "core/unicode.h"

namespace platform {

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

}  // namespace platform
