// SPDX-License-Identifier: GPL-3.0-or-later
// The logical DPI: where it comes from, what follows it, and that drawing at
// 192 DPI is drawn at its own pixels rather than 96 DPI's blown up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gdi.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

TEST(DpiTest, ScaleComesFromTheEnvironmentWithinLimits) {
  struct Case {
    const char* value;
    int scale;
    const char* said;  // on stderr
  } const cases[] = {{"", 0, ""},   {"1", 1, ""},   {"3", 3, ""},   {"16", 16, ""},
                     {"0", 0, "is not"}, {"17", 0, "is not"}, {"2x", 0, "is not"}, {"-1", 0, "is not"}};
  for (const auto& c : cases) {
    // Each in a process of its own: the value is read once.
    EXPECT_EXIT(
        {
          setenv("LUNETTA_SCALE", c.value, 1);
          const int dpi = c.scale ? 96 * c.scale : 96;
          std::exit(platform::RequestedScale() == c.scale && platform::LogicalDpi() == dpi &&
                            GetDeviceCaps(nullptr, LOGPIXELSX) == dpi && GetDeviceCaps(nullptr, LOGPIXELSY) == dpi
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), c.said)
        << c.value;
  }
}

TEST(DpiTest, TheHandheldsScreenAtTheScaleUnlessTheScreenIsGiven) {
  struct Case {
    const char* scale;
    const char* screen;
    int width, height;
    bool fixed;
  } const cases[] = {{"1", "", 240, 320, false},
                     {"2", "", 480, 640, false},
                     {"3", "", 720, 960, false},
                     {"2", "360x720", 360, 720, true}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          setenv("LUNETTA_SCALE", c.scale, 1);
          setenv("LUNETTA_SCREEN", c.screen, 1);
          const platform::Surface& screen = platform::Screen();
          std::exit(screen.width == c.width && screen.height == c.height && platform::ScreenSizeFixed() == c.fixed &&
                            GetDeviceCaps(nullptr, HORZRES) == c.width
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.scale << " " << c.screen;
  }
}

// Text drawn with the system font into a fresh surface: the box of its ink.
struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int blocky = 0, blocks = 0;  // 2 x 2 blocks with ink in them, and those of one colour
};

Ink DrawSample(int dpi) {
  platform::SetLogicalDpi(dpi);
  platform::Surface surface(400, 100);
  HDC dc = platform::CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, surface.width, surface.height});
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  const char16_t text[] = u"Menstrual 1234 Wg";
  ExtTextOutW(dc, 0, 0, 0, nullptr, text, static_cast<UINT>(std::char_traits<char16_t>::length(text)), nullptr);
  platform::DestroySurfaceDC(dc);
  Ink ink;
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x)
      if (surface.At(x, y) != 0xFFFFFF) {
        ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1), ink.bottom = std::max(ink.bottom, y + 1);
      }
  for (int y = 0; y + 1 < surface.height; y += 2)
    for (int x = 0; x + 1 < surface.width; x += 2) {
      const std::uint32_t a = surface.At(x, y), b = surface.At(x + 1, y), c = surface.At(x, y + 1),
                          d = surface.At(x + 1, y + 1);
      if (a == 0xFFFFFF && b == 0xFFFFFF && c == 0xFFFFFF && d == 0xFFFFFF) continue;
      ++ink.blocks;
      ink.blocky += a == b && a == c && a == d;
    }
  return ink;
}

TEST(DpiTest, TextAtTwiceTheDpiIsTwiceAsLargeAndDrawnAtItsOwnPixels) {
  const Ink small = DrawSample(96);
  const Ink large = DrawSample(192);
  platform::SetLogicalDpi(96);
  // Nine points: 12 pixels of character height at 96 DPI, 24 at 192.
  // The hinting rounds each size to its own pixels, so the ink is about, not
  // exactly, twice as tall and wide.
  const double taller = double(large.bottom - large.top) / (small.bottom - small.top);
  const double wider = double(large.right - large.left) / (small.right - small.left);
  EXPECT_NEAR(taller, 2.0, 0.25);
  EXPECT_NEAR(wider, 2.0, 0.25);
  // A picture blown up from 96 DPI would be made of whole 2 x 2 blocks; the
  // glyphs' own outlines at 24 pixels are not.
  ASSERT_GT(large.blocks, 0);
  EXPECT_LT(large.blocky * 10, large.blocks * 9) << large.blocky << " of " << large.blocks << " blocks are one colour";
}

TEST(DpiTest, SystemMetricsAndStockFontsFollowTheDpi) {
  struct Case {
    int index, at96;
  } const cases[] = {{SM_CXVSCROLL, 13}, {SM_CYHSCROLL, 13}, {SM_CYMENU, 26}, {SM_CXICON, 32}, {SM_CXEDGE, 2}};
  for (int scale : {1, 2, 3}) {
    platform::SetLogicalDpi(96 * scale);
    for (const auto& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.at96 * scale) << c.index << " x" << scale;
    LOGFONTW font{};
    ASSERT_TRUE(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font));
    EXPECT_EQ(font.lfHeight, -12 * scale);
    EXPECT_EQ(platform::Scaled(5), 5 * scale);
    EXPECT_EQ(platform::PointsToPixels(9), 12 * scale);
  }
  platform::SetLogicalDpi(96);
}

}  // namespace
