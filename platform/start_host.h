// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing how a program shows its screen, once, at its start.
#pragma once

#include <string>

#include "core/types.h"

namespace platform {

// The picture the desktop shows for the program's window (title bar, task
// switcher, dock): the bitmap resource `bitmapId`, a PNG whose transparent
// pixels stay transparent. For the window open now and those StartHost opens
// later; a resource that is missing or no PNG leaves the desktop's own picture.
void SetProgramIcon(UINT bitmapId);

// Installs the host for a program:
// - LUNETTA_HEADLESS=1: the headless host; nothing is shown.
// - otherwise a window titled `title` on the desktop. Without a display it
//   prints "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run"
//   on stderr and returns false; when the display refuses a window, it says
//   why and returns false. The headless host stays installed then.
bool StartHost(const std::string& title);

// Closes the window, if there is one, and goes back to the headless host.
void StopHost();

// What the program does when its display goes away while it runs: called at
// most once, where nothing may be drawn, and the program then ends at once
// with the status it returns (without a handler: 1). The diary saves its
// session here, as for SIGTERM.
void SetDisplayLostHandler(int (*handler)());
// Runs the handler (once); the status to end with.
int RunDisplayLostHandler();

}  // namespace platform
