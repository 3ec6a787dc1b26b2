// SPDX-License-Identifier: GPL-3.0-or-later
// The small monochrome pictures the diary's agenda draws in its columns:
// the marks for a predicted day, a discarded period and a day with a note,
// and the drop behind a bleeding day. Black on white; the agenda turns the
// black of the drop into the box colour and keeps the marks black.
#pragma once

#include "core/types.h"

inline constexpr UINT IDB_MARK_PREDICTED = 106;  // 10 x 10 "x"
inline constexpr UINT IDB_DROP = 107;            // 12 x 12, drawn in the bleeding colour
inline constexpr UINT IDB_MARK_DISCARDED = 112;  // 10 x 10 "Err"
inline constexpr UINT IDB_NOTE = 116;            // 12 x 12 page with a folded corner

// Makes the four pictures known to LoadBitmapW. Call once at start-up (again
// is harmless).
void RegisterDiaryBitmaps();
