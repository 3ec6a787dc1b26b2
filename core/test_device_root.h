// SPDX-License-Identifier: GPL-3.0-or-later
// For tests: a fresh, empty device root for the lifetime of the object, and
// a fixed device clock. Header-only so that every layer's tests can use it.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/device_root.h"
#include "core/test_env_var.h"

namespace platform {

class TestDeviceRoot {
 public:
  // clock: a LUNETTA_CLOCK value, or null to leave the clock alone. When the
  // object goes, the root and the clock become what they were before, so
  // that a test never falls back to the user's own root afterwards.
  explicit TestDeviceRoot(const char* clock = "2006-03-10T12:00") {
    if (clock) clock_.emplace("LUNETTA_CLOCK", clock);
  }
  ~TestDeviceRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TestDeviceRoot(const TestDeviceRoot&) = delete;
  TestDeviceRoot& operator=(const TestDeviceRoot&) = delete;

  // One root for the whole test process, removed at exit, for tests whose
  // state outlives a test (the window manager publishes top-level windows
  // in the root). Points LUNETTA_ROOT at it again on every call; the clock
  // is left alone.
  static const TestDeviceRoot& ForThisProcess() {
    static const TestDeviceRoot root(nullptr);
    setenv("LUNETTA_ROOT", root.Root().c_str(), 1);
    return root;
  }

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
  static std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lunetta-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      // Without a folder of its own a test would write into the user's diary.
      std::perror("lunetta test: cannot make a temporary device root");
      std::abort();
    }
    return pattern;
  }

  std::string root_ = MakeFolder();
  TestEnvVar rootVariable_{"LUNETTA_ROOT", root_.c_str()};
  std::optional<TestEnvVar> clock_;
};

}  // namespace platform
