// SPDX-License-Identifier: GPL-3.0-or-later
// Input from the host, in screen pixels, into the window manager's queue.
// The stylus goes to the window under it (or the one that captured it), keys
// and characters to the focused window.
#pragma once

#include "core/types.h"

namespace platform::input {

void StylusDown(int x, int y);
void StylusMove(int x, int y);
void StylusUp(int x, int y);
void KeyDown(UINT virtualKey);
void KeyUp(UINT virtualKey);
void Char(WCHAR ch);
// The user closed the host window.
void Quit();
// The host window's area for the screen took this size: the screen follows
// (ResizeScreen in platform/surface.h) before the next message is taken.
void ScreenSize(int width, int height);

}  // namespace platform::input
