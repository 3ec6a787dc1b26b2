// SPDX-License-Identifier: GPL-3.0-or-later
// The one thing the host needs to know about X11 below SDL: the connection's
// file descriptor, so that it can wait for input without SDL's own wait.
//
// SDL's wait wakes itself by sending an event to the window over a second
// connection; when the window is closed right after such a wake-up, the
// server may take the close first, and that connection's error then ends the
// program as it shuts SDL down. Waiting on the connection ourselves sends nothing.
#pragma once

struct SDL_Window;

namespace platform::host {

// The X11 connection of the window, or -1 when it is not on X11.
int X11ConnectionFd(SDL_Window* window);

// Xlib ends the process at once when the connection breaks (the server gone,
// the window killed by the window manager), with nothing saved and, in SDL's
// shut-down, sometimes never: the program's display-lost handler runs instead
// and the process ends with its status without touching the display again.
void CatchDisplayLoss();

// The desktop's scale from its Xft.dpi resource (192 is 2), or 0 when it has
// none or there is no X display.
int XftScale();

}  // namespace platform::host
