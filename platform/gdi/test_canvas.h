// SPDX-License-Identifier: GPL-3.0-or-later
// Test fixture of the drawing tests: a small white surface with a device
// context on it, and its pixels as rows of characters so that a test can
// state a picture ('#' black, '.' white, other colours by a legend).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace platform::gdi::testing {

class CanvasTest : public ::testing::Test {
 protected:
  explicit CanvasTest(int width = 16, int height = 16) : surface_(width, height) {
    dc_ = CreateSurfaceDC(&surface_, POINT{0, 0}, RECT{0, 0, width, height});
  }
  ~CanvasTest() override { DestroySurfaceDC(dc_); }

  // The pixels of rows top..bottom-1 (all rows when bottom is 0).
  std::vector<std::string> Picture(int top = 0, int bottom = 0) const {
    std::vector<std::string> rows;
    for (int y = top; y < (bottom ? bottom : surface_.height); ++y) {
      std::string row;
      for (int x = 0; x < surface_.width; ++x) row += Letter(surface_.At(x, y));
      rows.push_back(row);
    }
    return rows;
  }

  // Pixels of the colour, as a count.
  int Count(COLORREF colour) const {
    int n = 0;
    for (auto p : surface_.pixels) n += p == ToPixel(colour);
    return n;
  }

  // The smallest rectangle holding every pixel that is not white.
  RECT Ink() const {
    RECT r{surface_.width, surface_.height, 0, 0};
    for (int y = 0; y < surface_.height; ++y) {
      for (int x = 0; x < surface_.width; ++x) {
        if (surface_.At(x, y) == 0xFFFFFF) continue;
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    }
    return r;
  }

  Surface surface_;
  HDC dc_ = nullptr;
  std::map<std::uint32_t, char> legend_{{0x000000, '#'}, {0xFFFFFF, '.'}};

 private:
  char Letter(std::uint32_t pixel) const {
    auto it = legend_.find(pixel);
    return it == legend_.end() ? '?' : it->second;
  }
};

// A rectangle as something gtest can compare and print.
inline std::array<LONG, 4> Box(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace platform::gdi::testing
