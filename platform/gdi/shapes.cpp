// SPDX-License-Identifier: GPL-3.0-or-later
// Lines, shapes, fills and single pixels on a device context.
#include <algorithm>
#include <vector>

#include "core/last_error.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/surface.h"

using namespace platform::gdi;

namespace {

Canvas CanvasOf(const HDC__* dc, int rop2) { return Canvas{dc->Target(), dc->clip, rop2}; }

HDC__* Valid(HDC handle) {
  HDC__* dc = Dc(handle);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

bool PenVisible(const HDC__* dc) { return dc->pen->style != PS_NULL; }
bool BrushVisible(const HDC__* dc) { return !dc->brush->hollow; }

Dash DashOf(const HDC__* dc) {
  Dash dash;
  dash.dashed = dc->pen->style == PS_DASH;
  dash.gapOpaque = dc->bkMode == OPAQUE;
  dash.gapPixel = PixelFor(dc, dc->bkColor);
  return dash;
}

// Pen and brush pixels of a path drawn into a canvas at an offset from the
// context's logical coordinates.
struct PathInk {
  std::uint32_t pen, brush;
  Dash dash;
};

int Segment(const HDC__* dc, const Canvas& c, i64 ox, i64 oy, POINT a, POINT b, const PathInk& ink, int phase) {
  if (dc->pen->width > 1) {
    WideLine(c, a.x + ox, a.y + oy, b.x + ox, b.y + oy, dc->pen->width, ink.pen);
    return phase;
  }
  return ThinLine(c, a.x + ox, a.y + oy, b.x + ox, b.y + oy, ink.pen, ink.dash, phase);
}

// Polygon and Polyline. Copying draws straight into the target; any other
// mixing mode first marks the pixels in a mask of the clip, so that a pixel
// where the outline meets the inside or a joint of a wide pen is mixed once.
void DrawPath(const HDC__* dc, const POINT* points, int count, bool closed, bool fill) {
  Canvas c = CanvasOf(dc, dc->rop2);
  if (c.Empty()) return;
  PathInk ink{PixelFor(dc, dc->pen->color), PixelFor(dc, dc->brush->color), DashOf(dc)};
  bool direct = dc->rop2 == R2_COPYPEN;
  i64 ox = dc->origin.x, oy = dc->origin.y;
  platform::Surface mask;
  Canvas into = c;
  PathInk marks = ink;
  if (!direct) {
    mask = platform::Surface(c.clip.right - c.clip.left, c.clip.bottom - c.clip.top, 0);
    into = Canvas{&mask, RECT{0, 0, mask.width, mask.height}, R2_COPYPEN};
    ox -= c.clip.left;
    oy -= c.clip.top;
    marks.brush = 1, marks.pen = 2, marks.dash.gapPixel = 3;
  }
  if (fill && BrushVisible(dc)) FillPolygon(into, points, count, ox, oy, marks.brush);
  if (PenVisible(dc)) {
    int phase = 0;
    for (int i = 0; i + 1 < count; ++i) phase = Segment(dc, into, ox, oy, points[i], points[i + 1], marks, phase);
    if (closed) Segment(dc, into, ox, oy, points[count - 1], points[0], marks, phase);
  }
  if (direct) return;
  const std::uint32_t inks[] = {0, ink.brush, ink.pen, ink.dash.gapPixel};
  for (int y = 0; y < mask.height; ++y) {
    const std::uint32_t* m = mask.Row(y);
    std::uint32_t* out = c.surface->Row(y + c.clip.top) + c.clip.left;
    for (int x = 0; x < mask.width; ++x) {
      if (m[x]) out[x] = Mix(dc->rop2, inks[m[x]], out[x]);
    }
  }
}

// Outline and inside of a rounded shape, row by row, so that no pixel is
// mixed twice (which R2_NOTXORPEN would undo).
struct ShapeRows {
  RoundShape outer, inner;
  bool thin;  // one-pixel outline: the outer rows minus those inside all four neighbours

  // Row y's outline as up to two spans (inclusive) and its inside.
  struct Parts {
    bool any = false;
    i64 left0 = 0, left1 = -1, right0 = 0, right1 = -1, in0 = 0, in1 = -1;
  };
  Parts At(i64 y) const {
    Parts p;
    i64 x0, x1;
    if (!outer.Row(y, x0, x1)) return p;
    p.any = true;
    i64 in0 = 0, in1 = -1;
    if (thin) {
      i64 a0, a1, b0, b1;
      if (outer.Row(y - 1, a0, a1) && outer.Row(y + 1, b0, b1)) {
        in0 = std::max({x0 + 1, a0, b0});
        in1 = std::min({x1 - 1, a1, b1});
      }
    } else if (!inner.Row(y, in0, in1)) {
      in0 = 0, in1 = -1;
    }
    if (in0 <= in1) {
      p.in0 = in0, p.in1 = in1;
      p.left0 = x0, p.left1 = in0 - 1;
      p.right0 = in1 + 1, p.right1 = x1;
    } else {  // no inside: the row is all outline, split between the two sides
      i64 mid = x0 + (x1 - x0) / 2;
      p.left0 = x0, p.left1 = mid;
      p.right0 = mid + 1, p.right1 = x1;
    }
    return p;
  }
};

// The dash pattern follows the outline clockwise from the top row: down the
// right side, then up the left side, so pixels are counted in path order.
void DashedOutline(HDC__* dc, const Canvas& c, const ShapeRows& rows, std::uint32_t pixel) {
  constexpr int PERIOD = DASH_ON + DASH_OFF;
  Dash dash = DashOf(dc);
  i64 top = rows.outer.top, bottom = rows.outer.bottom;
  double middle = (double(top) + double(bottom)) / 2;
  i64 index = 0;
  auto run = [&](i64 y, i64 x0, i64 x1, bool leftToRight) {
    if (x0 > x1) return;
    // Only the steps that land inside the clip are visited; the count goes on past the others.
    i64 first = leftToRight ? c.clip.left - x0 : x1 - (c.clip.right - 1);
    i64 last = leftToRight ? c.clip.right - 1 - x0 : x1 - c.clip.left;
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, x1 - x0);
    if (y < c.clip.top || y >= c.clip.bottom) last = -1;
    for (i64 i = first; i <= last; ++i) {
      i64 x = leftToRight ? x0 + i : x1 - i;
      if ((index + i) % PERIOD < DASH_ON) {
        FillSpan(c, y, x, x + 1, pixel);
      } else if (dash.gapOpaque) {
        FillSpan(c, y, x, x + 1, dash.gapPixel);
      }
    }
    index += x1 - x0 + 1;
  };
  for (i64 y = top; y < bottom; ++y) {
    ShapeRows::Parts p = rows.At(y);
    bool upper = double(y) + 0.5 < middle;
    if (y == top || y == bottom - 1) {
      if (p.any) run(y, p.left0, p.right1, upper);
    } else if (p.any) {
      run(y, p.right0, p.right1, upper);
    }
  }
  for (i64 y = bottom - 2; y > top; --y) {
    ShapeRows::Parts p = rows.At(y);
    bool upper = double(y) + 0.5 < middle;
    if (p.any) run(y, p.left0, p.left1, upper);
  }
}

// Rectangle, RoundRect and Ellipse: the box is columns left..right-1, rows
// top..bottom-1; an ellipse is a rounded rectangle whose corners are the box.
BOOL DrawRoundShape(HDC handle, i64 left, i64 top, i64 right, i64 bottom, double cw, double ch, bool ellipse) {
  HDC__* dc = Valid(handle);
  if (!dc) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left += dc->origin.x, right += dc->origin.x;
  top += dc->origin.y, bottom += dc->origin.y;
  Canvas c = CanvasOf(dc, dc->rop2);
  std::uint32_t brush = PixelFor(dc, dc->brush->color);
  std::uint32_t pen = PixelFor(dc, dc->pen->color);
  auto corner = [&](double size, i64 box) { return ellipse ? double(box) : std::max(0.0, size); };

  if (!PenVisible(dc)) {
    if (!BrushVisible(dc)) return TRUE;
    RoundShape fill{left, top, right - 1, bottom - 1, corner(cw, right - 1 - left), corner(ch, bottom - 1 - top)};
    for (i64 y = std::max<i64>(fill.top, c.clip.top); y < std::min<i64>(fill.bottom, c.clip.bottom); ++y) {
      i64 x0, x1;
      if (fill.Row(y, x0, x1)) FillSpan(c, y, x0, x1 + 1, brush);
    }
    return TRUE;
  }

  int w = std::max(dc->pen->width, 1);
  ShapeRows rows{};
  rows.thin = w == 1;
  i64 out = w / 2, in = w - 1 - w / 2;  // how far the pen reaches outside and inside the path
  rows.outer = RoundShape{left - out, top - out, right + in, bottom + in, 0, 0};
  rows.outer.cornerWidth = ellipse ? double(rows.outer.right - rows.outer.left) : (cw > 0 ? cw + (w - 1) : 0);
  rows.outer.cornerHeight = ellipse ? double(rows.outer.bottom - rows.outer.top) : (ch > 0 ? ch + (w - 1) : 0);
  rows.inner = RoundShape{left + w - out, top + w - out, right - 1 - out, bottom - 1 - out, 0, 0};
  rows.inner.cornerWidth = ellipse ? double(rows.inner.right - rows.inner.left) : std::max(0.0, cw - (w - 1));
  rows.inner.cornerHeight = ellipse ? double(rows.inner.bottom - rows.inner.top) : std::max(0.0, ch - (w - 1));

  bool dashed = dc->pen->style == PS_DASH && w == 1;
  // Counting the dash along a very tall outline would cost a row per pixel of
  // its height; such a shape cannot be seen whole anyway and is drawn solid.
  constexpr i64 MAX_DASHED_ROWS = 1 << 20;
  if (dashed && bottom - top > MAX_DASHED_ROWS) dashed = false;

  i64 y0 = std::max<i64>(rows.outer.top, c.clip.top), y1 = std::min<i64>(rows.outer.bottom, c.clip.bottom);
  for (i64 y = y0; y < y1; ++y) {
    ShapeRows::Parts p = rows.At(y);
    if (!p.any) continue;
    if (BrushVisible(dc) && p.in0 <= p.in1) FillSpan(c, y, p.in0, p.in1 + 1, brush);
    if (dashed) continue;
    FillSpan(c, y, p.left0, p.left1 + 1, pen);
    FillSpan(c, y, p.right0, p.right1 + 1, pen);
  }
  if (dashed) DashedOutline(dc, c, rows, pen);
  return TRUE;
}

}  // namespace

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
  HDC__* dc = Valid(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->position;
  dc->position = POINT{x, y};
  dc->dashPhase = 0;
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  HDC__* dc = Valid(handle);
  if (!dc) return FALSE;
  POINT to{x, y};
  if (PenVisible(dc)) {
    PathInk ink{PixelFor(dc, dc->pen->color), 0, DashOf(dc)};
    dc->dashPhase = Segment(dc, CanvasOf(dc, dc->rop2), dc->origin.x, dc->origin.y, dc->position, to, ink, dc->dashPhase);
  }
  dc->position = to;
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  HDC__* dc = Valid(handle);
  if (!dc) return FALSE;
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawPath(dc, points, count, false, false);
  return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  HDC__* dc = Valid(handle);
  if (!dc) return FALSE;
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (DrawObserver()) {
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < count; ++i) {
      box.left = std::min<LONG>(box.left, points[i].x + dc->origin.x);
      box.top = std::min<LONG>(box.top, points[i].y + dc->origin.y);
      box.right = std::max<LONG>(box.right, points[i].x + dc->origin.x + 1);
      box.bottom = std::max<LONG>(box.bottom, points[i].y + dc->origin.y + 1);
    }
    DrawObserver()(platform::DrawnItem{dc->Target(), false, {}, box, dc->clip});
  }
  DrawPath(dc, points, count, true, true);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return DrawRoundShape(dc, left, top, right, bottom, 0, 0, false);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  return DrawRoundShape(dc, left, top, right, bottom, ellipseWidth, ellipseHeight, false);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawRoundShape(dc, left, top, right, bottom, 0, 0, true);
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  HDC__* dc = Valid(handle);
  auto* brush = As<HBRUSH__>(brushHandle, Kind::Brush);
  if (!dc || !rect || !brush) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (brush->hollow) return 1;
  Canvas c = CanvasOf(dc, R2_COPYPEN);
  i64 ox = dc->origin.x, oy = dc->origin.y;
  platform::gdi::FillRect(c, rect->left + ox, rect->top + oy, rect->right + ox, rect->bottom + oy,
                          PixelFor(dc, brush->color));
  return 1;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  HDC__* dc = Valid(handle);
  if (!dc) return CLR_INVALID;
  i64 tx = i64(x) + dc->origin.x, ty = i64(y) + dc->origin.y;
  if (tx < dc->clip.left || tx >= dc->clip.right || ty < dc->clip.top || ty >= dc->clip.bottom) return CLR_INVALID;
  std::uint32_t pixel = PixelFor(dc, color);
  dc->Target()->Row(int(ty))[tx] = pixel;
  return platform::FromPixel(pixel);
}

