// SPDX-License-Identifier: GPL-3.0-or-later
// Makes room in a dialog for texts longer than its template planned: a
// translation may need more than the English text the controls were sized
// for. A label, check box or push button whose caption does not fit grows
// into the free space beside it (the side its alignment points away from
// first), and where that is not enough its caption wraps onto more lines
// and it grows downwards, moving the rows under it down when the dialog has
// room below them. Nothing is cut, nothing moves over another
// control, and a dialog whose texts fit is left exactly as it was.
#pragma once

#include "platform/window.h"

void FitControlTexts(HWND dialog);

// Where a control lies in its dialog's client area.
RECT RectInDialog(HWND dialog, HWND control);
