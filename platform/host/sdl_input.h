// How the SDL window's pixels, pointer and keys map onto the device: where the
// scaled screen lies in the window, and which virtual key an SDL key is.
#pragma once

#include "core/types.h"

namespace platform::host {

// The screen drawn into the window: each screen pixel is a scale x scale
// block, the top left one at (left, top) in window pixels.
struct Viewport {
  int scale = 1;
  int left = 0;
  int top = 0;

  // The largest whole scale at which the screen fits the window (at least 1),
  // centred.
  static Viewport Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
  // The screen pixel under a window pixel; outside the screen when the window
  // pixel lies in the border around it.
  POINT ToScreen(int windowX, int windowY) const;
};

// LUNETTA_SCALE as a whole number from 1 to 16; 2 when unset. A value that is
// not one is reported on stderr and 2 is used.
int RequestedScale();

// The device's virtual-key code of an SDL key code, 0 for keys the device has
// no code for.
UINT VirtualKeyFromSdl(int sdlKey);

}  // namespace platform::host
