// Choosing how a program shows its screen, once, at its start.
#pragma once

#include <string>

namespace platform {

// Installs the host for a program:
// - LUNETTA_HEADLESS=1: the headless host; nothing is shown.
// - otherwise a window titled `title` on the desktop. Without a display it
//   prints "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run"
//   on stderr and returns false; when the display refuses a window, it says
//   why and returns false. The headless host stays installed then.
bool StartHost(const std::string& title);

// Closes the window, if there is one, and goes back to the headless host.
void StopHost();

}  // namespace platform
