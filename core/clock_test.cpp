/*
 * Checks the calendar conversions against fixed moments, that impossible input fails without side
 * effects, and that LUNETTA_CLOCK starts the device clock while a value that does not parse is
 * ignored. Each table count is the 1970 count plus milliseconds since 1970 times 10000, since one
 * millisecond is 10000 intervals of 100 nanoseconds.
 */
#include "core/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/last_error.h"

namespace {

// Joins the two 32-bit halves into the one 64-bit count.
std::uint64_t Count(const FILETIME& ft) { return (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime; }

TEST(ClockTest, TimeCountOfKnownMoments) {
  struct Case {
    SYSTEMTIME time;
    std::uint64_t count;
    WORD weekday;
  } cases[] = {
      {{1601, 1, 0, 1, 0, 0, 0, 0}, 0, 1},
      {{1970, 1, 0, 1, 0, 0, 0, 0}, 116444736000000000ULL, 4},
      {{2006, 3, 0, 7, 14, 5, 9, 250}, 116444736000000000ULL + 1141740309250ULL * 10000, 2},
      {{2000, 2, 0, 29, 23, 59, 59, 999}, 116444736000000000ULL + 951868799999ULL * 10000, 2},
  };
  for (const Case& c : cases) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
    EXPECT_EQ(Count(ft), c.count);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.weekday);
  }
}

TEST(ClockTest, ImpossibleTimesFailAndTouchNothing) {
  // Each case breaks one rule: 2006 is not a leap year, 1900 is a century year that is not one
  // either, month 13, a year before 1601, day 0, and hour 24.
  const SYSTEMTIME bad[] = {{2006, 2, 0, 29, 0, 0, 0, 0}, {1900, 2, 0, 29, 0, 0, 0, 0}, {2006, 13, 0, 1, 0, 0, 0, 0},
                            {1600, 12, 0, 31, 0, 0, 0, 0}, {2006, 1, 0, 0, 0, 0, 0, 0},  {2006, 1, 0, 1, 24, 0, 0, 0}};
  for (const SYSTEMTIME& t : bad) {
    FILETIME ft{7, 7};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&t, &ft));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A field preset to 7 shows that a failed conversion leaves the output untouched.
    EXPECT_EQ(ft.dwLowDateTime, 7u);
  }
  // A count with its top bit set must be refused.
  const FILETIME negative{0, 0x80000000u};
  SYSTEMTIME t{};
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &t));
}

TEST(ClockTest, SettingStartsTheDeviceClock) {
  setenv("LUNETTA_CLOCK", "2006-03-10T23:59", 1);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2006);
  EXPECT_EQ(now.wMonth, 3);
  EXPECT_EQ(now.wDay, 10);
  EXPECT_EQ(now.wHour, 23);
  EXPECT_EQ(now.wMinute, 59);
  // Weekday 5 is Friday. Seconds are not checked because the clock runs on from the set moment.
  EXPECT_EQ(now.wDayOfWeek, 5);
  // A value that does not parse leaves the host's clock in charge.
  setenv("LUNETTA_CLOCK", "2006-02-30T10:00", 1);
  GetLocalTime(&now);
  // 30 February does not parse, so the host's year is read instead. This only holds while the
  // host's clock is not in 2006.
  EXPECT_NE(now.wYear, 2006);
  unsetenv("LUNETTA_CLOCK");
  SYSTEMTIME parsed{};
  // These fail because the date has no time, the time has seconds, the month has one digit, or the
  // text is not a date.
  for (const char* bad : {"2006-03-10", "2006-03-10T10:00:00", "2006-3-10T10:00", "x"}) {
    EXPECT_FALSE(platform::ParseClockSetting(bad, &parsed)) << bad;
  }
}

}  // namespace
