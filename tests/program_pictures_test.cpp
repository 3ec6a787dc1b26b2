// SPDX-License-Identifier: GPL-3.0-or-later
// The picture program keeps rendering: every dialog template, the message
// box, the date picker and the menu bar are made without a failing call and
// written as 240 x 320 PNG files.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A PNG stores width and height big-endian at offsets 16 and 20: after the 8-byte signature come
// the IHDR chunk's 4-byte length and 4-byte type.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
         bytes[at + 3];
}

TEST(ProgramPicturesTest, EveryScreenIsWrittenAtTheScreensSize) {
  auto folder = std::filesystem::temp_directory_path() / ("lunetta_program_pictures_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string err = (folder / "stderr").string();
  // Standard error goes to a file in the folder so its text can be shown if the program fails.
  std::string command = "LUNETTA_HEADLESS=1 LUNETTA_SCREEN=240x320 '" + std::string(LUNETTA_BINARY_DIR) +
                        "/demos/program_pictures' '" + folder.string() + "' >/dev/null 2>'" + err + "'";
  int raw = std::system(command.c_str());
  std::ifstream errors(err);
  std::string message((std::istreambuf_iterator<char>(errors)), {});
  // EXPECT rather than ASSERT, so the files the program did write are still checked below.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << message;

  for (const char* name : {"dialog_103.png", "dialog_108.png", "dialog_109.png", "dialog_113.png", "dialog_117.png",
                           "dialog_121.png", "dialog_122.png", "message_box.png", "date_picker.png", "menu_bar.png"}) {
    SCOPED_TRACE(name);
    std::ifstream in(folder / name, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // More than 24 bytes ensure both size fields can be read; a missing file reads as empty and
    // stops the test here.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(BigEndian(bytes, 16), 240u);
    EXPECT_EQ(BigEndian(bytes, 20), 320u);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
