/*
 * Maps host window pixels to screen pixels under a whole-number scale with the screen centred,
 * reads that scale from LUNETTA_SCALE, and turns SDL key codes into the device's virtual keys.
 */
#include "platform/host/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window.h"

namespace platform::host {

namespace {

// Rounds toward minus infinity, so a border pixel just left of or above the screen maps to -1
// rather than 0: with scale 3, -1 gives -((1+2)/3) = -1, where plain division gives 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

Viewport Viewport::Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
  Viewport v;
  // Picks the largest whole scale that fits both ways, at least 1: 1080x2340 over 240x320 gives
  // min(4, 7) = 4, left (1080-960)/2 = 60 and top (2340-1280)/2 = 530. A smaller window gets scale
  // 1 with its offsets clamped to 0, so it shows the top left part of the screen.
  if (screenWidth > 0 && screenHeight > 0)
    v.scale = std::max(1, std::min(windowWidth / screenWidth, windowHeight / screenHeight));
  v.left = std::max(0, (windowWidth - screenWidth * v.scale) / 2);
  v.top = std::max(0, (windowHeight - screenHeight * v.scale) / 2);
  return v;
}

POINT Viewport::ToScreen(int windowX, int windowY) const {
  return {FloorDiv(windowX - left, scale), FloorDiv(windowY - top, scale)};
}

int RequestedScale() {
  const char* text = std::getenv("LUNETTA_SCALE");
  if (!text || !*text) return 2;
  char* end = nullptr;
  long scale = std::strtol(text, &end, 10);
  // Trailing characters (as in "2x") or a value outside 1..16 are reported and replaced by 2,
  // while an unset or empty variable gives 2 silently.
  if (*end || scale < 1 || scale > 16) {
    std::fprintf(stderr, "lunetta: LUNETTA_SCALE=%s is not a whole number from 1 to 16; using 2\n", text);
    return 2;
  }
  return static_cast<int>(scale);
}

UINT VirtualKeyFromSdl(int sdlKey) {
  // Letters and digits are their upper-case character, as on the device.
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return static_cast<UINT>('A' + (sdlKey - SDLK_a));
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return static_cast<UINT>('0' + (sdlKey - SDLK_0));
  // Letters, digits and F1 to F12 each run in order in both code sets, so an offset maps each
  // range; F13 and any key not listed fall through to 0.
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
