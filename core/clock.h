// SPDX-License-Identifier: GPL-3.0-or-later
// The device clock: local date and time, the millisecond tick count, and the
// conversions between SYSTEMTIME and the 100-nanosecond time count.
//
// LUNETTA_CLOCK=YYYY-MM-DDTHH:MM sets the device clock to that moment when it
// is first read with that value; from there it runs on with the host's clock.
// Without it (or with a value that does not parse) the host's local time is
// the device's.
#pragma once

#include "core/types.h"

// The current local date and time, dayOfWeek filled in.
void GetLocalTime(SYSTEMTIME* time);

// Milliseconds since the host started; wraps after about 49.7 days.
DWORD GetTickCount();

// Fails (FALSE, ERROR_INVALID_PARAMETER, *fileTime untouched) unless every
// field is in range: years 1601..30827, a day that exists in its month, a
// time of day below 24:00. dayOfWeek is not looked at.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);

// Fails for counts whose top bit is set or past the year 30827; fills every
// field, dayOfWeek included, otherwise.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);

namespace platform {

// 100-nanosecond intervals in a day.
inline constexpr std::int64_t TIME_COUNT_PER_DAY = 864000000000LL;

// The calendar under the conversions, for callers that count whole days:
// days since 1 January 1601 (day 0) of a proleptic Gregorian date with month
// 1 .. 12 (a day past the month's end counts on into the next), and back.
std::int64_t DaysFrom1601(int year, int month, int day);
void DateFrom1601(std::int64_t days, int* year, int* month, int* day);

// Parses "YYYY-MM-DDTHH:MM" (the form LUNETTA_CLOCK takes); false for
// anything else or for a moment that does not exist.
bool ParseClockSetting(const char* text, SYSTEMTIME* time);

}  // namespace platform
