/*
 * Date arithmetic over a day count from 1 January 1601 (DaysFrom1601 and DateFrom1601), clamped to
 * FIRST_YEAR..LAST_YEAR. MonthGrid maps its 42 cells onto consecutive day numbers that begin lead_
 * days before the month's 1st. firstDay_ and lead_ are fixed at construction from the locale's
 * first weekday, so a grid keeps its column order even if the locale changes later.
 */
#include "platform/ctl/month_grid.h"

#include <algorithm>

#include "core/clock.h"
#include "core/host_locale.h"

namespace platform::ctl {

namespace {

std::int64_t FirstDayNumber() { return DaysFrom1601(FIRST_YEAR, 1, 1); }
std::int64_t LastDayNumber() { return DaysFrom1601(LAST_YEAR, 12, 31); }

}  // namespace

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Day 0 gives (0 + 8) % 7 = 1, Monday; the added 7 keeps a negative remainder, e.g. -1 for 31
// December 1600, from going below zero: (-1 + 8) % 7 = 0, Sunday.
int DayOfWeek(int year, int month, int day) {
  // 1 January 1601, day 0 of the count, was a Monday.
  return static_cast<int>((DaysFrom1601(year, month, day) % 7 + 8) % 7);
}

bool IsValidDate(const SYSTEMTIME& date) {
  // A month outside 1..12 fails through DaysInMonth returning 0.
  return date.wYear >= FIRST_YEAR && date.wYear <= LAST_YEAR && date.wDay >= 1 &&
         date.wDay <= DaysInMonth(date.wYear, date.wMonth) && date.wHour < 24 && date.wMinute < 60 &&
         date.wSecond < 60 && date.wMilliseconds < 1000;
}

SYSTEMTIME WithDayOfWeek(SYSTEMTIME date) {
  date.wDayOfWeek = static_cast<WORD>(DayOfWeek(date.wYear, date.wMonth, date.wDay));
  return date;
}

SYSTEMTIME AddDaysWithin(const SYSTEMTIME& date, int days) {
  // Clamped as a day number, e.g. 3 January 1601 minus 10 days stops at 1 January 1601.
  std::int64_t number = std::clamp(DaysFrom1601(date.wYear, date.wMonth, date.wDay) + days, FirstDayNumber(),
                                   LastDayNumber());
  int year = 0, month = 0, day = 0;
  DateFrom1601(number, &year, &month, &day);
  SYSTEMTIME moved = date;
  moved.wYear = static_cast<WORD>(year);
  moved.wMonth = static_cast<WORD>(month);
  moved.wDay = static_cast<WORD>(day);
  return WithDayOfWeek(moved);
}

SYSTEMTIME AddMonthsWithin(const SYSTEMTIME& date, int months) {
  // Months counted from year 0: January 2006 minus 13 gives 24059, which is 2004 remainder 11,
  // i.e. December 2004.
  int index = std::clamp(date.wYear * 12 + (date.wMonth - 1) + months, FIRST_YEAR * 12, LAST_YEAR * 12 + 11);
  SYSTEMTIME moved = date;
  moved.wYear = static_cast<WORD>(index / 12);
  moved.wMonth = static_cast<WORD>(index % 12 + 1);
  // The day is cut to the new month's length, e.g. 31 January plus one month gives 28 February
  // 2006.
  moved.wDay = static_cast<WORD>(std::min<int>(date.wDay, DaysInMonth(moved.wYear, moved.wMonth)));
  return WithDayOfWeek(moved);
}

MonthGrid::MonthGrid(int year, int month) {
  year_ = year;
  month_ = std::clamp(month, 1, 12);
  // An out-of-range year overrides the month, e.g. May 1500 becomes January 1601.
  if (year < FIRST_YEAR) {
    year_ = FIRST_YEAR;
    month_ = 1;
  } else if (year > LAST_YEAR) {
    year_ = LAST_YEAR;
    month_ = 12;
  }
  firstDay_ = platform::FirstDayOfWeek();
  // E.g. 1 March 2006 is a Wednesday (3): lead 3 with Sunday first, (3 - 1 + 7) % 7 = 2 with
  // Monday first.
  lead_ = (DayOfWeek(year_, month_, 1) - firstDay_ + 7) % 7;
}

bool MonthGrid::HasPrevious() const { return year_ > FIRST_YEAR || month_ > 1; }
bool MonthGrid::HasNext() const { return year_ < LAST_YEAR || month_ < 12; }

MonthGrid MonthGrid::Previous() const {
  if (!HasPrevious()) return *this;
  return month_ == 1 ? MonthGrid(year_ - 1, 12) : MonthGrid(year_, month_ - 1);
}

MonthGrid MonthGrid::Next() const {
  if (!HasNext()) return *this;
  return month_ == 12 ? MonthGrid(year_ + 1, 1) : MonthGrid(year_, month_ + 1);
}

bool MonthGrid::DateAt(int cell, SYSTEMTIME* date) const {
  if (cell < 0 || cell >= CELLS) return false;
  // March 2006, cell 0: 1 March minus lead 3 is 26 February.
  std::int64_t number = DaysFrom1601(year_, month_, 1) - lead_ + cell;
  // E.g. January 1601 with Sunday first has lead 1, so cell 0 would be 31 December 1600.
  if (number < FirstDayNumber() || number > LastDayNumber()) return false;
  int year = 0, month = 0, day = 0;
  DateFrom1601(number, &year, &month, &day);
  *date = SYSTEMTIME{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day), 0, 0, 0, 0};
  *date = WithDayOfWeek(*date);
  return true;
}

bool MonthGrid::InMonth(int cell) const {
  return cell >= lead_ && cell < lead_ + DaysInMonth(year_, month_);
}

int MonthGrid::CellOf(int year, int month, int day) const {
  if (day < 1 || day > DaysInMonth(year, month)) return -1;
  // The inverse of DateAt: 31 March 2006 gives 30 + 3 = cell 33.
  std::int64_t cell = DaysFrom1601(year, month, day) - DaysFrom1601(year_, month_, 1) + lead_;
  return cell >= 0 && cell < CELLS ? static_cast<int>(cell) : -1;
}

}  // namespace platform::ctl
