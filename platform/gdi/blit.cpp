// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps and bit-block transfers.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/bitmap_resources.h"
#include "core/last_error.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/surface.h"

using namespace platform::gdi;
using platform::Surface;

namespace {

using i128 = __int128;

// The third byte of a raster operation is its truth table: bit (P << 2 | S << 1 | D).
std::uint32_t Rop3(unsigned table, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // For each set table bit it ORs in the minterm of P, S and D, each taken plain or complemented
  // as the bit's index says. With 0xCC the set bits 2, 3, 6 and 7 all have S on, so the four
  // minterms combine to exactly s.
  std::uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (table >> i & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  // Complements set the top byte, so only the 24 colour bits are kept.
  return r & 0xFFFFFF;
}

// Compares the bits whose index has S set (2, 3, 6, 7), shifted down, with those without it (0, 1,
// 4, 5); equal halves mean the result never depends on S. 0x00 gives 0 against 0, while 0xCC gives
// 0x33 against 0 and so needs a source.
bool UsesSource(unsigned table) { return ((table >> 2) & 0x33) != (table & 0x33); }

// A null bitmap means its creation failed and is reported as out of memory; otherwise the object,
// once registered, is itself the returned handle.
HBITMAP Publish(HBITMAP__* bitmap) {
  if (!bitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Register(bitmap, bitmap);
  return bitmap;
}

// For each destination pixel of one axis inside [clip0, clip1): the source
// pixel it takes, or -1 when that lies outside the source surface.
// Destination pixel i of n takes source pixel (2i + 1) * m / 2n of m (its
// centre's), counted from the other end when mirrored.
std::vector<i64> AxisMap(i64 dest0, i64 n, i64 clip0, i64 clip1, i64 source0, i64 m, bool mirror, i64 limit) {
  std::vector<i64> map;
  // Element 0 of the result belongs to destination pixel max(dest0, clip0); an empty result means
  // the clip misses the span.
  for (i64 t = std::max(dest0, clip0); t < std::min(dest0 + n, clip1); ++t) {
    i64 i = t - dest0;
    // 128-bit arithmetic keeps (2i + 1) * m from overflowing. For n = 6 and m = 3, i = 0..5 gives
    // 0, 0, 1, 1, 2, 2, so each source pixel is doubled.
    i64 j = n == m ? i : static_cast<i64>((i128(2) * i + 1) * m / (i128(2) * n));
    if (mirror) j = m - 1 - j;
    i64 s = source0 + j;
    map.push_back(s >= 0 && s < limit ? s : -1);
  }
  return map;
}

// The int arguments arrive widened to 64 bits so that sums such as x + w cannot overflow; a
// negative extent names the same rectangle from its other corner.
BOOL Blit(HDC destHandle, i64 x, i64 y, i64 w, i64 h, HDC sourceHandle, i64 sx, i64 sy, i64 sw, i64 sh, DWORD rop) {
  HDC__* dest = Dc(destHandle);
  unsigned table = (rop >> 16) & 0xFF;
  bool needSource = UsesSource(table);
  // The source is looked up only when the table reads S, so PatBlt's null source handle passes.
  HDC__* source = needSource ? Dc(sourceHandle) : nullptr;
  if (!dest || (needSource && !source)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (w == 0 || h == 0 || (needSource && (sw == 0 || sh == 0))) return TRUE;
  // Opposite signs of the destination and source extents mirror that axis; without a source
  // nothing is mirrored.
  bool mirrorX = needSource && ((w < 0) != (sw < 0));
  bool mirrorY = needSource && ((h < 0) != (sh < 0));
  // Top-left corner in surface pixels: x = 3 with w = -3 gives column 0, before the context's
  // origin is added.
  i64 x0 = std::min(x, x + w) + dest->origin.x, y0 = std::min(y, y + h) + dest->origin.y;
  i64 n = w < 0 ? -w : w, rows = h < 0 ? -h : h;
  Surface* target = dest->Target();
  const RECT& clip = dest->clip;

  // A hollow brush gives a pattern of 0.
  std::uint32_t pattern = dest->brush->hollow ? 0 : PixelFor(dest, dest->brush->color);
  // Pattern-only operations combine each clipped pixel with the pattern and S = 0, so table 0x00
  // writes black.
  if (!needSource) {
    for (i64 ty = std::max<i64>(y0, clip.top); ty < std::min<i64>(y0 + rows, clip.bottom); ++ty) {
      std::uint32_t* row = target->Row(int(ty));
      for (i64 tx = std::max<i64>(x0, clip.left); tx < std::min<i64>(x0 + n, clip.right); ++tx) {
        row[tx] = Rop3(table, pattern, 0, row[tx]);
      }
    }
    return TRUE;
  }

  const Surface* from = source->Target();
  i64 m = sw < 0 ? -sw : sw, mrows = sh < 0 ? -sh : sh;
  i64 sx0 = std::min(sx, sx + sw) + source->origin.x, sy0 = std::min(sy, sy + sh) + source->origin.y;
  std::vector<i64> cols = AxisMap(x0, n, clip.left, clip.right, sx0, m, mirrorX, from->width);
  std::vector<i64> lines = AxisMap(y0, rows, clip.top, clip.bottom, sy0, mrows, mirrorY, from->height);
  if (cols.empty() || lines.empty()) return TRUE;
  i64 firstX = std::max<i64>(x0, clip.left), firstY = std::max<i64>(y0, clip.top);

  // Copying within one surface reads from a copy of the rows it needs, so
  // that overlapping areas move as a whole.
  std::vector<std::uint32_t> copy;
  i64 copyTop = 0;
  // Only the span of source rows actually read is copied; if every mapped row lies outside the
  // source, nothing is drawn.
  if (from == target) {
    i64 lo = from->height, hi = -1;
    for (i64 r : lines) {
      if (r >= 0) lo = std::min(lo, r), hi = std::max(hi, r);
    }
    if (hi < lo) return TRUE;
    copyTop = lo;
    // The copy runs from row lo's first pixel to row hi's last, which needs the surface's rows
    // stored one after another.
    copy.assign(from->Row(int(lo)), from->Row(int(hi)) + from->width);
  }
  auto sourceRow = [&](i64 r) -> const std::uint32_t* {
    return copy.empty() ? from->Row(int(r)) : copy.data() + size_t(r - copyTop) * size_t(from->width);
  };

  // A monochrome source is seen through the destination's colours; a colour
  // source is made monochrome by its background colour.
  bool monoToColour = source->Mono() && !dest->Mono();
  bool colourToMono = !source->Mono() && dest->Mono();
  std::uint32_t onWhite = platform::ToPixel(dest->bkColor), onBlack = platform::ToPixel(dest->textColor);
  std::uint32_t sourceBk = platform::ToPixel(source->bkColor);
  // Mono to colour: white becomes the destination's background colour and black its text colour.
  // Colour to mono: the source context's background colour becomes white and any other colour
  // black.
  auto convert = [&](std::uint32_t v) -> std::uint32_t {
    if (monoToColour) return v == 0xFFFFFF ? onWhite : onBlack;
    if (colourToMono) return v == sourceBk ? 0xFFFFFF : 0x000000;
    return v;
  };
  // SRCCOPY without conversion, stretch or mirror maps consecutive destination columns to
  // consecutive source columns, so each row can move as one block.
  bool plainCopy = table == 0xCC && !monoToColour && !colourToMono && n == m && !mirrorX;

  for (size_t ly = 0; ly < lines.size(); ++ly) {
    if (lines[ly] < 0) continue;
    const std::uint32_t* in = sourceRow(lines[ly]);
    // Offset by firstX so that out[i] pairs with cols[i].
    std::uint32_t* out = target->Row(int(firstY + i64(ly))) + firstX;
    if (plainCopy) {
      // Columns map one to one: copy the stretch that lies inside the source.
      size_t a = 0;
      while (a < cols.size() && cols[a] < 0) ++a;
      size_t b = a;
      while (b < cols.size() && cols[b] >= 0) ++b;
      // The in-source columns form one unbroken run, from a up to but not including b.
      if (a < b) std::memmove(out + a, in + cols[a], (b - a) * sizeof(std::uint32_t));
      continue;
    }
    for (size_t i = 0; i < cols.size(); ++i) {
      if (cols[i] < 0) continue;
      std::uint32_t s = convert(in[cols[i]]);
      std::uint32_t& d = out[i];
      // SRCCOPY, SRCPAINT, SRCAND and SRCINVERT are applied directly; any other table goes through
      // Rop3 with the brush pattern.
      switch (table) {
        case 0xCC: d = s; break;
        case 0xEE: d |= s; break;
        case 0x88: d &= s; break;
        case 0x66: d ^= s; break;
        default: d = Rop3(table, pattern, s, d); break;
      }
    }
  }
  return TRUE;
}

// PNG data decodes to RGB, Text maps '#' to black and every other character to white in a
// monochrome bitmap, and any other format is copied as 32-bit pixels; missing, short or
// undecodable data gives null.
HBITMAP__* FromResource(const platform::BitmapResource& r) {
  using platform::BitmapFormat;
  if (r.format == BitmapFormat::Png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!r.data || !png_image_begin_read_from_memory(&image, r.data, r.size)) return nullptr;
    image.format = PNG_FORMAT_RGB;
    HBITMAP__* bitmap = NewBitmap(int(image.width), int(image.height), false);
    if (!bitmap) {
      png_image_free(&image);
      return nullptr;
    }
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};  // transparent pixels are drawn on white
    if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
      delete bitmap;
      return nullptr;
    }
    auto& pixels = bitmap->surface.pixels;
    for (size_t i = 0; i < pixels.size(); ++i) {
      // The bytes R, G, B pack into one 0xRRGGBB pixel.
      pixels[i] = std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    return bitmap;
  }
  // Negative sizes count as 0; Text needs one byte per pixel and the raw format four, so 3 bytes
  // for a 2 by 2 Text resource are refused.
  size_t count = size_t(std::max(r.width, 0)) * size_t(std::max(r.height, 0));
  size_t needed = r.format == BitmapFormat::Text ? count : count * 4;
  if (!r.data || r.size < needed) return nullptr;
  HBITMAP__* bitmap = NewBitmap(r.width, r.height, r.format == BitmapFormat::Text);
  if (!bitmap) return nullptr;
  auto& pixels = bitmap->surface.pixels;
  if (r.format == BitmapFormat::Text) {
    const char* text = static_cast<const char*>(r.data);
    for (size_t i = 0; i < count; ++i) pixels[i] = text[i] == '#' ? 0x000000 : 0xFFFFFF;
  } else {
    std::memcpy(pixels.data(), r.data, count * 4);
    // The top byte is cleared so that pixels hold colour bits only.
    for (auto& p : pixels) p &= 0xFFFFFF;
  }
  return bitmap;
}

}  // namespace

// A bad handle and a negative size set different errors; a zero width or height gives a 1 by 1
// monochrome bitmap, and otherwise the bitmap is monochrome exactly when the context is.
HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
  HDC__* dc = Dc(handle);
  if (!dc || width < 0 || height < 0) {
    SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (width == 0 || height == 0) return Publish(NewBitmap(1, 1, true));
  return Publish(NewBitmap(width, height, dc->Mono()));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) return Publish(NewBitmap(1, 1, true));
  HBITMAP__* bitmap = NewBitmap(width, height, bitsPerPixel == 1);
  if (bitmap && bits) {
    Surface& s = bitmap->surface;
    if (bitsPerPixel == 1) {
      const auto* bytes = static_cast<const unsigned char*>(bits);
      // 1-bit rows are padded to whole 16-bit words: width 3 takes 2 bytes, width 20 takes 4.
      size_t stride = size_t(width + 15) / 16 * 2;
      for (int y = 0; y < height; ++y) {
        const unsigned char* row = bytes + size_t(y) * stride;
        // The high bit of each byte is the leftmost pixel; a 1 bit is white.
        for (int x = 0; x < width; ++x) s.Row(y)[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFFFF : 0x000000;
      }
    } else {
      std::memcpy(s.pixels.data(), bits, s.pixels.size() * 4);
      for (auto& p : s.pixels) p &= 0xFFFFFF;
    }
  }
  return Publish(bitmap);
}

// Only integer identifiers are looked up; a string name fails as not found, and the instance
// handle is ignored.
HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
  // Resources are one table per process: both programs are one module each.
  const platform::BitmapResource* resource =
      IS_INTRESOURCE(name) ? platform::FindBitmapResource(UINT(reinterpret_cast<std::uintptr_t>(name))) : nullptr;
  if (!resource) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HBITMAP__* bitmap = FromResource(*resource);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return Publish(bitmap);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  return Blit(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
  return Blit(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop) {
  // A raster operation that reads a source is refused here.
  if (UsesSource((rop >> 16) & 0xFF)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Blit(dest, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}
