// SPDX-License-Identifier: GPL-3.0-or-later
// The user's conventions, taken from the host's locale as the handheld took
// them from its regional settings: the short date's order and separator, day
// and month names, the first day of the week (LC_TIME), and the measurement
// system (LC_MEASUREMENT). Read once per process; ReloadLocale reads again.
//
// The C and POSIX locales, and a locale that is not installed, give the
// handheld's own US conventions, so such a host sees what it always saw.
#pragma once

#include "core/types.h"

namespace platform {

enum class DateOrder { MONTH_DAY_YEAR, DAY_MONTH_YEAR, YEAR_MONTH_DAY };

DateOrder ShortDateOrder();
WCHAR DateSeparator();  // '/' in the US, '.' in Germany and Russia
// dayOfWeek counts from 0 = Sunday as SYSTEMTIME does, month from 1; a
// value out of range gives "???".
LPCWSTR AbbreviatedDayName(int dayOfWeek);
LPCWSTR AbbreviatedMonthName(int month);        // standing alone: a band, a title
LPCWSTR AbbreviatedMonthNameInDate(int month);  // beside a day number (genitive where the language has one)
LPCWSTR MonthName(int month);                   // standing alone
// The one letter a calendar heads a day's column with: the first of its
// abbreviated name ("S" for Sunday, "D" for Dienstag).
WCHAR WeekdayLetter(int dayOfWeek);
int FirstDayOfWeek();                           // 0 = Sunday
// Where Fahrenheit is the custom (LC_MEASUREMENT says US), and in the C
// locale, whose measurement the handheld's US default stands for.
bool UsesFahrenheit();

// Reads the environment's LC_TIME and LC_MEASUREMENT again.
void ReloadLocale();

}  // namespace platform
