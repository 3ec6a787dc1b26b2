// SPDX-License-Identifier: GPL-3.0-or-later
// The registry file's reader. Whatever the file holds, the calls answer with
// their defined codes; a file that is accepted, changed and written back
// reads again as the same registry. Three folders take turns as the device
// root, so that the registry reads each file afresh.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/registry.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string UseRoot(const char* name) {
  const std::string root = fuzz::Root().Root() + "/" + name;
  std::filesystem::create_directories(root);
  setenv("LUNETTA_ROOT", root.c_str(), 1);
  return root;
}

bool IsReadCode(LONG code) { return code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND || code == ERROR_MORE_DATA; }

// Sets a value of our own, which makes the registry write its whole file.
std::vector<unsigned char> WriteBack(DWORD mark) {
  HKEY key = nullptr;
  fuzz::Check(RegCreateKeyExW(HKEY_CURRENT_USER, u"FuzzCheck", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr) == ERROR_SUCCESS,
              "an accepted registry takes a new key");
  fuzz::Check(RegSetValueExW(key, u"Mark", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mark), sizeof mark) ==
                  ERROR_SUCCESS,
              "an accepted registry takes a new value");
  RegCloseKey(key);
  return platform::TestDeviceRoot::ReadBytes(platform::RegistryPath());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Root();
  fuzz::EmptyRoot();
  const std::string first = UseRoot("a");
  platform::TestDeviceRoot::WriteBytes(first + "/registry.txt", std::vector<unsigned char>(data, data + size));

  HKEY key = nullptr;
  const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Lunetta", 0, KEY_READ, &key);
  fuzz::Check(opened == ERROR_SUCCESS || opened == ERROR_FILE_NOT_FOUND, "opening a key answers a defined code");
  if (opened == ERROR_SUCCESS) {
    for (const char16_t* name : {u"CurrentView", u"LastUser", u""}) {
      DWORD type = 0, bytes = 8;
      BYTE small[8];
      fuzz::Check(IsReadCode(RegQueryValueExW(key, name, nullptr, &type, small, &bytes)), "a read answers a defined code");
      bytes = 0;
      fuzz::Check(IsReadCode(RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes)), "a size query answers a defined code");
    }
    RegCloseKey(key);
  }
  // A damaged file was set aside: nothing more to check.
  for (const auto& entry : std::filesystem::directory_iterator(first)) {
    if (entry.path().filename().string().rfind("registry.txt.damaged", 0) == 0) return 0;
  }
  const auto written = WriteBack(1);
  UseRoot("b");
  platform::TestDeviceRoot::WriteBytes(platform::RegistryPath(), written);
  const auto rewritten = WriteBack(2);
  UseRoot("c");
  platform::TestDeviceRoot::WriteBytes(platform::RegistryPath(), rewritten);
  fuzz::Check(WriteBack(1) == written, "what was written reads back as the same registry");
  return 0;
}
