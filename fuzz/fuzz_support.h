// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a device root of their own with the clock
// fixed, writes without the flush to disk (thousands of files a second; the
// reading is what is tested), and a check that stops the run loudly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/last_error.h"
#include "core/test_device_root.h"
#include "resources/strings/string_table.h"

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

// The input of a data-file reader: an odd first byte enciphers the rest with
// a fixed password. The rest becomes the file \In.dat of an empty device
// root; *password is null for a plain file. False for an empty input.
inline bool DataFileInput(const std::uint8_t* data, size_t size, LPCWSTR* password, std::vector<unsigned char>* file) {
  if (size == 0) return false;
  Root();
  EmptyRoot();
  *password = data[0] & 1 ? u"Luna2006" : nullptr;
  file->assign(data + 1, data + size);
  platform::TestDeviceRoot::WriteBytes(platform::TestDeviceRoot::Host(u"\\In.dat"), *file);
  return true;
}

// A load that failed: one of the data-file codes, and nothing kept.
inline void CheckFailedLoad(std::int32_t count) {
  const DWORD code = GetLastError();
  // A file with the modern magic, read with a handheld key, is damaged when
  // its header does not hold and another diary's otherwise.
  Check(code == IDS_NOT_A_DATA_FILE || code == IDS_NEWER_VERSION || code == IDS_FILE_CORRUPTED ||
            code == IDS_USER_PASSWORD_INVALID || code == IDS_FILES_MISMATCHED || code == IDS_FILE_DAMAGED,
        "a failed load reports one of the data-file codes");
  Check(count == 0, "a failed load keeps nothing");
}

// What the table's save wrote to \Out.dat, having read file: the same records
// under the same password behind a 1.0 header, or no file for no records.
inline void CheckWrittenBack(const std::vector<unsigned char>& file, std::int32_t count) {
  const auto written = platform::TestDeviceRoot::ReadBytes(platform::TestDeviceRoot::Host(u"\\Out.dat"));
  if (count == 0) {
    Check(written.empty(), "no records leave no file");
    return;
  }
  std::vector<unsigned char> expected = {'L', 'T', 1, 0};
  expected.insert(expected.end(), file.begin() + 4, file.end());
  Check(written == expected, "the records are written back as they were read");
}

}  // namespace fuzz
