#include "platform/host/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/window.h"

namespace platform::host {

Viewport Viewport::Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
  return {std::max(0, (windowWidth - screenWidth) / 2), std::max(0, (windowHeight - screenHeight) / 2)};
}

UINT VirtualKeyFromSdl(int sdlKey) {
  // Letters and digits are their upper-case character, as on the device.
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return static_cast<UINT>('A' + (sdlKey - SDLK_a));
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return static_cast<UINT>('0' + (sdlKey - SDLK_0));
  if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return static_cast<UINT>(VK_F1 + (sdlKey - SDLK_F1));
  switch (sdlKey) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_APPLICATION:
    case SDLK_MENU: return VK_APPS;
    default: return 0;
  }
}

}  // namespace platform::host
