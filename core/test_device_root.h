// For tests: a fresh, empty device root for the lifetime of the object, and
// a fixed device clock. Header-only so that every layer's tests can use it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/device_root.h"

namespace platform {

class TestDeviceRoot {
 public:
  // clock: a LUNETTA_CLOCK value, or null to leave the clock alone.
  explicit TestDeviceRoot(const char* clock = "2006-03-10T12:00") {
    std::string pattern = (std::filesystem::temp_directory_path() / "lunetta-test-XXXXXX").string();
    root_ = mkdtemp(pattern.data()) ? pattern : std::string();
    setenv("LUNETTA_ROOT", root_.c_str(), 1);
    if (clock) setenv("LUNETTA_CLOCK", clock, 1);
  }
  ~TestDeviceRoot() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    unsetenv("LUNETTA_ROOT");
    unsetenv("LUNETTA_CLOCK");
  }
  TestDeviceRoot(const TestDeviceRoot&) = delete;
  TestDeviceRoot& operator=(const TestDeviceRoot&) = delete;

  const std::string& Root() const { return root_; }
  // Host path of a device path such as u"\\Program Files\\Lunetta\\Ann".
  static std::string Host(const char16_t* devicePath) { return HostPath(devicePath); }

  static std::vector<unsigned char> ReadBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& hostPath, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string root_;
};

}  // namespace platform
