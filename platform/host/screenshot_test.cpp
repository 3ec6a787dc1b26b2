/*
 * Checks that SaveScreenshot writes the whole screen, or a window's rectangle cut to the screen,
 * with the right PNG size, and fails for off-screen frames and handles that are not windows. Also
 * checks that a requested screenshot and the first-frame marker are written on the first wait
 * only, while the screenshot key writes the file again. Each test runs in its own temporary folder
 * with fresh test windows.
 */
#include "platform/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/surface.h"
#include "platform/test_windows.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG file's header, or nothing when it is none.
std::optional<std::pair<int, int>> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  // A PNG starts with an 8-byte signature whose bytes 1 to 3 are "PNG", then the IHDR chunk's
  // length and type, then width and height.
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return std::nullopt;
  // Big-endian: bytes 00 00 00 F0 give 240.
  auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
  return std::pair{be(16), be(20)};
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wmtest::Reset();
    // The process id keeps test processes that run side by side apart.
    dir_ = fs::temp_directory_path() / ("lunetta-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ::unsetenv("LUNETTA_SCREENSHOT");
    fs::remove_all(dir_);
    wmtest::Reset();
  }
  fs::path dir_;
};

TEST_F(ScreenshotTest, ScreenOrOneWindowsRectangle) {
  const Surface& screen = Screen();
  ASSERT_TRUE(SaveScreenshot(dir_ / "screen.png"));
  EXPECT_EQ(PngSize(dir_ / "screen.png"), std::pair(screen.width, screen.height));

  // Frames are left, top, right, bottom: {10, 20, 60, 60} is 50 wide and 40 high. The one starting
  // at screen.width is cut to nothing.
  struct Case {
    RECT frame;
    std::optional<std::pair<int, int>> size;
  } const cases[] = {
      {{10, 20, 60, 60}, std::pair(50, 40)},
      {{-10, -5, 30, 25}, std::pair(30, 25)},  // cut to the screen
      {{screen.width, 0, screen.width + 20, 20}, std::nullopt},  // off the screen
  };
  for (const auto& c : cases) {
    HWND w = wmtest::Make(nullptr, c.frame.left, c.frame.top, c.frame.right - c.frame.left,
                          c.frame.bottom - c.frame.top, WS_POPUP | WS_VISIBLE);
    fs::path file = dir_ / "window.png";
    // A file left by an earlier case would otherwise pass as this case's output.
    fs::remove(file);
    EXPECT_EQ(SaveScreenshot(file, w), c.size.has_value()) << c.frame.left;
    EXPECT_EQ(PngSize(file), c.size) << c.frame.left;
    DestroyWindow(w);
  }
  // No window was made for this handle, so IsWindow rejects it.
  EXPECT_FALSE(SaveScreenshot(dir_ / "none.png", reinterpret_cast<HWND>(std::uintptr_t{0x7FFFFFF8})));
}

TEST_F(ScreenshotTest, RequestedOneIsTakenOnce) {
  // A new name each run: the request is taken once per path in a process.
  static int run = 0;
  const fs::path file = dir_ / ("requested-" + std::to_string(++run) + ".png");
  const fs::path shown = dir_ / "first-frame";
  ::setenv("LUNETTA_SCREENSHOT", file.c_str(), 1);
  ::setenv("LUNETTA_FIRST_FRAME", shown.c_str(), 1);
  TakeRequestedScreenshot();
  ::unsetenv("LUNETTA_FIRST_FRAME");
  ASSERT_TRUE(PngSize(file));
  std::ifstream marker(shown);
  std::string said;
  std::getline(marker, said);
  EXPECT_EQ(said, "shown") << "the first frame is marked with the screenshot";
  fs::remove(file);
  // The path matches the one already taken, so nothing is written.
  TakeRequestedScreenshot();
  EXPECT_FALSE(fs::exists(file)) << "only the first time the program waits";

  // The screenshot key writes it again, and says where.
  ::testing::internal::CaptureStderr();
  // Ignores what was taken and saves to the still-set LUNETTA_SCREENSHOT path.
  SaveScreenshotOnRequest();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(file.string()), std::string::npos);
  EXPECT_TRUE(PngSize(file));
}

}  // namespace
}  // namespace platform
