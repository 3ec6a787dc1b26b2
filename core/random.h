// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's 32-bit pseudo-random source (used to mask the password).
#pragma once

#include "core/types.h"

// Seeded per thread from the host's entropy, so masks differ between runs.
DWORD Random();
