/*
 * Rasterises spans, rectangles, one-pixel and wide lines, rounded-rectangle rows and polygons into
 * a Surface, narrowing each to the Canvas clip before a row is touched. FillSpan is the shared
 * sink: FillRect, WideLine and FillPolygon hand it half-open column ranges and it applies the ROP2
 * mode, while ThinLine writes single pixels through Put, which clips each one. RoundShape::Row
 * only reports a row's columns; its callers fill them. Coordinates are i64, and products go
 * through 128-bit arithmetic and Clamp so far-off inputs cannot overflow.
 */
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::gdi {
namespace {

using i128 = __int128;

// Tolerance for pixel centres that lie exactly on an edge: they belong to the shape.
constexpr double EPS = 1e-7;

// Division truncates toward zero, so a negative quotient with a remainder comes out one too high:
// -7 / 2 gives -3, and the step down makes it -4. den must be positive.
i128 FloorDiv(i128 num, i128 den) {  // den > 0
  i128 q = num / den;
  if (num % den != 0 && num < 0) --q;
  return q;
}

// Uses ceil(n/d) = -floor(-n/d): for 7 / 2, -FloorDiv(-7, 2) is 4.
i128 CeilDiv(i128 num, i128 den) { return -FloorDiv(-num, den); }

// Keeps a quarter of the i64 range, so a few clamped values added together, as span ends and
// offsets are, still fit in i64.
i64 Clamp(i128 v) {
  constexpr i64 MAX = std::numeric_limits<i64>::max() / 4;
  return static_cast<i64>(std::clamp<i128>(v, -MAX, MAX));
}

i64 Floor(double v) { return Clamp(static_cast<i128>(std::floor(v))); }
i64 Ceil(double v) { return Clamp(static_cast<i128>(std::ceil(v))); }

// Clips each pixel before its row is reached. 13 is R2_COPYPEN, which stores the pixel; every
// other mode mixes with what is there.
inline void Put(const Canvas& c, i64 x, i64 y, std::uint32_t pixel) {
  if (x < c.clip.left || x >= c.clip.right || y < c.clip.top || y >= c.clip.bottom) return;
  std::uint32_t& dst = c.surface->Row(int(y))[x];
  dst = c.rop2 == 13 ? pixel : Mix(c.rop2, pixel, dst);
}

}  // namespace

// For example, R2_XORPEN is 7, so the table is 6, bits 2 and 1, giving pen & ~dst | ~pen & dst,
// which is pen ^ dst. R2_COPYPEN is 13, table 12, which gives pen. Only the low 24 bits are kept.
std::uint32_t Mix(int rop2, std::uint32_t pen, std::uint32_t dst) {
  // rop2 - 1 is the truth table: bit 3 pen&dst, bit 2 pen&~dst, bit 1 ~pen&dst, bit 0 ~pen&~dst.
  unsigned table = unsigned(rop2 - 1) & 15;
  std::uint32_t r = 0;
  if (table & 8) r |= pen & dst;
  if (table & 4) r |= pen & ~dst;
  if (table & 2) r |= ~pen & dst;
  if (table & 1) r |= ~pen & ~dst;
  return r & 0xFFFFFF;
}

// Columns are half-open and cut to the clip first. Copy, NOT XOR and XOR each have their own loop;
// any other mode goes through Mix pixel by pixel.
void FillSpan(const Canvas& c, i64 y, i64 x0, i64 x1, std::uint32_t pixel) {
  if (y < c.clip.top || y >= c.clip.bottom) return;
  x0 = std::max<i64>(x0, c.clip.left);
  x1 = std::min<i64>(x1, c.clip.right);
  if (x0 >= x1) return;
  std::uint32_t* p = c.surface->Row(int(y)) + x0;
  std::uint32_t* end = p + (x1 - x0);
  switch (c.rop2) {
    case 13: std::fill(p, end, pixel); break;                                      // R2_COPYPEN
    case 10: for (; p != end; ++p) *p = ~(pixel ^ *p) & 0xFFFFFF; break;          // R2_NOTXORPEN
    case 7: for (; p != end; ++p) *p ^= pixel; break;                              // R2_XORPEN
    default: for (; p != end; ++p) *p = Mix(c.rop2, pixel, *p); break;
  }
}

void FillRect(const Canvas& c, i64 left, i64 top, i64 right, i64 bottom, std::uint32_t pixel) {
  top = std::max<i64>(top, c.clip.top);
  bottom = std::min<i64>(bottom, c.clip.bottom);
#if defined(__SSE2__)
  // A fill far larger than the caches is bound by memory: stores that bypass
  // the caches do it at the speed of memset, and there is nothing worth
  // keeping cached in a screen being painted over.
  left = std::max<i64>(left, c.clip.left);
  right = std::min<i64>(right, c.clip.right);
  constexpr i64 STREAM_PIXELS = 1 << 19;  // 2 MiB
  // Streams only plain copies of at least STREAM_PIXELS after clipping. A 1023 by 694 block is
  // 709962 pixels, which is above 524288.
  if (c.rop2 == 13 && left < right && top < bottom && (right - left) * (bottom - top) >= STREAM_PIXELS) {
    __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    for (i64 y = top; y < bottom; ++y) {
      std::uint32_t* p = c.surface->Row(int(y)) + left;
      std::uint32_t* end = p + (right - left);
      // _mm_stream_si128 needs a 16-byte aligned address. Single stores therefore run until p is
      // aligned, then four pixels go per store, and a scalar tail finishes the row.
      for (; p < end && (reinterpret_cast<std::uintptr_t>(p) & 15); ++p) *p = pixel;
      for (; p + 4 <= end; p += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(p), four);
      for (; p < end; ++p) *p = pixel;
    }
    _mm_sfence();
    return;
  }
#endif
  for (i64 y = top; y < bottom; ++y) FillSpan(c, y, left, right, pixel);
}

// The returned phase is (phase + n) mod PERIOD whether or not anything is drawn, so a clipped or
// empty segment still advances the dash. Steps run from 0 to n-1, which leaves out the last pixel;
// taking n % PERIOD keeps the sum small.
int ThinLine(const Canvas& c, i64 x0, i64 y0, i64 x1, i64 y1, std::uint32_t pixel, const Dash& dash, int phase) {
  constexpr int PERIOD = DASH_ON + DASH_OFF;
  i64 dx = x1 - x0, dy = y1 - y0;
  i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  i64 n = std::max(adx, ady);
  int next = int((phase + n % PERIOD) % PERIOD);
  if (n == 0 || c.Empty()) return next;

  // Walk the major axis; the minor offset of step i is i * minor / major
  // rounded to nearest with halves staying back, as the incremental
  // algorithm does. Only the steps inside the clip's span of the major axis
  // are visited, from a start computed in closed form.
  bool xMajor = adx >= ady;
  i64 major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  i64 m0 = xMajor ? x0 : y0, k0 = xMajor ? y0 : x0;
  int sm = (xMajor ? dx : dy) < 0 ? -1 : 1;
  int sk = (xMajor ? dy : dx) < 0 ? -1 : 1;
  i64 lo = xMajor ? c.clip.left : c.clip.top, hi = (xMajor ? c.clip.right : c.clip.bottom) - 1;
  i64 klo = xMajor ? c.clip.top : c.clip.left, khi = (xMajor ? c.clip.bottom : c.clip.right) - 1;
  // These are the step indices whose major coordinate lies in the clip. With sm 1, m0 = -100 and
  // lo = 0, first is 100.
  i64 first = sm > 0 ? lo - m0 : m0 - hi;
  i64 last = sm > 0 ? hi - m0 : m0 - lo;
  first = std::max<i64>(first, 0);
  last = std::min<i64>(last, n - 1);
  if (first > last) return next;

  i128 twoMajor = i128(2) * major;
  // Starts in closed form. offset is (2*first*minor + major - 1) / (2*major), that is
  // first*minor/major rounded with halves going down, and err is the remainder, to which the loop
  // keeps adding 2*minor. For major 5 and minor 2, steps 0..4 get offsets 0, 0, 1, 1, 2.
  i128 numerator = i128(2) * first * minor + major - 1;
  i64 offset = static_cast<i64>(numerator / twoMajor);
  i128 err = numerator % twoMajor;
  for (i64 i = first; i <= last; ++i) {
    i64 m = m0 + sm * i, k = k0 + sk * offset;
    // A pixel off the clip's minor span is skipped, but it still advances err and the dash index.
    if (k >= klo && k <= khi) {
      bool on = !dash.dashed || (phase + i) % PERIOD < DASH_ON;
      if (on) {
        Put(c, xMajor ? m : k, xMajor ? k : m, pixel);
      } else if (dash.gapOpaque) {
        Put(c, xMajor ? m : k, xMajor ? k : m, dash.gapPixel);
      }
    }
    err += i128(2) * minor;
    if (err >= twoMajor) {
      err -= twoMajor;
      ++offset;
    }
  }
  return next;
}

// Odd widths move the segment onto pixel centres; even widths leave it on corners. Each row's
// centre line yc is cut by both end circles and by the body band, and the pixels whose centres
// fall in the union are filled. For width 4 from (3,4) to (9,4), row 2's chords reach 1.32 past
// each end, giving columns 2..9.
void WideLine(const Canvas& c, i64 x0, i64 y0, i64 x1, i64 y1, int width, std::uint32_t pixel) {
  if (c.Empty() || width <= 0) return;
  double shift = (width % 2) ? 0.5 : 0.0;
  double ax = double(x0) + shift, ay = double(y0) + shift;
  double bx = double(x1) + shift, by = double(y1) + shift;
  double r = width / 2.0;
  double len = std::hypot(bx - ax, by - ay);
  double ux = len > 0 ? (bx - ax) / len : 0, uy = len > 0 ? (by - ay) / len : 0;
  i64 top = std::max<i64>(c.clip.top, Floor(std::min(ay, by) - r) - 1);
  i64 bottom = std::min<i64>(c.clip.bottom - 1, Ceil(std::max(ay, by) + r) + 1);
  constexpr double INF = std::numeric_limits<double>::infinity();
  for (i64 y = top; y <= bottom; ++y) {
    double yc = double(y) + 0.5;
    double lo = INF, hi = -INF;
    for (auto [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {  // the round ends
      double e = yc - py;
      if (std::fabs(e) <= r + EPS) {
        double h = std::sqrt(std::max(0.0, r * r - e * e));
        lo = std::min(lo, px - h);
        hi = std::max(hi, px + h);
      }
    }
    if (len > 0) {
      // The body: t = x - ax with 0 <= projection <= len and |distance| <= r.
      double e = yc - ay;
      double t0 = -INF, t1 = INF;
      auto within = [&](double coefficient, double constant, double low, double high) {
        // low <= coefficient * t + constant <= high
        if (std::fabs(coefficient) < 1e-12) {
          if (constant < low - EPS || constant > high + EPS) t0 = INF;
          return;
        }
        double a = (low - EPS - constant) / coefficient, b = (high + EPS - constant) / coefficient;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
      };
      // The projection of (t, e) onto the unit direction must lie on the segment. The next call
      // bounds the signed perpendicular distance by r.
      within(ux, e * uy, 0, len);
      within(-uy, e * ux, -r, r);
      if (t0 <= t1) {
        lo = std::min(lo, ax + t0);
        hi = std::max(hi, ax + t1);
      }
    }
    if (lo > hi) continue;
    // Pixel x is covered when its centre x + 0.5 lies in [lo, hi]. The end column is made
    // exclusive for FillSpan.
    FillSpan(c, y, Ceil(lo - 0.5 - EPS), Floor(hi - 0.5 + EPS) + 1, pixel);
  }
}

// Rows in the top or bottom corner bands narrow along the ellipse with half-axes a and b; other
// rows take the full width. For left 1, right 8 and corners 7, row 1 has dy 3 and dx 1.80, so its
// columns are 3..5.
bool RoundShape::Row(i64 y, i64& x0, i64& x1) const {
  if (y < top || y >= bottom || left >= right) return false;
  double w = double(right - left), h = double(bottom - top);
  double a = std::min(cornerWidth, w) / 2, b = std::min(cornerHeight, h) / 2;
  double dx = a;
  if (a > 0 && b > 0) {
    double yc = double(y) + 0.5, dy = 0;
    if (yc < double(top) + b) {
      dy = double(top) + b - yc;
    } else if (yc > double(bottom) - b) {
      dy = yc - (double(bottom) - b);
    }
    if (dy > 0) {
      double q = dy / b;
      dx = a * std::sqrt(std::max(0.0, 1 - q * q));
    }
  }
  x0 = Ceil(double(left) + a - dx - 0.5 - EPS);
  x1 = Floor(double(right) - a + dx - 0.5 + EPS);
  return x0 <= x1;
}

// Even-odd scan conversion. Each non-horizontal edge whose half-open span [min y, max y) holds the
// row adds one crossing, so a shared vertex counts once. The sorted crossings pair into half-open
// spans. The box (1,1)..(6,4) fills columns 1..5 of rows 1..3.
void FillPolygon(const Canvas& c, const POINT* points, int count, i64 dx, i64 dy, std::uint32_t pixel) {
  if (count < 3 || c.Empty()) return;
  i64 ymin = std::numeric_limits<i64>::max(), ymax = std::numeric_limits<i64>::min();
  for (int i = 0; i < count; ++i) {
    ymin = std::min<i64>(ymin, points[i].y + dy);
    ymax = std::max<i64>(ymax, points[i].y + dy);
  }
  ymin = std::max<i64>(ymin, c.clip.top);
  ymax = std::min<i64>(ymax, c.clip.bottom);
  std::vector<i64> xs;
  for (i64 y = ymin; y < ymax; ++y) {
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % count];
      i64 ay = a.y + dy, by = b.y + dy;
      if (ay == by || y < std::min(ay, by) || y >= std::max(ay, by)) continue;
      // The first pixel at or right of the edge's crossing with row y.
      i128 num = i128(y - ay) * (i64(b.x) - a.x), den = by - ay;
      if (den < 0) num = -num, den = -den;
      xs.push_back(Clamp(i128(a.x) + dx + CeilDiv(num, den)));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) FillSpan(c, y, xs[i], xs[i + 1], pixel);
  }
}

}  // namespace platform::gdi
