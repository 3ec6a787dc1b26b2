/*
 * Converts calendar dates between SYSTEMTIME fields, a packed DateKey (year, month and day in bits
 * 16 and up, 8–15 and 0–7), a signed count of 100-nanosecond ticks from the platform's FILETIME,
 * and a day number counted from 1601. TimeCount and FromCount do the conversions and clamp every
 * count to 0 .. MaxCount(), and AddDays, DayDiff and FromDateKey all go through them. The
 * comparisons look only at the date fields, never the time of day. Day labels and backup names are
 * formatted here, and colours are blended channel by channel.
 */
#include "foundation/date.h"

#include <cmath>

#include "core/clock.h"
#include "core/host_locale.h"
#include "core/wstr.h"

namespace {

// Index 0 is the placeholder that MonthIndex picks for any month outside 1 .. 12.
constexpr LPCWSTR kMonths[] = {u"???", u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                               u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

int MonthIndex(WORD month) { return month >= 1 && month <= 12 ? month : 0; }

std::int64_t Combine(const FILETIME& ft) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

// The latest moment the platform's conversions accept.
std::int64_t MaxCount() {
  // Worked out once, on the first call, from the last moment the platform converts.
  static const std::int64_t MAX = [] {
    SYSTEMTIME last{30827, 12, 0, 31, 23, 59, 59, 999};
    FILETIME ft{};
    SystemTimeToFileTime(&last, &ft);
    return Combine(ft);
  }();
  return MAX;
}

// The time count of any field values, following the rule in the header.
std::int64_t TimeCount(const SYSTEMTIME& t) {
  FILETIME ft{};
  if (SystemTimeToFileTime(&t, &ft)) return Combine(ft);
  // A month outside 1 .. 12 is normalised into the year. Month 14 of 2023 gives m0 = 13, year 2024
  // and month 2. Month 0 gives year - 1 and month 12.
  const int m0 = t.wMonth - 1;
  const int year = t.wYear + (m0 < 0 ? -1 : m0 / 12);
  const int month = (m0 % 12 + 12) % 12 + 1;
  if (year < 1601) return 0;
  if (year > 30827) return MaxCount();
  SYSTEMTIME first{static_cast<WORD>(year), static_cast<WORD>(month), 0, 1, 0, 0, 0, 0};
  SystemTimeToFileTime(&first, &ft);
  // Days and time are added as ticks from the first of the month, so day 32 of January lands on 1
  // February.
  std::int64_t count = Combine(ft) + (static_cast<std::int64_t>(t.wDay) - 1) * TICKS_PER_DAY;
  count += ((static_cast<std::int64_t>(t.wHour) * 60 + t.wMinute) * 60 + t.wSecond) * 10000000LL +
           static_cast<std::int64_t>(t.wMilliseconds) * 10000;
  return count < 0 ? 0 : count > MaxCount() ? MaxCount() : count;
}

SYSTEMTIME FromCount(std::int64_t count) {
  if (count < 0) count = 0;
  if (count > MaxCount()) count = MaxCount();
  const auto raw = static_cast<std::uint64_t>(count);
  FILETIME ft{static_cast<DWORD>(raw), static_cast<DWORD>(raw >> 32)};
  SYSTEMTIME t{};
  FileTimeToSystemTime(&ft, &t);
  return t;
}

}  // namespace

DateKey ToDateKey(const SYSTEMTIME& day) {
  // Month and day are masked to 8 bits. 11 March 2024 packs as (2024 << 16) + (3 << 8) + 11.
  return (static_cast<DateKey>(day.wYear) << 16) + ((day.wMonth & 0xFFu) << 8) + (day.wDay & 0xFFu);
}

SYSTEMTIME FromDateKey(DateKey key) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(key >> 16);
  t.wMonth = static_cast<WORD>((key >> 8) & 0xFF);
  t.wDay = static_cast<WORD>(key & 0xFF);
  // The weekday is filled in because IsSameDay compares it.
  t.wDayOfWeek = FromCount(TimeCount(t)).wDayOfWeek;
  return t;
}

SYSTEMTIME AddDays(const SYSTEMTIME& day, std::int32_t n) {
  // Past either end the result is that end; the sum must not overflow on the way.
  std::int64_t count = 0;
  // If either the product or the sum overflows, the result is clamped to the end that n points to.
  if (__builtin_mul_overflow(static_cast<std::int64_t>(n), TICKS_PER_DAY, &count) ||
      __builtin_add_overflow(TimeCount(day), count, &count)) {
    count = n < 0 ? 0 : MaxCount();
  }
  return FromCount(count);
}

