// SPDX-License-Identifier: GPL-3.0-or-later
// At 96 DPI on the handheld's 240 x 320 screen every picture is the one the
// program drew before it knew of other DPIs, byte for byte: the files in
// tests/pictures_96dpi/ were written by the picture programs of that time.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened reads as an empty string, so
// comparing against it fails instead of throwing.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(Pictures96DpiTest, EveryPictureIsAsBefore) {
  const fs::path expected = fs::path(LUNETTA_SOURCE_DIR) / "tests" / "pictures_96dpi";
  // The process id in the folder name keeps two runs of this test at once from writing into the
  // same folder.
  const fs::path folder = fs::temp_directory_path() / ("lunetta_pictures_96dpi_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const char* program : {"program_pictures", "views_pictures", "login_pictures", "backup_pictures"}) {
    // The environment fixes screen, scale and clock, so each program draws the same pixels on
    // every run and writes its pictures into folder.
    const std::string command = "LUNETTA_HEADLESS=1 LUNETTA_SCREEN=240x320 LUNETTA_SCALE=1 "
                                "LUNETTA_CLOCK=2024-03-11T10:00 '" +
                                std::string(LUNETTA_BINARY_DIR) + "/demos/" + program + "' '" + folder.string() +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A failing program only marks the test failed; the loop goes on so the other programs still
    // write their pictures for the comparison below.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program;
  }
  std::set<std::string> written;
  // written holds every file the programs produced; each one matched against a reference is
  // erased, so what remains at the end has no reference picture.
  for (const auto& entry : fs::directory_iterator(folder)) written.insert(entry.path().filename().string());
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(expected)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    // ASSERT stops the test at the first reference picture that no program wrote.
    ASSERT_TRUE(written.count(name)) << "not written";
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(folder / name)) << "differs; the new one is " << (folder / name);
    written.erase(name);
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no pictures to compare with in " << expected;
  EXPECT_TRUE(written.empty()) << written.size() << " pictures have no older one to compare with, e.g. "
                               << (written.empty() ? "" : *written.begin());
  // On failure the folder is kept, so the differing pictures stay at the path printed above.
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
