// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery keeps rendering: it draws every case without a failing call and
// writes its whole sheet as a PNG.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
         bytes[at + 3];
}

TEST(GalleryTest, DrawsEveryCaseIntoOnePng) {
  auto folder = std::filesystem::temp_directory_path() / ("lunetta_gallery_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string png = (folder / "gallery.png").string(), err = (folder / "stderr").string();
  std::string command = "'" + std::string(LUNETTA_BINARY_DIR) + "/demos/gallery' '" + png + "' >/dev/null 2>'" + err + "'";
  int raw = std::system(command.c_str());
  std::ifstream errors(err);
  std::string message((std::istreambuf_iterator<char>(errors)), {});
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << message;

  std::ifstream in(png, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove_all(folder);
  ASSERT_GT(bytes.size(), 24u);
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
  EXPECT_EQ(BigEndian(bytes, 16), 600u);  // three panels of 200 x 150 a row, four rows
  EXPECT_EQ(BigEndian(bytes, 20), 600u);
}

}  // namespace
