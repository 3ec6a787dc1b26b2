// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels that everything is drawn into.
//
// A Surface is a plain 32-bit framebuffer: one pixel a word, 0x00RRGGBB, rows
// top to bottom. The logical screen is one; compatible bitmaps are others. The
// drawing layer draws into surfaces through device contexts; the window manager
// makes a device context for a window from the screen, the window's origin and
// its visible rectangle; the host shows the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/types.h"

namespace platform {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, 0x00RRGGBB

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0xFFFFFF) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  std::uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
  const std::uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
};

// 0x00BBGGRR <-> 0x00RRGGBB.
constexpr std::uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF FromPixel(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// The logical screen, sized on first use from LUNETTA_SCREEN=WxH, else the
// handheld's 240 x 320 at the logical DPI's scale (480 x 640 at 192 DPI).
Surface& Screen();

// LUNETTA_SCREEN fixes the screen's size: the host window's size does not change it.
bool ScreenSizeFixed();

// A new size for the screen (the host's window was resized): the shell's bars
// and the work area follow, top-level windows that filled the old work area or
// screen fill the new one (laying themselves out on WM_SIZE), others are moved
// back onto it, every top-level window is told WM_SETTINGCHANGE
// (SPI_SETWORKAREA), and everything is painted again.
void ResizeScreen(int width, int height);

// A device context drawing into `target`: logical (0, 0) lies at `origin` in
// target pixels, and nothing outside `clip` (target pixels) is ever touched.
// The window manager uses it for window and paint contexts.
HDC CreateSurfaceDC(Surface* target, POINT origin, RECT clip);
void DestroySurfaceDC(HDC dc);

// For tests that check what lands where: each line of text and each polygon
// drawn, with the box of its ink and the box it was allowed to cover (the
// context's clip with the call's own clip rectangle), in target pixels, before
// clipping. A line whose ink leaves its allowed box is cut on the screen.
struct DrawnItem {
  const Surface* target;
  bool text;         // else a polygon
  std::u16string what;  // the text; empty for a polygon
  RECT ink;          // right and bottom exclusive; empty for a line without ink
  RECT allowed;
};
// Called for every item drawn until it is set to nothing again.
void SetDrawObserver(std::function<void(const DrawnItem&)> observer);

// Writes the surface (or the part `area` of it) as an RGB PNG file.
bool SaveSurfacePng(const Surface& surface, const std::string& path, const RECT* area = nullptr);

}  // namespace platform
