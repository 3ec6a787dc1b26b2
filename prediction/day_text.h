// SPDX-License-Identifier: GPL-3.0-or-later
// Day texts: a day's explanatory text is the day texts of its flags, in bit
// order, with the day's values filled in (UserData::GetDayText). The texts
// are written with printf placeholders ("Period len %d. "); the message
// formatter wants numbered inserts, which ConvertFormatToInserts makes.
#pragma once

#include <cstdint>

#include "core/types.h"

// Each day text is loaded into this many units (the last for the
// terminator), the composed text into DAY_TEXT_COMPOSED_SIZE. The handheld's
// 32 held its English texts; a translation may need more than twice that,
// and a fragment must never lose its end.
inline constexpr int DAY_TEXT_FRAGMENT_SIZE = 128;
inline constexpr int DAY_TEXT_COMPOSED_SIZE = 1024;

// Rewrites text (size units) in place: the k-th placeholder "%<conv>"
// becomes "%k!<conv>!", flags, width and precision kept; "%%" stays. At
// most DAY_TEXT_COMPOSED_SIZE - 1 units and size - 1 units are kept. Returns
// 0 and leaves text unchanged when the text ends inside a placeholder, else 1.
int ConvertFormatToInserts(LPWSTR text, int size);
