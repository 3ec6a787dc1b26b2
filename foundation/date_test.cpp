/*
 * Checks the date helpers against fixed calendar facts: how a key packs a date, day arithmetic
 * across month, year and century ends, the defined results for dates no calendar has and for both
 * ends of the range, and day numbers agreeing with DayDiff and AddDays. It also checks the two
 * date texts in several locales and the exact units BlendColor gives. Dates come from Day with
 * weekday 0 unless a test takes them from FromDateKey or AddDays, which compute it.
 */
#include "foundation/date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/test_locale.h"

namespace {

// Leaves seconds, milliseconds and weekday at zero, so a test that needs a true weekday must get
// its date through FromDateKey or AddDays.
SYSTEMTIME Day(int y, int m, int d, int h = 0, int mi = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  return t;
}

TEST(DateTest, KeyPacksYearMonthDayAndIgnoresTime) {
  // 2006 * 65536 + 3 * 256 + 7 is 0x07D60307, and the 23:59 must leave no trace in the key.
  EXPECT_EQ(ToDateKey(Day(2006, 3, 7, 23, 59)), 0x07D60307u);
  const SYSTEMTIME t = FromDateKey(0x07D60307);
  EXPECT_EQ(t.wYear, 2006);
  EXPECT_EQ(t.wMonth, 3);
  EXPECT_EQ(t.wDay, 7);
  EXPECT_EQ(t.wDayOfWeek, 2);  // Tuesday
  // FromDateKey must zero every time field, so their sum is 0.
  EXPECT_EQ(t.wHour + t.wMinute + t.wSecond + t.wMilliseconds, 0);
}

// The cases cover the leap rules (2004 and 2000 have 29 February, 1900 does not) and year ends.
// Ten years back from 10 March 2006 is 3652 days because of 29 February 2000 and 2004, so 3650
// days back lands two days later, on 12 March 1996.
TEST(DateTest, AddDaysCrossesMonthsAndYears) {
  struct Case {
    SYSTEMTIME from;
    int n;
    SYSTEMTIME to;
  } cases[] = {
      {Day(2004, 2, 28), 1, Day(2004, 2, 29)},   {Day(2005, 3, 1), -1, Day(2005, 2, 28)},
      {Day(2005, 12, 31), 1, Day(2006, 1, 1)},   {Day(2000, 2, 28), 1, Day(2000, 2, 29)},
      {Day(1900, 2, 28), 1, Day(1900, 3, 1)},    {Day(2006, 1, 1), 365, Day(2007, 1, 1)},
      {Day(2006, 3, 10), -3650, Day(1996, 3, 12)},
  };
  for (const Case& c : cases) {
    const SYSTEMTIME r = AddDays(c.from, c.n);
    EXPECT_EQ(ToDateKey(r), ToDateKey(c.to)) << ToDateKey(c.from) << " + " << c.n;
    // FromDateKey and AddDays must compute the same weekday for a date.
    EXPECT_EQ(r.wDayOfWeek, FromDateKey(ToDateKey(c.to)).wDayOfWeek);
  }
}

TEST(DateTest, AddDaysKeepsTimeAndCorrectsWeekday) {
  SYSTEMTIME t = Day(2006, 3, 10, 14, 30);
  t.wDayOfWeek = 6;  // wrong on purpose: 10 March 2006 was a Friday
  // Even with n = 0 the weekday is recomputed, not copied, so the wrong 6 becomes Friday's 5.
  const SYSTEMTIME r = AddDays(t, 0);
  EXPECT_EQ(ToDateKey(r), ToDateKey(t));
  EXPECT_EQ(r.wHour, 14);
  EXPECT_EQ(r.wMinute, 30);
  EXPECT_EQ(r.wDayOfWeek, 5);
}

TEST(DateTest, DayDiffIgnoresTimeOfDay) {
  // Only the dates count: just under two days apart by the clock is still one day, and swapping
  // the arguments flips the sign.
  EXPECT_EQ(DayDiff(Day(2006, 3, 1, 23, 59), Day(2006, 2, 28, 0, 1)), 1);
  EXPECT_EQ(DayDiff(Day(2006, 2, 28, 0, 1), Day(2006, 3, 1, 23, 59)), -1);
  EXPECT_EQ(DayDiff(Day(2006, 3, 1), Day(2006, 3, 1, 12)), 0);
  // Forty years of 365 days plus the ten leap days 2008 to 2044 gives 40 * 365 + 10 = 14610.
  EXPECT_EQ(DayDiff(Day(2046, 1, 1), Day(2006, 1, 1)), 14610);
}

TEST(DateTest, ComparisonsLookAtTheDateOnly) {
  EXPECT_FALSE(IsLater(Day(2006, 3, 1, 20), Day(2006, 3, 1, 8)));
  EXPECT_FALSE(IsEarlier(Day(2006, 3, 1, 8), Day(2006, 3, 1, 20)));
  EXPECT_TRUE(IsLater(Day(2006, 3, 2), Day(2006, 3, 1)));
  EXPECT_TRUE(IsLater(Day(2007, 1, 1), Day(2006, 12, 31)));
  EXPECT_TRUE(IsEarlier(Day(2006, 2, 28), Day(2006, 3, 1)));
  // a gets a true weekday from FromDateKey, so only the hour differs in b.
  SYSTEMTIME a = FromDateKey(ToDateKey(Day(2006, 3, 1)));
  SYSTEMTIME b = a;
  b.wHour = 9;
  EXPECT_TRUE(IsSameDay(a, b));
  // IsSameDay compares the weekday too, so the same date with another weekday is unequal.
  b.wDayOfWeek = static_cast<WORD>((b.wDayOfWeek + 1) % 7);
  EXPECT_FALSE(IsSameDay(a, b));
}

// Keys the data files accept but no calendar has, and the zeroed date, must
// give defined, consistent answers rather than whatever memory held.
TEST(DateTest, DaysThatDoNotExistCountOnIntoTheNextMonth) {
  // 2006 is not a leap year, so 30 February runs two days past 28 February, to 2 March.
  const SYSTEMTIME feb30 = FromDateKey(ToDateKey(Day(2006, 2, 30)));
  EXPECT_EQ(feb30.wDay, 30);  // the key's fields are kept
  EXPECT_EQ(feb30.wDayOfWeek, FromDateKey(ToDateKey(Day(2006, 3, 2))).wDayOfWeek);
  EXPECT_EQ(ToDateKey(AddDays(feb30, 0)), ToDateKey(Day(2006, 3, 2)));
  EXPECT_EQ(DayDiff(feb30, Day(2006, 2, 28)), 2);
  EXPECT_EQ(DayDiff(Day(2006, 3, 1), Day(2006, 3, 0)), 1);  // day 0: 28 February
  // Month 13 carries into January of the next year.
  EXPECT_EQ(ToDateKey(AddDays(Day(2006, 13, 1), 0)), ToDateKey(Day(2007, 1, 1)));
  const SYSTEMTIME zero{};
  // The zeroed date lies before 1 January 1601 and counts as that day.
  EXPECT_EQ(ToDateKey(AddDays(zero, 0)), ToDateKey(Day(1601, 1, 1)));
  EXPECT_EQ(DayDiff(Day(1601, 1, 2), zero), 1);
  // Arithmetic going below the start stops at 1 January 1601.
  EXPECT_EQ(ToDateKey(AddDays(Day(1601, 1, 1), -5)), ToDateKey(Day(1601, 1, 1)));
}

TEST(DateTest, DayNumbersAgreeWithDayDiffAndAddDays) {
  const SYSTEMTIME base = Day(2006, 3, 10);
  const DateKey keys[] = {ToDateKey(Day(2006, 2, 30)), ToDateKey(Day(2006, 3, 0)),    ToDateKey(Day(2004, 2, 29)),
                          ToDateKey(Day(2006, 13, 1)), 0u,                            ToDateKey(Day(1601, 1, 1)),
                          ToDateKey(Day(2500, 12, 31)), ToDateKey(Day(30827, 12, 31))};
  for (const DateKey key : keys) {
    // The keys include dates no calendar has and both ends of the range, and the steps cross year
    // ends both ways.
    EXPECT_EQ(DayNumber(key) - DayNumber(ToDateKey(base)), DayDiff(FromDateKey(key), base)) << key;
    for (const int n : {-400, -1, 0, 1, 59, 366}) {
      EXPECT_EQ(DayNumberKey(DayNumber(key) + n), ToDateKey(AddDays(FromDateKey(key), n))) << key << " + " << n;
    }
  }
  EXPECT_EQ(DayNumber(ToDateKey(Day(1601, 1, 1))), 0);
  // Far past either end: that end, without overflowing on the way.
  EXPECT_EQ(ToDateKey(AddDays(Day(2006, 3, 10), INT32_MAX)), ToDateKey(Day(30827, 12, 31)));
  EXPECT_EQ(ToDateKey(AddDays(Day(2006, 3, 10), INT32_MIN)), ToDateKey(Day(1601, 1, 1)));
  // DayNumberKey stops at the last day just as AddDays does.
  EXPECT_EQ(DayNumberKey(INT32_MAX), ToDateKey(Day(30827, 12, 31)));
}

TEST(DateTest, Texts) {
  WCHAR buf[32];
  EXPECT_EQ(std::u16string(FormatDayLabel(Day(2006, 3, 7), buf, 32)), u"Mar, 07");
  // Size 5 leaves room for four units and the terminator, so the text is cut to "Mar,".
  EXPECT_EQ(std::u16string(FormatDayLabel(Day(2006, 3, 7), buf, 5)), u"Mar,");
  EXPECT_EQ(std::u16string(FormatDayLabel(Day(2006, 0, 7), buf, 32)), u"???, 07");
  EXPECT_EQ(std::u16string(FormatBackupName(Day(2006, 3, 7, 14, 5), buf, 32)), u"07-Mar-2006 14-05");
  // Day, hour and minute are padded to two digits.
  EXPECT_EQ(std::u16string(FormatBackupName(Day(2007, 1, 5, 9, 4), buf, 32)), u"05-Jan-2007 09-04");
}

TEST(DateTest, DayLabelsFollowTheLocale) {
  struct Case {
    const char* locale;
    SYSTEMTIME day;
    Weekday weekday;
    const char16_t* label;
  } cases[] = {
      {"C", FromDateKey(ToDateKey(Day(2006, 3, 7))), Weekday::SHOWN, u"Tue Mar, 07"},
      {"en_US.UTF-8", FromDateKey(ToDateKey(Day(2006, 3, 7))), Weekday::LEFT_OUT, u"Mar, 07"},
      {"de_DE.UTF-8", FromDateKey(ToDateKey(Day(2006, 3, 7))), Weekday::LEFT_OUT, u"7 Mär"},
      {"de_DE.UTF-8", FromDateKey(ToDateKey(Day(2006, 3, 7))), Weekday::SHOWN, u"Di, 7 Mär"},
      // The month beside a day is the genitive: 7 May is "7 мая", not "7 май".
      {"ru_RU.UTF-8", FromDateKey(ToDateKey(Day(2006, 5, 7))), Weekday::SHOWN, u"Вс, 7 мая"},
      {"sv_SE.UTF-8", FromDateKey(ToDateKey(Day(2006, 3, 7))), Weekday::LEFT_OUT, u"mar, 07"},
  };
  for (const Case& c : cases) {
    // A locale not installed here is skipped with a note instead of failing the test.
    if (!platform::TestLocale::Installed(c.locale)) {
      std::printf("%s is not generated here: skipped\n", c.locale);
      continue;
    }
    platform::TestLocale locale(c.locale);
    WCHAR buf[32];
    EXPECT_EQ(std::u16string(FormatDayLabel(c.day, buf, 32, c.weekday)), c.label) << c.locale;
  }
}

TEST(DateTest, BlendColor) {
  const COLORREF a = RGB(200, 100, 7), b = RGB(10, 250, 255);
  EXPECT_EQ(BlendColor(a, b, 1.0f), a);
  EXPECT_EQ(BlendColor(a, b, 0.0f), b);
  // Green: 100 * 0.3f + 250 * (1 - 0.3f) falls just short of 205 in this
  // precision, and the truncation keeps it at 204.
  EXPECT_EQ(BlendColor(a, b, 0.3f), RGB(67, 204, 180));
  // Red is 200 * 0.3 + 10 * 0.7 = 67, and blue is 7 * 0.3 + 255 * 0.7 = 180.6, truncated to 180.
  // The byte above the three channels stays 0.
  EXPECT_EQ(BlendColor(a, b, 0.3f) >> 24, 0u);
}

}  // namespace
