#include "platform/host/sdl_x11.h"

// Kept apart: SDL_syswm.h brings in Xlib, whose macros (None, Status, Screen…)
// would collide with the platform's names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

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

}  // namespace platform::host
