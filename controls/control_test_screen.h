// Test fixture of the controls: a white top-level window on the headless
// screen for the control under test, and the screen's pixels read back in a
// control's client coordinates.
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

// A white top-level window over the whole screen, parent_ of the control
// under test. The clock is the test's to set; it is cleared afterwards.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wmtest::Reset();
    const platform::Surface& screen = platform::Screen();
    parent_ = wmtest::Make(nullptr, 0, 0, screen.width, screen.height, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(parent_);
  }
  void TearDown() override {
    wmtest::Reset();
    unsetenv("LUNETTA_CLOCK");
  }

  static void Paint(HWND window) { UpdateWindow(window); }

  HWND parent_ = nullptr;
};

}  // namespace controltest
