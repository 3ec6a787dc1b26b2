// SPDX-License-Identifier: GPL-3.0-or-later
// The views' own values under the program's registry key.
#pragma once

#include "core/types.h"

// False when the key can neither be opened nor created: the caller keeps what
// it has. Otherwise `value` becomes `fallback`, or the stored value when one
// of 4 bytes can be read.
bool ReadViewSetting(LPCWSTR name, DWORD fallback, DWORD& value);
// Failures are silent: losing a view setting only changes what the next
// start shows.
void WriteViewSetting(LPCWSTR name, DWORD value);
