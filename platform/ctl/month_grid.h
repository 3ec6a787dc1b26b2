// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar under the date picker: month lengths, weekdays, and the page
// of six weeks that its drop-down shows for one month.
//
// Dates are proleptic Gregorian from 1601 (where the time count begins) to
// 9999 (four digits); pages stop at both ends instead of leaving that span.
#pragma once

#include "core/types.h"

namespace platform::ctl {

inline constexpr int FIRST_YEAR = 1601;
inline constexpr int LAST_YEAR = 9999;

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
// 0 = Sunday.
int DayOfWeek(int year, int month, int day);
// A real day between FIRST_YEAR and LAST_YEAR with a time of day below
// 24:00; the weekday is not looked at.
bool IsValidDate(const SYSTEMTIME& date);
// The date with the weekday that belongs to it.
SYSTEMTIME WithDayOfWeek(SYSTEMTIME date);
// A valid date moved by whole days, or by months keeping the day where the
// new month has it (else its last day); the time of day stays. The result
// stops at the calendar's ends.
SYSTEMTIME AddDaysWithin(const SYSTEMTIME& date, int days);
SYSTEMTIME AddMonthsWithin(const SYSTEMTIME& date, int months);

// One month laid out in 6 weeks of 7 days, each beginning on the locale's
// first day of the week (Sunday in the US, Monday in most of Europe). The
// cells before the 1st and after the last day hold the neighbouring months'
// days, so that a row is never half empty and those days can be picked too.
class MonthGrid {
 public:
  static constexpr int COLUMNS = 7;
  static constexpr int ROWS = 6;
  static constexpr int CELLS = COLUMNS * ROWS;

  // A month outside the span is moved to its nearest end.
  MonthGrid(int year, int month);

  int Year() const { return year_; }
  int Month() const { return month_; }
  // The day of the week of column 0: 0 = Sunday.
  int FirstDayOfWeek() const { return firstDay_; }

  // The grid of the month before or after, or this one at the span's ends.
  MonthGrid Previous() const;
  MonthGrid Next() const;
  // Whether Previous/Next lead anywhere.
  bool HasPrevious() const;
  bool HasNext() const;

  // The date in cell 0 .. CELLS - 1 (row by row); time fields 0. False for
  // a cell outside the span (the days before 1 January 1601).
  bool DateAt(int cell, SYSTEMTIME* date) const;
  // Whether the cell holds a day of this month rather than a neighbour's.
  bool InMonth(int cell) const;
  // The cell of a date, or -1 when the page does not show it.
  int CellOf(int year, int month, int day) const;

 private:
  int year_;
  int month_;
  int firstDay_;
  int lead_;  // cells before the 1st: how far into its week the 1st falls
};

}  // namespace platform::ctl
