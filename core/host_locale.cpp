#include "core/host_locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/unicode.h"

namespace platform {
namespace {

struct Conventions {
  DateOrder order = DateOrder::MONTH_DAY_YEAR;
  WCHAR separator = u'/';
  std::u16string abbreviatedDays[7];
  std::u16string abbreviatedMonths[12], abbreviatedMonthsInDate[12], months[12];
  int firstDayOfWeek = 0;
  bool fahrenheit = true;
};

// The locale a category follows, as the C library resolves it: LC_ALL, then
// the category's own variable, then LANG; empty for the C locale.
std::string LocaleName(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = getenv(name);
    if (value && *value) {
      std::string_view v(value);
      if (v == "C" || v == "POSIX" || v.starts_with("C.")) return {};
      return std::string(v);
    }
  }
  return {};
}

// nl_langinfo's bytes are in the locale's own character set, which is not
// always UTF-8 (de_DE is Latin-1).
class Converter {
 public:
  explicit Converter(locale_t locale) {
    std::string_view codeset = nl_langinfo_l(CODESET, locale);
    if (codeset != "UTF-8") iconv_ = iconv_open("UTF-8", std::string(codeset).c_str());
  }
  ~Converter() {
    if (iconv_ != reinterpret_cast<iconv_t>(-1)) iconv_close(iconv_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::u16string operator()(const char* text) const {
    if (iconv_ == reinterpret_cast<iconv_t>(-1)) return ToUtf16(text);
    std::string in(text), out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    iconv(iconv_, nullptr, nullptr, nullptr, nullptr);  // each name from the initial shift state
    if (iconv(iconv_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return ToUtf16(text);
    out.resize(out.size() - outLeft);
    return ToUtf16(out);
  }

 private:
  iconv_t iconv_ = reinterpret_cast<iconv_t>(-1);
};

// The order of day, month and year in the locale's date format, and the
// character between the first two. The fields keep the handheld's compact
// form ("7.3.06"): the date picker is only as wide as "12/31/06".
void ReadDateFormat(std::string_view format, Conventions& c) {
  std::string fields;
  char separator = 0;
  for (size_t i = 0; i < format.size() && fields.size() < 3; ++i) {
    if (format[i] != '%') {
      if (fields.size() == 1 && !separator) separator = format[i];
      continue;
    }
    if (++i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
    if (i >= format.size()) break;
    switch (format[i]) {
      case 'd': case 'e': fields += 'd'; break;
      case 'm': fields += 'm'; break;
      case 'y': case 'Y': fields += 'y'; break;
      case 'D': fields = "mdy"; separator = '/'; break;
      case 'F': fields = "ymd"; separator = '-'; break;
      default: break;
    }
  }
  if (fields == "dmy") c.order = DateOrder::DAY_MONTH_YEAR;
  else if (fields == "ymd") c.order = DateOrder::YEAR_MONTH_DAY;
  else if (fields != "mdy") return;  // a format of other fields: keep the US order
  // A separator that is a word or a sign of another script ("年") would read
  // as one between every field: those dates get the slash.
  if (separator == '.' || separator == '/' || separator == '-' || separator == ' ') c.separator = separator;
}

Conventions Read() {
  Conventions c;
  static constexpr nl_item ABBREVIATED_DAYS[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
  static constexpr nl_item MONTHS[12] = {ALTMON_1, ALTMON_2, ALTMON_3, ALTMON_4,  ALTMON_5,  ALTMON_6,
                                         ALTMON_7, ALTMON_8, ALTMON_9, ALTMON_10, ALTMON_11, ALTMON_12};
  static constexpr nl_item ABBREVIATED_MONTHS[12] = {
      _NL_ABALTMON_1, _NL_ABALTMON_2, _NL_ABALTMON_3, _NL_ABALTMON_4,  _NL_ABALTMON_5,  _NL_ABALTMON_6,
      _NL_ABALTMON_7, _NL_ABALTMON_8, _NL_ABALTMON_9, _NL_ABALTMON_10, _NL_ABALTMON_11, _NL_ABALTMON_12};
  static constexpr nl_item ABBREVIATED_MONTHS_IN_DATE[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                                                             ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
  std::string timeName = LocaleName("LC_TIME");
  locale_t time = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, timeName.empty() ? "C" : timeName.c_str(), locale_t{});
  if (!time) time = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", locale_t{});
  {
    Converter convert(time);
    for (int i = 0; i < 7; ++i) c.abbreviatedDays[i] = convert(nl_langinfo_l(ABBREVIATED_DAYS[i], time));
    for (int i = 0; i < 12; ++i) {
      c.months[i] = convert(nl_langinfo_l(MONTHS[i], time));
      c.abbreviatedMonths[i] = convert(nl_langinfo_l(ABBREVIATED_MONTHS[i], time));
      c.abbreviatedMonthsInDate[i] = convert(nl_langinfo_l(ABBREVIATED_MONTHS_IN_DATE[i], time));
    }
    ReadDateFormat(nl_langinfo_l(D_FMT, time), c);
    // The week's first day: `first_weekday` counts from 1 at the day that
    // `week` names (a date written as the number yyyymmdd, a Sunday in
    // practice).
    auto week = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, time)));
    int first = *nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, time);
    if (week / 10000 >= 1601 && first >= 1 && first <= 7) {
      std::int64_t days = DaysFrom1601(int(week / 10000), int(week / 100 % 100), int(week % 100));
      int weekDayOfWeek = static_cast<int>((days + 1) % 7);  // 1 January 1601 was a Monday
      c.firstDayOfWeek = (weekDayOfWeek + first - 1) % 7;
    }
  }
  freelocale(time);

  std::string measureName = LocaleName("LC_MEASUREMENT");
  if (!measureName.empty()) {
    if (locale_t measure = newlocale(LC_MEASUREMENT_MASK, measureName.c_str(), locale_t{})) {
      c.fahrenheit = *nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, measure) == 2;
      freelocale(measure);
    }
  }
  return c;
}

Conventions& Current() {
  static Conventions conventions = Read();
  return conventions;
}

LPCWSTR Unknown() { return u"???"; }

}  // namespace

DateOrder ShortDateOrder() { return Current().order; }
WCHAR DateSeparator() { return Current().separator; }

LPCWSTR AbbreviatedDayName(int dayOfWeek) {
  return dayOfWeek >= 0 && dayOfWeek < 7 ? Current().abbreviatedDays[dayOfWeek].c_str() : Unknown();
}
LPCWSTR AbbreviatedMonthName(int month) {
  return month >= 1 && month <= 12 ? Current().abbreviatedMonths[month - 1].c_str() : Unknown();
}
LPCWSTR AbbreviatedMonthNameInDate(int month) {
  return month >= 1 && month <= 12 ? Current().abbreviatedMonthsInDate[month - 1].c_str() : Unknown();
}
LPCWSTR MonthName(int month) { return month >= 1 && month <= 12 ? Current().months[month - 1].c_str() : Unknown(); }
WCHAR WeekdayLetter(int dayOfWeek) { return AbbreviatedDayName(dayOfWeek)[0]; }
int FirstDayOfWeek() { return Current().firstDayOfWeek; }
bool UsesFahrenheit() { return Current().fahrenheit; }

void ReloadLocale() { Current() = Read(); }

}  // namespace platform