BOOL DrawFocusRect(HDC dc, const RECT* r) {
  if (!r || !Valid(dc)) return FALSE;
  if (r->right <= r->left || r->bottom <= r->top) return TRUE;
  int step = 0;
  auto dot = [&](int x, int y) { SetPixel(dc, x, y, step++ % 2 == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255)); };
  for (int x = r->left; x < r->right - 1; ++x) dot(x, r->top);
  for (int y = r->top; y < r->bottom - 1; ++y) dot(r->right - 1, y);
  for (int x = r->right - 1; x > r->left; --x) dot(x, r->bottom - 1);
  for (int y = r->bottom - 1; y > r->top; --y) dot(r->left, y);
  if (r->right - r->left == 1 && r->bottom - r->top == 1) dot(r->left, r->top);
  return TRUE;
}

COLORREF GetPixel(HDC handle, int x, int y) {
  HDC__* dc = Dc(handle);
  if (!dc) return CLR_INVALID;
  i64 tx = i64(x) + dc->origin.x, ty = i64(y) + dc->origin.y;
  if (tx < dc->clip.left || tx >= dc->clip.right || ty < dc->clip.top || ty >= dc->clip.bottom) return CLR_INVALID;
  return platform::FromPixel(dc->Target()->At(int(tx), int(ty)));
}
