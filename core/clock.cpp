/*
 * Provides the Win32 clock and time-conversion calls on top of the host's POSIX clocks. All times
 * are 64-bit counts of 100-nanosecond ticks since the start of 1601, built from a proleptic
 * Gregorian day number plus the time of day. GetLocalTime takes its count from the clock
 * environment variable when that variable parses, and from the host's local time otherwise. It
 * then goes through FileTimeToSystemTime, so it fills the same fields, including the weekday.
 * ParseClockSetting validates by running a time through both conversions.
 */
#include "core/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "core/last_error.h"

namespace {

// One tick is 100 ns, so a millisecond is 10000 ticks and a second 10,000,000.
constexpr std::int64_t TICKS_PER_MS = 10000;
constexpr std::int64_t TICKS_PER_SECOND = 1000 * TICKS_PER_MS;
constexpr int MAX_YEAR = 30827;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 1 January 1601 of a proleptic Gregorian date (Hinnant's
// days-from-civil, rebased; the era arithmetic keeps it free of tables).
std::int64_t DaysFrom1601(int y, int m, int d) {
  // Counting years from March puts the leap day at the end of each shifted year; January and
  // February belong to the previous year.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the shifted year, March being month 0: the first of March gives (0 + 2) / 5 + 0 = 0,
  // and the first of January (m + 9 = 10) gives 1532 / 5 = 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  constexpr std::int64_t DAYS_1970_TO_1601 = 134774;
  return era * 146097 + doe - 719468 + DAYS_1970_TO_1601;
}

void DateFrom1601(std::int64_t days, int* y, int* m, int* d) {
  // Converts back to days since the shifted day-zero that DaysFrom1601 counts from, before
  // splitting into eras of 146097 days.
  std::int64_t z = days - 134774 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Subtracting one day per four years and adding back per century keeps yoe in 0..399, so the
  // last day of a leap year stays in its own year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

bool IsValidSystemTime(const SYSTEMTIME& t) {
  return t.wYear >= 1601 && t.wYear <= MAX_YEAR && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
         t.wMilliseconds < 1000;
}

std::int64_t ToCount(const SYSTEMTIME& t) {
  const std::int64_t days = DaysFrom1601(t.wYear, t.wMonth, t.wDay);
  const std::int64_t seconds = ((days * 24 + t.wHour) * 60 + t.wMinute) * 60 + t.wSecond;
  return seconds * TICKS_PER_SECOND + t.wMilliseconds * TICKS_PER_MS;
}

std::int64_t HostLocalCount() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(local.tm_year + 1900);
  t.wMonth = static_cast<WORD>(local.tm_mon + 1);
  t.wDay = static_cast<WORD>(local.tm_mday);
  t.wHour = static_cast<WORD>(local.tm_hour);
  t.wMinute = static_cast<WORD>(local.tm_min);
  // tm_sec may be 60; SYSTEMTIME seconds stop at 59, so the extra second is folded into the one
  // before it.
  t.wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);  // leap second
  t.wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
  return ToCount(t);
}

std::int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The device clock as set by LUNETTA_CLOCK: the count it was set to and the
// monotonic time at which that happened. Re-anchored whenever the variable's
// value changes, so that tests can set it per case.
struct ClockAnchor {
  std::mutex lock;
  std::string setting;
  std::int64_t count = 0;
  std::int64_t atMs = 0;
};

// Re-parses only when the variable's text changes. A text that fails to parse returns false and
// leaves the anchor alone, so the host clock is used and the next call tries to parse it again.
bool SettingCount(std::int64_t* count) {
  const char* value = std::getenv("LUNETTA_CLOCK");
  if (!value || !*value) return false;
  static ClockAnchor anchor;
  std::lock_guard<std::mutex> guard(anchor.lock);
  if (anchor.setting != value) {
    SYSTEMTIME t{};
    if (!platform::ParseClockSetting(value, &t)) return false;
    anchor.setting = value;
    anchor.count = ToCount(t);
    anchor.atMs = MonotonicMs();
  }
  *count = anchor.count + (MonotonicMs() - anchor.atMs) * TICKS_PER_MS;
  return true;
}

}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
  std::int64_t count = 0;
  if (!SettingCount(&count)) count = HostLocalCount();
  // Splits the count into the low and high 32 bits that a FILETIME holds.
  FILETIME ft{static_cast<DWORD>(count), static_cast<DWORD>(static_cast<std::uint64_t>(count) >> 32)};
  FileTimeToSystemTime(&ft, time);
}

// Truncating to 32 bits makes the tick count wrap after 2^32 milliseconds, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(MonotonicMs()); }

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime) {
  if (!systemTime || !fileTime || !IsValidSystemTime(*systemTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto count = static_cast<std::uint64_t>(ToCount(*systemTime));
  fileTime->dwLowDateTime = static_cast<DWORD>(count);
  fileTime->dwHighDateTime = static_cast<DWORD>(count >> 32);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
  if (!fileTime || !systemTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::uint64_t raw = (static_cast<std::uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
  const std::int64_t days = static_cast<std::int64_t>(raw / static_cast<std::uint64_t>(platform::TIME_COUNT_PER_DAY));
  int y = 0, m = 0, d = 0;
  // A set top bit would be negative as a signed count. Days past the last day of MAX_YEAR are
  // rejected as well, matching the validation used when encoding.
  if (raw >> 63 || days > DaysFrom1601(MAX_YEAR, 12, 31)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DateFrom1601(days, &y, &m, &d);
  std::uint64_t rest = raw % static_cast<std::uint64_t>(platform::TIME_COUNT_PER_DAY);
  systemTime->wYear = static_cast<WORD>(y);
  systemTime->wMonth = static_cast<WORD>(m);
  systemTime->wDay = static_cast<WORD>(d);
  // Day 0 gives 1, and with 0 meaning Sunday, 1 is Monday.
  systemTime->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1 January 1601 was a Monday
  systemTime->wMilliseconds = static_cast<WORD>(rest / TICKS_PER_MS % 1000);
  rest /= TICKS_PER_SECOND;
  systemTime->wSecond = static_cast<WORD>(rest % 60);
  systemTime->wMinute = static_cast<WORD>(rest / 60 % 60);
  systemTime->wHour = static_cast<WORD>(rest / 3600);
  return TRUE;
}

namespace platform {

std::int64_t DaysFrom1601(int year, int month, int day) { return ::DaysFrom1601(year, month, day); }

void DateFrom1601(std::int64_t days, int* year, int* month, int* day) { ::DateFrom1601(days, year, month, day); }

// Accepts only the 16-character form YYYY-MM-DDTHH:MM, with every field at its full width and
// nothing after it. Seconds and milliseconds are left at zero.
bool ParseClockSetting(const char* text, SYSTEMTIME* time) {
  unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0;
  int used = 0;
  if (!text || std::sscanf(text, "%4u-%2u-%2uT%2u:%2u%n", &y, &mo, &d, &h, &mi, &used) != 5 || text[used] != '\0' ||
      used != 16) {
    return false;
  }
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  FILETIME ft{};
  // The round trip rejects impossible dates and times, and it fills in the weekday that the parsed
  // text does not carry.
  if (!SystemTimeToFileTime(&t, &ft) || !FileTimeToSystemTime(&ft, &t)) return false;
  *time = t;
  return true;
}

}  // namespace platform
