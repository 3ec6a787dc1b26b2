/*
 * Checks the month grid's date rules against hand-worked dates: month lengths, weekday numbers,
 * validity, where a page starts under the default and a Monday-first locale, and paging and moving
 * to the span's ends. The page tests expect the default test locale to begin weeks on Sunday.
 */
#include "platform/ctl/month_grid.h"

#include <gtest/gtest.h>

#include "core/test_locale.h"

namespace platform::ctl {
namespace {

TEST(MonthGridTest, MonthLengthsFollowTheLeapYearRules) {
  struct Case {
    int year, month, days;
  } cases[] = {
      {2006, 1, 31}, {2006, 2, 28}, {2004, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
      {2006, 4, 30}, {2006, 12, 31}, {2006, 0, 0}, {2006, 13, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

TEST(MonthGridTest, WeekdaysAndValidity) {
  // Weekdays count from Sunday = 0, so Monday is 1.
  EXPECT_EQ(DayOfWeek(1601, 1, 1), 1) << "the count begins on a Monday";
  EXPECT_EQ(DayOfWeek(2006, 3, 7), 2);
  EXPECT_EQ(DayOfWeek(2000, 2, 29), 2);
  EXPECT_EQ(WithDayOfWeek({2026, 12, 6, 12, 18, 30, 0, 0}).wDayOfWeek, 6) << "a wrong weekday is put right";

  // SYSTEMTIME order is year, month, weekday, day, then time, so this is 29 February 2004 at the
  // last valid hour, minute, second and millisecond.
  EXPECT_TRUE(IsValidDate({2004, 2, 0, 29, 23, 59, 59, 999}));
  // Each fails a single check: 29 February in a common year, month 0, day 0, year 1600, year
  // 10000, hour 24.
  SYSTEMTIME invalid[] = {{2005, 2, 0, 29, 0, 0, 0, 0}, {2006, 0, 0, 1, 0, 0, 0, 0}, {2006, 1, 0, 0, 0, 0, 0, 0},
                          {1600, 12, 0, 31, 0, 0, 0, 0}, {10000, 1, 0, 1, 0, 0, 0, 0}, {2006, 1, 0, 1, 24, 0, 0, 0}};
  for (const SYSTEMTIME& d : invalid) EXPECT_FALSE(IsValidDate(d)) << d.wYear << "-" << d.wMonth << "-" << d.wDay;
}

TEST(MonthGridTest, APageStartsOnTheSundayBeforeTheFirstAndShowsTheNeighbours) {
  MonthGrid march(2006, 3);  // 1 March 2006 was a Wednesday
  SYSTEMTIME d{};
  ASSERT_TRUE(march.DateAt(0, &d));
  EXPECT_EQ(std::make_tuple(d.wYear, d.wMonth, d.wDay, d.wDayOfWeek), std::make_tuple(2006, 2, 26, 0));
  EXPECT_FALSE(march.InMonth(2));
  EXPECT_TRUE(march.InMonth(3));
  EXPECT_EQ(march.CellOf(2006, 3, 1), 3);
  EXPECT_EQ(march.CellOf(2006, 3, 31), 33);
  EXPECT_TRUE(march.InMonth(33));
  EXPECT_FALSE(march.InMonth(34));
  // Cell 41 is 26 February plus 41 days: 1 March sits in cell 3, 31 March in cell 33, 1 April in
  // cell 34, so 8 April lands in cell 41.
  ASSERT_TRUE(march.DateAt(MonthGrid::CELLS - 1, &d));
  EXPECT_EQ(std::make_tuple(d.wMonth, d.wDay), std::make_tuple(4, 8));
  EXPECT_EQ(march.CellOf(2006, 2, 26), 0);
  // 25 February would be cell -1, one day before the page.
  EXPECT_EQ(march.CellOf(2006, 2, 25), -1);
  EXPECT_EQ(march.CellOf(2006, 2, 30), -1) << "not a day";

  MonthGrid february(2015, 2);  // 28 days from a Sunday: four whole weeks, the rest is March
  EXPECT_EQ(february.CellOf(2015, 2, 1), 0);
  // With lead 0, 14 March is 28 + 13 = cell 41, the last.
  EXPECT_EQ(february.CellOf(2015, 3, 14), 41);
}

TEST(MonthGridTest, WhereWeeksBeginOnMondayAPageStartsOnTheMondayBeforeTheFirst) {
  if (!TestLocale::Installed("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not generated (scripts/install-deps)";
  TestLocale german("de_DE.UTF-8");
  MonthGrid march(2006, 3);  // Wednesday the 1st
  EXPECT_EQ(march.FirstDayOfWeek(), 1);
  SYSTEMTIME d{};
  ASSERT_TRUE(march.DateAt(0, &d));
  EXPECT_EQ(std::make_tuple(d.wMonth, d.wDay, d.wDayOfWeek), std::make_tuple(2, 27, 1));
  // Under Monday first, Wednesday's lead is (3 - 1 + 7) % 7 = 2.
  EXPECT_EQ(march.CellOf(2006, 3, 1), 2);
  EXPECT_TRUE(march.InMonth(2));
  EXPECT_FALSE(march.InMonth(1));

  MonthGrid october(2006, 10);  // a Sunday the 1st: the last column of the first week
  // A Sunday 1st gives (0 - 1 + 7) % 7 = 6.
  EXPECT_EQ(october.CellOf(2006, 10, 1), 6);
  MonthGrid may(2006, 5);  // a Monday the 1st: no day of April before it
  EXPECT_EQ(may.CellOf(2006, 5, 1), 0);
}

TEST(MonthGridTest, PagingCrossesYearsAndStopsAtTheEndsOfTheCalendar) {
  MonthGrid january(2006, 1);
  EXPECT_EQ(std::make_pair(january.Previous().Year(), january.Previous().Month()), std::make_pair(2005, 12));
  MonthGrid december(2005, 12);
  EXPECT_EQ(std::make_pair(december.Next().Year(), december.Next().Month()), std::make_pair(2006, 1));

  MonthGrid first(1601, 1);
  EXPECT_FALSE(first.HasPrevious());
  EXPECT_EQ(first.Previous().Month(), 1);
  SYSTEMTIME d{};
  // 1 January 1601 is a Monday, so with lead 1 cell 0 is the day before the count.
  EXPECT_FALSE(first.DateAt(0, &d)) << "the Sunday before 1 January 1601 lies before the count";
  EXPECT_TRUE(first.DateAt(1, &d));
  EXPECT_EQ(std::make_tuple(d.wYear, d.wMonth, d.wDay), std::make_tuple(1601, 1, 1));

  MonthGrid last(9999, 12);
  EXPECT_FALSE(last.HasNext());
  EXPECT_FALSE(last.DateAt(MonthGrid::CELLS - 1, &d)) << "nothing after 31 December 9999";
  // Years past either end clamp, the month going to December or January.
  EXPECT_EQ(MonthGrid(12000, 5).Year(), 9999);
  EXPECT_EQ(MonthGrid(1500, 5).Month(), 1);
}

TEST(MonthGridTest, MovingByDaysAndMonthsKeepsTheTimeAndStopsAtTheEnds) {
  struct Case {
    SYSTEMTIME from;
    int days, months;
    int year, month, day;
  } cases[] = {
      {{2004, 2, 0, 28, 14, 30, 0, 0}, 1, 0, 2004, 2, 29},
      {{2005, 3, 0, 1, 14, 30, 0, 0}, -1, 0, 2005, 2, 28},
      {{2005, 12, 0, 31, 14, 30, 0, 0}, 7, 0, 2006, 1, 7},
      {{2006, 1, 0, 31, 14, 30, 0, 0}, 0, 1, 2006, 2, 28},
      {{2006, 1, 0, 15, 14, 30, 0, 0}, 0, -13, 2004, 12, 15},
      {{1601, 1, 0, 3, 14, 30, 0, 0}, -10, 0, 1601, 1, 1},
      {{9999, 12, 0, 3, 14, 30, 0, 0}, 0, 2, 9999, 12, 3},
  };
  for (const Case& c : cases) {
    // Each case sets exactly one of days or months, which chooses the function.
    SYSTEMTIME d = c.months ? AddMonthsWithin(c.from, c.months) : AddDaysWithin(c.from, c.days);
    EXPECT_EQ(std::make_tuple(d.wYear, d.wMonth, d.wDay), std::make_tuple(c.year, c.month, c.day));
    // Both functions copy the date first, so the 14:30 time passes through unchanged.
    EXPECT_EQ(std::make_tuple(d.wHour, d.wMinute), std::make_tuple(14, 30));
    EXPECT_EQ(d.wDayOfWeek, DayOfWeek(d.wYear, d.wMonth, d.wDay));
  }
}

}  // namespace
}  // namespace platform::ctl
