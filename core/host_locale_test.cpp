/*
 * Checks that the locale conventions follow the host's LC_ALL, LC_TIME, LC_MEASUREMENT and LANG
 * variables. Each test sets the variables, calls ReloadLocale and compares the accessors with
 * expected values, then reloads again so that later tests read the restored environment. A locale
 * the host has not generated skips its case, while an unknown name must give the C conventions.
 */
#include "core/host_locale.h"

#include <gtest/gtest.h>

#include <string>

#include "core/test_env_var.h"
#include "core/test_locale.h"

namespace platform {
namespace {

// One locale's expected answers: the Sunday abbreviation, March's and May's abbreviations standing
// alone, May beside a day number, January's full name, the first weekday (0 = Sunday, 1 = Monday)
// and whether Fahrenheit is used.
struct Case {
  const char* lang;
  DateOrder order;
  WCHAR separator;
  const char16_t* sunday;
  const char16_t* march;
  const char16_t* mayAlone;
  const char16_t* mayInDate;
  const char16_t* january;
  int firstDay;
  bool fahrenheit;
};

class ConventionsOf : public testing::TestWithParam<Case> {
 protected:
  // The test body's variables are restored before this runs. Settings are read once per process,
  // so without this reload the next test would still see this test's locale.
  void TearDown() override { ReloadLocale(); }
};

TEST_P(ConventionsOf, FollowTheLocale) {
  const Case& c = GetParam();
  if (!TestLocale::Installed(c.lang)) GTEST_SKIP() << c.lang << " is not generated (scripts/install-deps makes it)";
  // LC_ALL and the two categories' own variables are unset so that LANG alone picks the locale.
  TestEnvVar all("LC_ALL", nullptr), time("LC_TIME", nullptr), measurement("LC_MEASUREMENT", nullptr),
      lang("LANG", c.lang);
  ReloadLocale();
  EXPECT_EQ(ShortDateOrder(), c.order);
  EXPECT_EQ(DateSeparator(), c.separator);
  EXPECT_EQ(std::u16string(AbbreviatedDayName(0)), c.sunday);
  EXPECT_EQ(std::u16string(AbbreviatedMonthName(3)), c.march);
  EXPECT_EQ(std::u16string(AbbreviatedMonthName(5)), c.mayAlone);
  EXPECT_EQ(std::u16string(AbbreviatedMonthNameInDate(5)), c.mayInDate);
  EXPECT_EQ(std::u16string(MonthName(1)), c.january);
  EXPECT_EQ(FirstDayOfWeek(), c.firstDay);
  EXPECT_EQ(UsesFahrenheit(), c.fahrenheit);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ConventionsOf,
    testing::Values(
        // C keeps the handheld's US conventions, Fahrenheit included (its own measurement says metric).
        Case{"C", DateOrder::MONTH_DAY_YEAR, u'/', u"Sun", u"Mar", u"May", u"May", u"January", 0, true},
        Case{"C.UTF-8", DateOrder::MONTH_DAY_YEAR, u'/', u"Sun", u"Mar", u"May", u"May", u"January", 0, true},
        Case{"en_US.UTF-8", DateOrder::MONTH_DAY_YEAR, u'/', u"Sun", u"Mar", u"May", u"May", u"January", 0, true},
        // Latin-1 names come through as the same text.
        Case{"de_DE", DateOrder::DAY_MONTH_YEAR, u'.', u"So", u"Mär", u"Mai", u"Mai", u"Januar", 1, false},
        Case{"de_DE.UTF-8", DateOrder::DAY_MONTH_YEAR, u'.', u"So", u"Mär", u"Mai", u"Mai", u"Januar", 1, false},
        // Russian names a month beside a day in the genitive ("7 мая"), alone in the nominative.
        Case{"ru_RU.UTF-8", DateOrder::DAY_MONTH_YEAR, u'.', u"Вс", u"мар", u"май", u"мая", u"Январь", 1,
             false}));

TEST(Conventions, ALocaleThatIsNotInstalledIsTheCLocale) {
  TestEnvVar all("LC_ALL", nullptr), time("LC_TIME", nullptr), measurement("LC_MEASUREMENT", nullptr),
      lang("LANG", "xx_XX.UTF-8");
  ReloadLocale();
  EXPECT_EQ(ShortDateOrder(), DateOrder::MONTH_DAY_YEAR);
  EXPECT_EQ(std::u16string(AbbreviatedMonthName(12)), u"Dec");
  EXPECT_TRUE(UsesFahrenheit());
  // Day numbers run from 0 to 6, so 7 is out of range.
  EXPECT_EQ(std::u16string(AbbreviatedDayName(7)), u"???");
  ReloadLocale();
}

TEST(Conventions, EachCategoryFollowsItsOwnVariableAndLcAllWins) {
  if (!TestLocale::Installed("de_DE.UTF-8") || !TestLocale::Installed("en_US.UTF-8")) GTEST_SKIP() << "locales not generated";
  {
    // Time comes from German and measurement from US English while LANG says C, so each category
    // must follow its own variable.
    TestEnvVar all("LC_ALL", nullptr), time("LC_TIME", "de_DE.UTF-8"), measurement("LC_MEASUREMENT", "en_US.UTF-8"),
        lang("LANG", "C");
    ReloadLocale();
    EXPECT_EQ(ShortDateOrder(), DateOrder::DAY_MONTH_YEAR);
    EXPECT_TRUE(UsesFahrenheit());
    // LC_ALL, set here over LC_TIME, takes the date order back to the C locale's.
    TestEnvVar over("LC_ALL", "C");
    ReloadLocale();
    EXPECT_EQ(ShortDateOrder(), DateOrder::MONTH_DAY_YEAR);
  }
  // The block closes first, so the variables are restored before this reload reads them.
  ReloadLocale();
}

}  // namespace
}  // namespace platform