std::int32_t DayDiff(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  SYSTEMTIME da = a, db = b;
  da.wHour = da.wMinute = da.wSecond = da.wMilliseconds = 0;
  db.wHour = db.wMinute = db.wSecond = db.wMilliseconds = 0;
  // Times of day are zeroed so only whole days count. The division truncates toward zero.
  return static_cast<std::int32_t>((TimeCount(da) - TimeCount(db)) / TICKS_PER_DAY);
}

// The keys of files and tables have a month of 1 .. 12 and a year the
// platform knows; those are counted directly, everything else goes through
// the general rules.
std::int32_t DayNumber(DateKey key) {
  const int year = static_cast<int>(key >> 16), month = static_cast<int>((key >> 8) & 0xFF);
  const int day = static_cast<int>(key & 0xFF);
  if (year >= 1601 && year <= 30827 && month >= 1 && month <= 12) {
    const std::int64_t n = platform::DaysFrom1601(year, month, 1) + day - 1;
    const std::int64_t last = MaxCount() / TICKS_PER_DAY;
    return static_cast<std::int32_t>(n < 0 ? 0 : n > last ? last : n);
  }
  // Any other key takes the general rules, so months past 12 roll over as in TimeCount.
  const SYSTEMTIME t{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day), 0, 0, 0, 0};
  return static_cast<std::int32_t>(TimeCount(t) / TICKS_PER_DAY);
}

DateKey DayNumberKey(std::int32_t number) {
  const std::int64_t last = MaxCount() / TICKS_PER_DAY;
  int year = 0, month = 0, day = 0;
  platform::DateFrom1601(number < 0 ? 0 : number > last ? last : number, &year, &month, &day);
  return (static_cast<DateKey>(year) << 16) + (static_cast<DateKey>(month) << 8) + static_cast<DateKey>(day);
}

bool IsLater(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  if (a.wYear != b.wYear) return a.wYear > b.wYear;
  if (a.wMonth != b.wMonth) return a.wMonth > b.wMonth;
  return a.wDay > b.wDay;
}

bool IsEarlier(const SYSTEMTIME& a, const SYSTEMTIME& b) { return IsLater(b, a); }

bool IsSameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  // Unlike IsLater, this also compares the weekday, so equal dates whose wDayOfWeek fields differ
  // do not match.
  return a.wDay == b.wDay && a.wDayOfWeek == b.wDayOfWeek && a.wMonth == b.wMonth && a.wYear == b.wYear;
}

LPWSTR FormatDayLabel(const SYSTEMTIME& day, LPWSTR buffer, size_t size, Weekday weekday) {
  const LPCWSTR month = platform::AbbreviatedMonthNameInDate(day.wMonth);
  const LPCWSTR dayName = platform::AbbreviatedDayName(day.wDayOfWeek);
  const bool dayFirst = platform::ShortDateOrder() == platform::DateOrder::DAY_MONTH_YEAR;
  if (weekday == Weekday::LEFT_OUT) {
    if (dayFirst) WcsFormat(buffer, size, u"%d %s", day.wDay, month);
    else WcsFormat(buffer, size, u"%s, %02d", month, day.wDay);
  } else {
    if (dayFirst) WcsFormat(buffer, size, u"%s, %d %s", dayName, day.wDay, month);
    else WcsFormat(buffer, size, u"%s %s, %02d", dayName, month, day.wDay);
  }
  return buffer;
}

LPWSTR FormatBackupName(const SYSTEMTIME& moment, LPWSTR buffer, size_t size) {
  // 7 March 2006 at 14:05 gives "07-Mar-2006 14-05". These names come from kMonths, not the
  // locale.
  WcsFormat(buffer, size, u"%02d-%s-%02d %02d-%02d", moment.wDay, kMonths[MonthIndex(moment.wMonth)], moment.wYear,
            moment.wHour, moment.wMinute);
  return buffer;
}

COLORREF BlendColor(COLORREF c1, COLORREF c2, float f) {
  COLORREF result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // f weights c1 and 1 - f weights c2. For f = 0.25 with channels 200 and 100, the mix is 50 +
    // 75 = 125.
    const float a = static_cast<float>((c1 >> shift) & 0xFF) * f;
    const double mix = static_cast<double>(a) + static_cast<double>((c2 >> shift) & 0xFF) * (1.0 - f);
    // Out-of-range factors must not turn into an undefined conversion.
    const double t = std::trunc(mix);
    // A non-finite or huge mix becomes 0. The result is then masked to 8 bits, so a mix of 300
    // wraps to 44.
    const auto channel = std::isfinite(t) && std::fabs(t) < 9.0e18 ? static_cast<std::int64_t>(t) : 0;
    result |= static_cast<COLORREF>(channel & 0xFF) << shift;
  }
  return result;
}
