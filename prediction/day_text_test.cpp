/*
 * Checks the day texts of every translation against the fragment buffer, then checks
 * UserData::GetDayText on a computed diary. It covers which flag texts it joins and in what order,
 * where the inserted values come from, and how a text too long for the caller's buffer is cut.
 * Last, ConvertFormatToInserts is checked on single strings. GetDayText's results depend on the
 * flags and values that ComputePrediction and SetDayFlags leave in DayStates and DayValues.
 */
#include "prediction/day_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/test_env_var.h"
#include "core/translation.h"
#include "core/wstr.h"
#include "prediction/day_flags.h"
#include "prediction/test_diary.h"
#include "resources/strings/string_table.h"

namespace {

using testing_diary::TestDiary;
using namespace DayFlags;

TEST(DayTextTest, EveryDayTextOfEveryLanguageFitsItsFragmentBuffer) {
  platform::TestEnvVar all("LC_ALL", "C.UTF-8");
  for (const char* language : {"en", "de", "fr", "es", "it", "pt_BR", "nl", "pl", "ru", "en@pseudo"}) {
    platform::TestEnvVar chosen("LANGUAGE", language);
    platform::StartTranslations();
    for (UINT id = IDS_DAY_TEXT_FIRST; id <= IDS_DAY_TEXT_LAST; ++id) {
      ASSERT_NE(StringTableText(id), nullptr) << id;
      // The length must stay strictly below DAY_TEXT_FRAGMENT_SIZE so that the last unit is left
      // for the terminator.
      EXPECT_LT(WcsLen(StringTableText(id)), static_cast<size_t>(DAY_TEXT_FRAGMENT_SIZE)) << language << " " << id;
    }
  }
  platform::StopTranslations();
}

TEST(DayTextTest, ComposesSelectedFlagsInBitOrder) {
  TestDiary d;
  d.Periods(5, 28, -10, {2, 3, 2, 1, 1});
  d.Compute();
  // With starts at -122, -94, -66, -38 and -10, the cycle from -38 is valid and 28 days long, and
  // its five-day period ends on -34.
  const SYSTEMTIME cycleStart = d.Day(-38), periodEnd = d.Day(-34);
  SetDayFlags(d.store, d.Key(1), PregnancyPossible | OvulationPossibleFirstDay);
  SetDayFlags(d.store, d.Key(0), SeeDoctor | MayBePregnant);
  // Those bits compose to no text, so GetDayText returns 0 but has already emptied the buffer.
  SetDayFlags(d.store, d.Key(2), 0xFE000000);  // bits without a text
  const struct {
    const char* what;
    SYSTEMTIME day;
    std::uint32_t mask;
    int result;
    // result is GetDayText's return value and text is what the buffer holds afterwards. A day with
    // a record whose selected flags give no text comes back as "" rather than "old".
    std::u16string text;
  } cases[] = {
      {"cycle start with its lengths", cycleStart, 0x1FF, 1, u"Cycle start. Period len 5. Cycle len 28. "},
      {"cycle start without the cycle bits", cycleStart, 0x1FC, 0, u""},
      {"period end", periodEnd, All, 1, u"Period end. "},
      {"ovulation before the fertile window", d.Day(1), All, 1, u"1st day ovulation possible. Pregnancy possible. "},
      {"warnings for today", d.Day(0), All, 1, u"You may be pregnant. Go see a doctor. "},
      {"flags without texts", d.Day(2), 0xFFFFFFFF, 0, u""},
  };
  for (const auto& c : cases) {
    WCHAR buffer[128] = u"old";
    EXPECT_EQ(d.store.GetDayText(c.day, buffer, 128, c.mask), c.result) << c.what;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.what;
  }
  // A day without flags leaves the buffer alone.
  WCHAR buffer[8] = u"old";
  // Only the ends of a run get a record, so this day has none and GetDayText returns before it
  // touches the buffer.
  EXPECT_EQ(d.store.GetDayText(d.Day(5), buffer, 8, All), 0);  // inside a fertile window
  EXPECT_EQ(std::u16string(buffer), u"old");
}

TEST(DayTextTest, TextLongerThanTheBufferIsCutCleanly) {
  TestDiary d;
  // Setting All selects every text at once, and 5 and 28 fill the inserts of CycleLengths.
  SetDayFlags(d.store, d.Key(0), All, 0, {5, 28});
  WCHAR full[1024];
  ASSERT_EQ(d.store.GetDayText(d.Day(0), full, 1024, All), 1);
  const std::u16string whole = full;
  ASSERT_GT(whole.size(), 127u);  // every text of the program at once
  for (int size : {128, 16, 1}) {
    WCHAR buffer[129];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // A size of 1 leaves room only for the terminator, so buffer[0] is 0 and the result is 0.
    EXPECT_EQ(d.store.GetDayText(d.Day(0), buffer, size, All), size > 1 ? 1 : 0) << size;
    EXPECT_EQ(std::u16string(buffer), whole.substr(0, static_cast<size_t>(size - 1))) << size;
    // The '#' one past the given size shows that nothing was written beyond the buffer.
    EXPECT_EQ(buffer[size], u'#') << "written past the buffer of " << size;
  }
}

TEST(DayTextTest, ValuesComeFromTheDaysIndex) {
  TestDiary d;
  SetDayFlags(d.store, d.Key(0), CycleLengths, 0, {4, 27});
  SetDayFlags(d.store, d.Key(5), CycleLengths, 0, {6, 31});
  WCHAR buffer[64];
  ASSERT_EQ(d.store.GetDayText(d.Day(5), buffer, 64, All), 1);
  EXPECT_EQ(std::u16string(buffer), u"Period len 6. Cycle len 31. ");
  // New values move the day's index; the old ones stay in the list.
  SetDayFlags(d.store, d.Key(0), 0, 0, {3, 22});
  ASSERT_EQ(d.store.GetDayText(d.Day(0), buffer, 64, All), 1);
  EXPECT_EQ(std::u16string(buffer), u"Period len 3. Cycle len 22. ");
  EXPECT_EQ(d.store.DayValues.count, 6);
}

TEST(DayTextTest, ConvertFormatToInsertsNumbersEachPlaceholder) {
  const struct {
    std::u16string text;
    int size;
    int result;
    std::u16string converted;
  } cases[] = {
      {u"Period len %d. Cycle len %d. ", 64, 1, u"Period len %1!d!. Cycle len %2!d!. "},
      {u"%5.2f", 64, 1, u"%1!5.2f!"},
      {u"%-08lx and %s", 64, 1, u"%1!-08lx! and %2!s!"},
      {u"100%% of %d", 64, 1, u"100%% of %1!d!"},
      {u"no placeholder", 64, 1, u"no placeholder"},
      {u"ends in %", 64, 0, u"ends in %"},
      {u"ends in %5.", 64, 0, u"ends in %5."},
      {u"len %d.", 8, 1, u"len %1!"},  // cut to size - 1
  };
  for (const auto& c : cases) {
    WCHAR text[64] = {};
    std::copy(c.text.begin(), c.text.end(), text);
    EXPECT_EQ(ConvertFormatToInserts(text, c.size), c.result) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(std::u16string(text), c.converted) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
