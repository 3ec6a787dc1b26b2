// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of what the program shows: the screen, or the part of it that one
// window covers, as a PNG file.
#pragma once

#include <string>

#include "core/types.h"

namespace platform {

// Saves the screen, or with `window` the window's rectangle on the screen
// (frame included, cut to the screen; whatever lies on top of the window
// there is in the picture too). False when the window is no window, lies off
// the screen, or the file cannot be written.
bool SaveScreenshot(const std::string& path, HWND window = nullptr);

// LUNETTA_SCREENSHOT=path: the screen is saved there once, the first time the
// program waits for input after showing something (so everything it had to
// paint is painted); LUNETTA_FIRST_FRAME=path: a file saying "shown" is made
// there at that moment, before any screenshot (what the start-up benchmark waits for).
// Hosts call this whenever they are about to wait.
void TakeRequestedScreenshot();

// The screenshot key: saves the screen to LUNETTA_SCREENSHOT when it is set,
// otherwise to the first free lunetta-<n>.png in the current folder, and says
// where on stderr.
void SaveScreenshotOnRequest();

}  // namespace platform
