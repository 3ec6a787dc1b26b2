// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing shared by the system controls: their frames and focus marks, a
// pixel of the logical DPI wide (Scaled(1)).
#pragma once

#include <string>

#include "platform/window.h"

namespace platform::ctl {

// A frame just inside r.
void Frame(HDC dc, const RECT& r, COLORREF color);
// The focus mark: every other dot of a frame just inside r.
void DottedFrame(HDC dc, const RECT& r, COLORREF color);
RECT Inset(const RECT& r, int by);
// The text's size drawn with `format` inside `width` (DT_CALCRECT).
SIZE MeasureText(HDC dc, const std::u16string& text, int width, UINT format);

}  // namespace platform::ctl
