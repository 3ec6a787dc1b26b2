// SPDX-License-Identifier: GPL-3.0-or-later
// How the SDL window's pixels, pointer and keys map onto the device: where the
// screen lies in the window, and which virtual key an SDL key is.
#pragma once

#include "core/types.h"

namespace platform::host {

// The screen drawn into the window pixel for pixel, its top left pixel at
// (left, top) in window pixels: centred when the window is larger than a
// screen that LUNETTA_SCREEN fixed, otherwise the window is the screen.
struct Viewport {
  int left = 0;
  int top = 0;

  static Viewport Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
  // The screen pixel under a window pixel; outside the screen when the window
  // pixel lies in the border around it.
  POINT ToScreen(int windowX, int windowY) const { return {windowX - left, windowY - top}; }
};

// The device's virtual-key code of an SDL key code, 0 for keys the device has
// no code for.
UINT VirtualKeyFromSdl(int sdlKey);

}  // namespace platform::host
