/*
 * Checks DateFields on its own, with no window: the text and field spans for a date, key sequences
 * replayed through a small key language, the locale's field order, the half-typed year, and which
 * calls report a change. Each case builds fresh fields on a start date, with 2026 as the current
 * year, so two-digit years resolve against 2036. The locale cases run only where that locale is
 * installed.
 */
#include "platform/ctl/date_fields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/test_locale.h"
#include "platform/ctl/month_grid.h"

namespace platform::ctl {
namespace {

// With this year, a two-digit year becomes the latest year below 2036 that ends in it: 35 gives
// 2035, while 36 gives 1936.
constexpr int CURRENT_YEAR = 2026;

// The braces follow SYSTEMTIME's field order: year, month, weekday, day, hour, minute, second,
// milliseconds. The weekday is left 0 for DateFields to work out, and 9:30 lets a test see that
// the time of day survives.
SYSTEMTIME Day(int year, int month, int day) {
  return SYSTEMTIME{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day), 9, 30, 0, 0};
}

// Relies on Format ending the text with a terminator, since the array is read up to it.
std::u16string Text(const DateFields& fields) {
  WCHAR text[DateFields::TEXT_SIZE];
  DateFields::Span spans[DateFields::FIELD_COUNT];
  fields.Format(text, spans);
  return text;
}

std::string Ymd(const DateFields& fields) {
  const SYSTEMTIME& d = fields.Date();
  return std::to_string(d.wYear) + "-" + std::to_string(d.wMonth) + "-" + std::to_string(d.wDay);
}

// Keys: < > move the selection, + - step, digits type, ! commits.
bool Press(DateFields& fields, const std::string& keys) {
  // The results are or-ed over every key, so the return says whether any key in the string changed
  // the date, not only the last one.
  bool changed = false;
  for (char k : keys) {
    if (k == '<') changed |= fields.MoveSelection(-1);
    if (k == '>') changed |= fields.MoveSelection(1);
    if (k == '+') changed |= fields.Step(1);
    if (k == '-') changed |= fields.Step(-1);
    if (k == '!') changed |= fields.Commit();
    if (k >= '0' && k <= '9') changed |= fields.TypeDigit(k - '0');
  }
  return changed;
}

TEST(DateFieldsTest, ShowsTheShortDateWithEachFieldsPlace) {
  DateFields fields(Day(2006, 3, 7), CURRENT_YEAR);
  WCHAR text[DateFields::TEXT_SIZE];
  DateFields::Span spans[DateFields::FIELD_COUNT];
  // "3/7/06" is six characters long. The day's span starts at 2, after "3/", and the year's at 4.
  EXPECT_EQ(fields.Format(text, spans), 6);
  EXPECT_EQ(std::u16string(text), u"3/7/06");
  EXPECT_EQ(spans[DateFields::DAY].start, 2);
  EXPECT_EQ(spans[DateFields::YEAR].start, 4);
  EXPECT_EQ(spans[DateFields::YEAR].length, 2);
  // Weekdays count from Sunday as 0, so 2 is the Tuesday that 7 March 2006 fell on.
  EXPECT_EQ(fields.Date().wDayOfWeek, 2);
  EXPECT_EQ(fields.Date().wHour, 9) << "the time of day is kept";

  fields.SetDate(Day(2010, 12, 31));
  EXPECT_EQ(Text(fields), u"12/31/10");
  // There is no 30 February, so the call fails and the 31 December set just before is kept.
  EXPECT_FALSE(fields.SetDate(Day(2010, 2, 30)));
  EXPECT_EQ(Text(fields), u"12/31/10") << "an invalid date changes nothing";
}

TEST(DateFieldsTest, KeysEditTheFields) {
  struct Case {
    const char* name;
    SYSTEMTIME start;
    const char* keys;
    const char* date;
    DateFields::Field selected;
  } cases[] = {
      {"up steps the month", Day(2006, 3, 7), "+", "2006-4-7", DateFields::MONTH},
      {"the month wraps", Day(2006, 12, 7), "+", "2006-1-7", DateFields::MONTH},
      {"the day wraps in its month", Day(2006, 2, 28), ">+", "2006-2-1", DateFields::DAY},
      {"down from the first day", Day(2006, 4, 1), ">-", "2006-4-30", DateFields::DAY},
      {"a month without the day clamps it", Day(2006, 1, 31), "+", "2006-2-28", DateFields::MONTH},
      {"a year without 29 February", Day(2004, 2, 29), "<+", "2005-2-28", DateFields::YEAR},
      {"the year stops at the end", Day(9999, 5, 1), "<++", "9999-5-1", DateFields::YEAR},
      {"right wraps to the month", Day(2006, 3, 7), ">>>+", "2006-4-7", DateFields::MONTH},
      {"a month digit that cannot grow moves on", Day(2006, 3, 7), "5", "2006-5-7", DateFields::DAY},
      {"two month digits", Day(2006, 3, 7), "12", "2006-12-7", DateFields::DAY},
      {"a second digit past the maximum starts over", Day(2006, 3, 7), "13", "2006-3-7", DateFields::DAY},
      {"a leading zero", Day(2006, 3, 7), "09", "2006-9-7", DateFields::DAY},
      {"day digits", Day(2006, 3, 7), ">31", "2006-3-31", DateFields::YEAR},
      {"a day past the month's end starts over", Day(2006, 2, 7), ">29", "2006-2-9", DateFields::YEAR},
      {"a whole date typed", Day(2006, 3, 7), "11" "25" "99", "1999-11-25", DateFields::YEAR},
      {"two-digit years near the current one", Day(2006, 3, 7), "<35", "2035-3-7", DateFields::YEAR},
      {"and the century before", Day(2006, 3, 7), "<36", "1936-3-7", DateFields::YEAR},
      {"one year digit counts on leaving", Day(2006, 3, 7), "<7>", "2007-3-7", DateFields::MONTH},
      {"or on commit", Day(2006, 3, 7), "<7!", "2007-3-7", DateFields::YEAR},
      {"a step after one year digit counts it first", Day(2006, 3, 7), "<8+", "2009-3-7", DateFields::YEAR},
      {"a new field forgets the digit before", Day(2006, 3, 7), "1>2", "2006-1-2", DateFields::DAY},
  };
  // Traces of three cases. For "13", the 1 is a month that a second digit could still extend; 13
  // is past 12, so the 3 starts over, and since 30 is also past 12 the 3 is complete and the
  // selection moves to the day. For ">29" in a 28-day February, the 2 waits, 29 is too big, so the
  // 9 stands alone and moves on to the year. For "<8+", the 8 is counted as 2008 and then stepped
  // to 2009.
  for (const Case& c : cases) {
    DateFields fields(c.start, CURRENT_YEAR);
    Press(fields, c.keys);
    EXPECT_EQ(Ymd(fields), c.date) << c.name;
    EXPECT_EQ(fields.Selected(), c.selected) << c.name;
    const SYSTEMTIME& d = fields.Date();
    // After every edit the weekday must match the date, checked against the calendar grid's own
    // DayOfWeek.
    EXPECT_EQ(d.wDayOfWeek, DayOfWeek(d.wYear, d.wMonth, d.wDay)) << c.name;
  }
}

TEST(DateFieldsTest, TheLocalesOrderAndSeparatorLeadTheEditing) {
  struct Case {
    const char* locale;
    const char16_t* text;
    int dayStart;
    const char* keys;  // typed from the first field shown
    const char* date;
    DateFields::Field selected;
  } cases[] = {
      {"de_DE.UTF-8", u"7.3.06", 0, "25" "11" "99", "1999-11-25", DateFields::YEAR},
      {"de_DE.UTF-8", u"7.3.06", 0, ">+", "2006-4-7", DateFields::MONTH},
      {"ru_RU.UTF-8", u"7.3.06", 0, "<<+", "2006-4-7", DateFields::MONTH},
      // A locale writing the year first: its two digits lead on to the month, the day ends.
      {"sv_SE.UTF-8", u"06-3-7", 5, "99" "11" "25", "1999-11-25", DateFields::DAY},
  };
  // German order starts on the day, so Right leads to the month. In the Russian case, two Lefts
  // from the day wrap through the year to the month. The Swedish order starts on the year, so
  // after "99" the month takes "11", and the day, as the last field, keeps the selection after
  // "25".
  for (const Case& c : cases) {
    // A locale that is not installed is reported and skipped rather than failed.
    if (!TestLocale::Installed(c.locale)) {
      std::printf("%s is not generated here: skipped\n", c.locale);
      continue;
    }
    TestLocale locale(c.locale);
    DateFields fields(Day(2006, 3, 7), CURRENT_YEAR);
    WCHAR text[DateFields::TEXT_SIZE];
    DateFields::Span spans[DateFields::FIELD_COUNT];
    fields.Format(text, spans);
    EXPECT_EQ(std::u16string(text), c.text) << c.locale;
    EXPECT_EQ(spans[DateFields::DAY].start, c.dayStart) << c.locale;
    Press(fields, c.keys);
    EXPECT_EQ(Ymd(fields), c.date) << c.locale << " " << c.keys;
    EXPECT_EQ(fields.Selected(), c.selected) << c.locale << " " << c.keys;
  }
}

// After the 1, the text shows the half-typed year while Date still holds 2006. Only the second
// digit reports 2010, and a third digit begins a new half-typed year. SetDate then drops that
// digit, so Commit has nothing left to count.
TEST(DateFieldsTest, AHalfTypedYearIsShownButNotReported) {
  DateFields fields(Day(2006, 3, 7), CURRENT_YEAR);
  fields.Select(DateFields::YEAR);
  EXPECT_FALSE(fields.TypeDigit(1));
  EXPECT_EQ(Text(fields), u"3/7/1");
  EXPECT_EQ(Ymd(fields), "2006-3-7");
  EXPECT_TRUE(fields.TypeDigit(0));
  EXPECT_EQ(Text(fields), u"3/7/10");
  EXPECT_FALSE(fields.TypeDigit(6)) << "a third digit starts a new year";
  EXPECT_TRUE(fields.SetDate(Day(2001, 1, 1)));
  EXPECT_FALSE(fields.Commit()) << "a date from outside drops the half-typed one";
  EXPECT_EQ(Ymd(fields), "2001-1-1");
}

// Typing "3" gives the month it already holds, and since the 3 is complete the selection moves to
// the day. "<<" goes back through the month and wraps to the year, where "06" gives 2006 again.
// Only "+" changes anything, and 10 is no digit, so TypeDigit refuses it.
TEST(DateFieldsTest, OnlyRealChangesAreReported) {
  DateFields fields(Day(2006, 3, 7), CURRENT_YEAR);
  EXPECT_FALSE(Press(fields, "3")) << "typing the month it has";
  EXPECT_FALSE(Press(fields, "<<06")) << "the year it has";
  EXPECT_TRUE(Press(fields, "+"));
  EXPECT_FALSE(fields.TypeDigit(10));
}

}  // namespace
}  // namespace platform::ctl
