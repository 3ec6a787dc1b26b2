// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes: a string-table text, or the system's words for
// the last error.
#pragma once

#include "platform/dialog.h"

// The longest string-table text a message shows, terminator included.
inline constexpr int MESSAGE_CHARS = 256;

// A message box with the string-table text `stringId` (cut to 255
// characters); its answer. Nothing is shown and 0 returned when the table
// has no such text, as for a code that is no message.
int ShowStringMessage(HWND owner, UINT stringId, LPCWSTR caption, UINT flags);

// A message box without owner, caption "Error", information icon, telling
// what the thread's last error means: the system's words for it, else as
// ShowErrorMessage tells it (the program's own text, else the number).
void ShowLastErrorMessage();

// A message box telling what went wrong with the settings file when it was
// read (damaged and set aside, or unreadable); nothing when all was well.
void ShowRegistryNotice(HWND owner);

// Opens the help page at the anchor ("Lunetta.htm#_Calendar_graph") in the
// desktop's browser; when it cannot be shown (no page installed, no program
// to open it) a message box says so and where the page lies. False then.
bool OpenHelp(HWND owner, LPCWSTR page);
