// SPDX-License-Identifier: GPL-3.0-or-later
// The control screen of the tests and the benchmarks: a white top-level
// window over the headless screen for the controls under test, and the
// screen's pixels read back in a control's client coordinates.
//
// Benchmarks use the same window (Backdrop) and choose a screen large enough
// for every size they measure before it is first used (UseScreenOf).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/surface.h"
#include "platform/test_windows.h"
#include "platform/window.h"

// So that gtest can compare and print points.
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, const POINT& p) { return out << "(" << p.x << ", " << p.y << ")"; }

namespace controltest {

// The screen's colour at a client point of the window.
inline COLORREF PixelAt(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return platform::FromPixel(platform::Screen().At(p.x, p.y));
}

// The client points of the window inside area that have the colour, row by row.
inline std::vector<POINT> PointsOf(HWND window, const RECT& area, COLORREF colour) {
  std::vector<POINT> found;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (PixelAt(window, x, y) == colour) found.push_back(POINT{x, y});
    }
  }
  return found;
}

// The text metrics a fresh device context of the window starts with.
inline TEXTMETRICW SystemFontMetrics(HWND window) {
  HDC dc = GetDC(window);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(window, dc);
  return metrics;
}

// Closes what an earlier user left and shows a white top-level window over
// the whole screen, in a device root of the process's own (top-level windows
// are announced there). Null when it cannot be made.
inline HWND Backdrop() {
  wmtest::Reset();
  const platform::Surface& screen = platform::Screen();
  return wmtest::Make(nullptr, 0, 0, screen.width, screen.height, WS_POPUP | WS_VISIBLE);
}

// Sizes the headless screen as `size` ("WxH") unless LUNETTA_SCREEN says
// otherwise. Only before the screen's first use.
inline void UseScreenOf(const char* size) { setenv("LUNETTA_SCREEN", size, 0); }

// Whether the screen can hold a control of that size; a benchmark that it
// cannot is skipped with SCREEN_TOO_SMALL.
inline constexpr char SCREEN_TOO_SMALL[] = "the screen (LUNETTA_SCREEN) is smaller than the controls";
inline bool ScreenHolds(int width, int height) {
  const platform::Surface& screen = platform::Screen();
  return screen.width >= width && screen.height >= height;
}

// The backdrop as parent_ of the control under test. The clock is the test's
// to set; it is cleared afterwards.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = Backdrop();
    ASSERT_TRUE(parent_);
  }
  // Destroyed first so that the reset's pump repaints the screen under it.
  void TearDown() override {
    DestroyWindow(parent_);
    wmtest::Reset();
    unsetenv("LUNETTA_CLOCK");
  }

  static void Paint(HWND window) { UpdateWindow(window); }

  HWND parent_ = nullptr;
};

}  // namespace controltest
