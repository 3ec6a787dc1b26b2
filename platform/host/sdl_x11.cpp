#include "platform/host/sdl_x11.h"

// Kept apart: SDL_syswm.h brings in Xlib, whose macros (None, Status, Screen…)
// would collide with the platform's names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/start_host.h"

namespace platform::host {
namespace {

int OnConnectionLost(Display*) {
  // Inside Xlib: nothing may use the display, and returning would let Xlib end
  // the process itself.
  _exit(RunDisplayLostHandler());
}

}  // namespace

void CatchDisplayLoss() { XSetIOErrorHandler(OnConnectionLost); }

int X11ConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

int XftScale() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  int scale = 0;
  // The desktop's font DPI, as its own programs read it: "Xft.dpi:\t192".
  if (const char* resources = XResourceManagerString(display)) {
    if (const char* entry = std::strstr(resources, "Xft.dpi:")) {
      double dpi = std::strtod(entry + 8, nullptr);
      if (dpi > 0) scale = std::max(1, static_cast<int>(std::lround(dpi / 96)));
    }
  }
  XCloseDisplay(display);
  return scale;
}

}  // namespace platform::host
