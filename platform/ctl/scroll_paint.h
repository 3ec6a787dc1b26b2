// SPDX-License-Identifier: GPL-3.0-or-later
// How scroll bars and up-down controls look: one-pixel black outlines,
// square arrow boxes with solid triangles, a light track and a raised thumb.
// A held part shows pressed; a disabled one has grey arrows and no thumb.
// Internal to the platform.
#pragma once

#include "platform/ctl/scroll_geometry.h"
#include "platform/window.h"

namespace platform::ctl {

enum class ArrowDirection { Up, Down, Left, Right };

void PaintArrowBox(HDC dc, const RECT& box, ArrowDirection direction, bool pressed, bool enabled);
void PaintScrollBar(HDC dc, const ScrollGeometry& geometry, bool enabled, ScrollZone pressed);

}  // namespace platform::ctl
