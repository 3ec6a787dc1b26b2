/*
 * Writes the screen, or the part of it under one window, to a PNG file. TakeRequestedScreenshot
 * runs on each wait. It writes the LUNETTA_FIRST_FRAME marker at most once per process, and saves
 * to the LUNETTA_SCREENSHOT path once for each new path. SaveScreenshotOnRequest saves every time
 * it is called, to that path or to the first free lunetta-N.png, and reports the result on stderr.
 */
#include "platform/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/surface.h"
#include "platform/window.h"

namespace platform {

namespace {

// The path the requested screenshot was last written to.
std::string& Taken() {
  static std::string taken;
  return taken;
}

std::string RequestedPath() {
  const char* path = std::getenv("LUNETTA_SCREENSHOT");
  return path ? path : "";
}

}  // namespace

bool SaveScreenshot(const std::string& path, HWND window) {
  const Surface& screen = Screen();
  if (!window) return SaveSurfacePng(screen, path);
  RECT area;
  // The window's frame is cut to the screen: {-10, -5, 30, 25} becomes {0, 0, 30, 25}.
  if (!IsWindow(window) || !GetWindowRect(window, &area)) return false;
  area.left = std::max<LONG>(area.left, 0);
  area.top = std::max<LONG>(area.top, 0);
  area.right = std::min<LONG>(area.right, screen.width);
  area.bottom = std::min<LONG>(area.bottom, screen.height);
  // A window wholly off the screen leaves nothing to write, so no file is made.
  if (area.left >= area.right || area.top >= area.bottom) return false;
  return SaveSurfacePng(screen, path, &area);
}

void TakeRequestedScreenshot() {
  static bool marked = false;
  // Marked even when the file cannot be opened, so the marker is never tried twice.
  if (const char* first = std::getenv("LUNETTA_FIRST_FRAME"); first && *first && !marked) {
    marked = true;
    if (FILE* f = std::fopen(first, "w")) {
      std::fputs("shown\n", f);
      std::fclose(f);
    }
  }
  std::string path = RequestedPath();
  if (path.empty() || path == Taken()) return;
  // Recorded before saving, so a failed write is not retried for the same path.
  Taken() = path;
  if (!SaveScreenshot(path)) std::fprintf(stderr, "lunetta: cannot write the screenshot %s\n", path.c_str());
}

void SaveScreenshotOnRequest() {
  std::string path = RequestedPath();
  // Counts up from lunetta-1.png in the current directory; a name whose existence cannot be
  // checked is taken.
  for (int n = 1; path.empty(); ++n) {
    std::string candidate = "lunetta-" + std::to_string(n) + ".png";
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) path = candidate;
  }
  if (SaveScreenshot(path)) {
    std::fprintf(stderr, "lunetta: screenshot saved as %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "lunetta: cannot write the screenshot %s\n", path.c_str());
  }
}

}  // namespace platform
