#include "core/published_windows.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/device_root.h"
#include "core/unicode.h"

namespace platform {
namespace {

bool SameIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

// A process that has ended, or whose pid now names another program that
// happens to live, cannot be told apart cheaply here; counting the latter
// only ever refuses too much, never too little.
bool ProcessLives(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

bool PublishedWindowExists(LPCWSTR className, LPCWSTR title) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(DeviceRoot()) / ".windows", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    long pid = 0;
    unsigned long long handle = 0;
    char tail = 0;
    // Temporary files have a dot in their name and are not entries yet.
    if (name.find('.') != std::string::npos ||
        std::sscanf(name.c_str(), "%ld-%llx%c", &pid, &handle, &tail) != 2 || pid <= 0 || pid == getpid())
      continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    const size_t newline = text.find('\n');
    if (newline == std::string::npos) continue;
    if (SameIgnoringAsciiCase(ToUtf16(text.substr(0, newline)), className) &&
        ToUtf16(text.substr(newline + 1)) == title && ProcessLives(pid))
      return true;
  }
  return false;
}

}  // namespace platform
