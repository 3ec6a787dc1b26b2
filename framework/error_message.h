// SPDX-License-Identifier: GPL-3.0-or-later
// The message box for a failure's last-error code.
#pragma once

#include "platform/dialog.h"

// Shows the words for `code` (ErrorCodeText). A code without words
// still gets a box, with words and the number, so that no failure passes
// unseen. Returns the box's answer.
int ShowErrorMessage(HWND owner, DWORD code, LPCWSTR caption, UINT flags);

// ShowErrorMessage with caption "Warning" and the exclamation icon, as the
// dialogs report a refused step.
int ShowErrorWarning(HWND owner, DWORD code);
