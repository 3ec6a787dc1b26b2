// SPDX-License-Identifier: GPL-3.0-or-later
// The logical screen and PNG output of surfaces.
#include <fcntl.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace platform {
namespace {

constexpr int DEFAULT_WIDTH = 240;
constexpr int DEFAULT_HEIGHT = 320;
constexpr int MAX_SIDE = 8192;

// LUNETTA_SCREEN: "WxH" with both sides in 1..8192; anything else counts as
// unset, said once on stderr.
bool FixedSize(int* width, int* height) {
  const char* env = std::getenv("LUNETTA_SCREEN");
  if (!env || !*env) return false;
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(env, "%dx%d%c", &w, &h, &tail) == 2 && w >= 1 && h >= 1 && w <= MAX_SIDE && h <= MAX_SIDE) {
    *width = w;
    *height = h;
    return true;
  }
  static bool told = false;
  if (!told) {
    std::fprintf(stderr, "lunetta: LUNETTA_SCREEN=%s is not WIDTHxHEIGHT (1..%d each); ignored\n", env, MAX_SIDE);
  }
  told = true;
  return false;
}

Surface MakeScreen() {
  const int scale = LogicalDpi() / 96;
  int width = DEFAULT_WIDTH * scale, height = DEFAULT_HEIGHT * scale;
  FixedSize(&width, &height);
  return Surface(width, height);
}

bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

Surface& Screen() {
  static Surface screen = MakeScreen();
  return screen;
}

bool ScreenSizeFixed() {
  int w = 0, h = 0;
  return FixedSize(&w, &h);
}

bool SaveSurfacePng(const Surface& surface, const std::string& path, const RECT* area) {
  RECT r{0, 0, surface.width, surface.height};
  if (area) {
    r.left = std::max(r.left, area->left);
    r.top = std::max(r.top, area->top);
    r.right = std::min(r.right, area->right);
    r.bottom = std::min(r.bottom, area->bottom);
  }
  if (r.left >= r.right || r.top >= r.bottom) return false;
  int width = r.right - r.left, height = r.bottom - r.top;

  // Neither buffer is cleared first: the pixels fill the one, and of the
  // other, sized for the worst case, only what the picture takes is touched.
  std::unique_ptr<unsigned char[]> rgb(new unsigned char[size_t(width) * size_t(height) * 3]);
  unsigned char* out = rgb.get();
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* row = surface.Row(y);
    for (int x = r.left; x < r.right; ++x) {
      std::uint32_t p = row[x];
      *out++ = static_cast<unsigned char>(p >> 16);
      *out++ = static_cast<unsigned char>(p >> 8);
      *out++ = static_cast<unsigned char>(p);
    }
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  // Compressed once, into room for the largest it can come to: a large
  // screen's picture is not worth compressing twice to learn its size.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::unique_ptr<unsigned char[]> png(new unsigned char[size]);
  if (!png_image_write_to_memory(&image, png.get(), &size, 0, rgb.get(), 0, nullptr)) return false;

  // A picture that cannot be written whole leaves any older one in place.
  std::string temp = path + ".tmp" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, png.get(), size) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace platform
