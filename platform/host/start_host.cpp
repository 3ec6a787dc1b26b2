/*
 * Owns the process's SDL host window. StartHost stops any earlier window, then opens a new one
 * unless headless mode is asked for, shows the program icon and makes the window the current host;
 * StopHost undoes this. The icon id may be set before any window exists: it is stored and shown
 * once StartHost opens one.
 */
#include "platform/start_host.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/translation.h"
#include "platform/bitmap_resources.h"
#include "platform/host/sdl_host.h"

namespace platform {

namespace {

std::unique_ptr<host::SdlHost> window;
UINT programIcon = 0;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void ShowProgramIcon() {
  const BitmapResource* icon = FindBitmapResource(programIcon);
  // Only PNG resources become the window icon; other formats are skipped.
  if (window && icon && icon->format == BitmapFormat::Png) window->SetIcon(icon->data, icon->size);
}

}  // namespace

namespace {
int (*g_displayLost)() = nullptr;
}  // namespace

void SetProgramIcon(UINT bitmapId) {
  programIcon = bitmapId;
  ShowProgramIcon();
}

void SetDisplayLostHandler(int (*handler)()) { g_displayLost = handler; }

int RunDisplayLostHandler() {
  int (*handler)() = g_displayLost;
  g_displayLost = nullptr;  // a second loss while the first is handled ends at once
  return handler ? handler() : 1;
}

bool StartHost(const std::string& title) {
  StopHost();
  const char* headless = std::getenv("LUNETTA_HEADLESS");
  // Only the exact value "1" skips the window; the current host is left as it was and the call
  // still succeeds.
  if (headless && std::string_view(headless) == "1") return true;
  // An explicit SDL video driver (a phone's console, say) may need neither.
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "%s\n", Tr("no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run"));
    return false;
  }
  std::string error;
  window = host::SdlHost::Open(title, error);
  if (!window) {
    // TRANSLATORS: why, in the display library's words
    std::fprintf(stderr, "%s\n", Format(Tr("cannot open a window on the display: %s"), error.c_str()).c_str());
    return false;
  }
  ShowProgramIcon();
  SetHost(window.get());
  return true;
}

void StopHost() {
  if (!window) return;
  // The host is unset first, so the current host never points at a destroyed window.
  SetHost(nullptr);
  window.reset();
}

}  // namespace platform
