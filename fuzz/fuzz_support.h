// What the fuzz targets share: a device root of their own with the clock
// fixed, writes without the flush to disk (thousands of files a second; the
// reading is what is tested), and a check that stops the run loudly.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/test_device_root.h"

namespace fuzz {

inline platform::TestDeviceRoot& Root() {
  static platform::TestDeviceRoot root("2006-03-10T12:00");
  static const bool quick = (platform::SetDurableWrites(false), true);
  (void)quick;
  return root;
}

// A property of the code under test failed: libFuzzer keeps the input.
inline void Check(bool ok, const char* property) {
  if (ok) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}

// Removes everything in the device root, so that what one input left behind
// (set-aside files, saved tables) cannot change the next.
inline void EmptyRoot() {
  for (const auto& entry : std::filesystem::directory_iterator(Root().Root())) {
    std::filesystem::remove_all(entry.path());
  }
}

}  // namespace fuzz
