// SPDX-License-Identifier: GPL-3.0-or-later
// Days of the diary: the packed record key DateKey, day arithmetic on
// SYSTEMTIME, the two date texts and the colour blend the diary view shares.
//
// Dates that are not calendar days (a key for 30 February, which the data
// files let through, or the all-zero date) still give defined results: for
// arithmetic, a day past the end of its month runs on into the next month
// (30 February 2006 counts as 2 March 2006), day 0 is the last day of the
// month before, and everything before 1 January 1601 counts as that day.
// Comparisons and keys use the fields as they are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

// year * 65536 + month * 256 + day; orders like the dates it packs.
using DateKey = DWORD;

// 100-nanosecond intervals in one day.
inline constexpr std::int64_t TICKS_PER_DAY = 864000000000LL;

// Time fields and weekday are ignored.
DateKey ToDateKey(const SYSTEMTIME& day);

// The key's year, month and day unchanged; time 00:00:00.000; the weekday
// of the day the key stands for.
SYSTEMTIME FromDateKey(DateKey key);

// The date n days after day (n may be negative), time of day kept, weekday
// recomputed.
SYSTEMTIME AddDays(const SYSTEMTIME& day, std::int32_t n);

// Whole days from b to a (a - b), times of day ignored.
std::int32_t DayDiff(const SYSTEMTIME& a, const SYSTEMTIME& b);

// Day numbers: whole days since 1 January 1601 of the date a key stands for,
// by the rules above. DayDiff of two keys' dates is the difference of their
// numbers, and AddDays(FromDateKey(key), n) is the date of number + n; for
// code that walks many records, without building a SYSTEMTIME per record.
std::int32_t DayNumber(DateKey key);
DateKey DayNumberKey(std::int32_t number);

// Compare year, month and day only.
bool IsLater(const SYSTEMTIME& a, const SYSTEMTIME& b);
bool IsEarlier(const SYSTEMTIME& a, const SYSTEMTIME& b);

// Day, weekday, month and year equal (time ignored). Dates made by this file,
// the clock and the date pickers carry their own weekday, so this is a date
// comparison in practice.
bool IsSameDay(const SYSTEMTIME& a, const SYSTEMTIME& b);

// Month and day in the locale's order: "Mar, 07" (abbreviation, comma,
// two-digit day) where the month comes first, "7 Mär" where the day does;
// with the weekday "Sun Mar, 07" and "So, 7 Mär". At most size - 1 units
// are written, always terminated. A month or weekday out of range is shown
// as "???".
enum class Weekday { LEFT_OUT, SHOWN };
LPWSTR FormatDayLabel(const SYSTEMTIME& day, LPWSTR buffer, size_t size, Weekday weekday = Weekday::LEFT_OUT);

// "07-Mar-2006 14-05": the default name of a backup made at that moment.
LPWSTR FormatBackupName(const SYSTEMTIME& moment, LPWSTR buffer, size_t size);

// Per channel: c1 * f + c2 * (1 - f), truncated; the single-precision product
// and double-precision rest are kept because the diary's shades depend on
// them to the unit.
COLORREF BlendColor(COLORREF c1, COLORREF c2, float f);
