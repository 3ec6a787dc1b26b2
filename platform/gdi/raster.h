// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser: spans, lines and convex shapes in target pixels, clipped to
// one rectangle and mixed by a ROP2 mode. Internal to platform/gdi.
//
// Every primitive first narrows its work to the clip rectangle, so the cost
// depends on the pixels that can change, never on how far away the
// coordinates are, and no coordinate reaches memory outside the surface.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "platform/surface.h"

namespace platform::gdi {

using i64 = long long;

// Where drawing may go: the surface and a clip rectangle inside it.
struct Canvas {
  Surface* surface = nullptr;
  RECT clip{};  // target pixels, inside the surface; empty means nothing is drawn
  int rop2 = 13;  // R2_COPYPEN

  bool Empty() const { return clip.left >= clip.right || clip.top >= clip.bottom; }
};

// Mixes a pen or brush pixel with a destination pixel by a ROP2 mode (1..16).
std::uint32_t Mix(int rop2, std::uint32_t pen, std::uint32_t dst);

// Columns x0..x1-1 of row y.
void FillSpan(const Canvas& c, i64 y, i64 x0, i64 x1, std::uint32_t pixel);
void FillRect(const Canvas& c, i64 left, i64 top, i64 right, i64 bottom, std::uint32_t pixel);

// A cosmetic (one pixel) line from a to b without its last pixel. With a dash
// pattern, phase counts pixels into it; gap pixels get gapPixel when gapOpaque.
// Returns the phase after the line.
struct Dash {
  bool dashed = false;
  bool gapOpaque = false;
  std::uint32_t gapPixel = 0;
};
int ThinLine(const Canvas& c, i64 x0, i64 y0, i64 x1, i64 y1, std::uint32_t pixel, const Dash& dash, int phase);
inline constexpr int DASH_ON = 6;
inline constexpr int DASH_OFF = 3;

// A line `width` pixels wide: every pixel whose centre lies within width/2 of
// the segment (round ends). Even widths put the segment on pixel corners, so
// that width w covers w rows of a horizontal line: w/2 above, the rest below.
void WideLine(const Canvas& c, i64 x0, i64 y0, i64 x1, i64 y1, int width, std::uint32_t pixel);

// A rounded rectangle covering columns left..right-1 and rows top..bottom-1
// with corner ellipses of the given size (0: square corners; the box size: an
// ellipse). A pixel belongs to it when its centre does.
struct RoundShape {
  i64 left, top, right, bottom;
  double cornerWidth, cornerHeight;
  // The shape's columns in row y, inclusive; false when the row has none.
  bool Row(i64 y, i64& x0, i64& x1) const;
};

// The filled polygon (alternate rule, pixels whose top left corner is inside,
// so that a polygon on a rectangle's corners fills what Rectangle fills).
void FillPolygon(const Canvas& c, const POINT* points, int count, i64 dx, i64 dy, std::uint32_t pixel);

}  // namespace platform::gdi
