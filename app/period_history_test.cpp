#include "app/period_history.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/test_device_root.h"
#include "foundation/date.h"
#include "prediction/user_data.h"
#include "resources/strings/string_table.h"

namespace {

TEST(FillPeriodIntensities, NormalAndHeavyCurvesForEveryLength) {
  struct Case {
    std::int32_t n;
    std::vector<std::int32_t> normal, heavy;
  } cases[] = {
      {2, {2, 2}, {3, 2}},
      {3, {2, 2, 1}, {3, 3, 2}},
      {4, {2, 2, 2, 1}, {3, 3, 2, 1}},
      {5, {2, 2, 2, 1, 1}, {3, 3, 2, 2, 1}},
      {6, {2, 2, 2, 2, 1, 1}, {3, 3, 3, 2, 2, 1}},
      {7, {2, 2, 2, 2, 1, 1, 1}, {3, 3, 3, 2, 2, 1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> normal(c.n), heavy(c.n), other(c.n, -7);
    FillPeriodIntensities(PERIOD_NORMAL, c.n, normal.data());
    FillPeriodIntensities(PERIOD_HEAVY, c.n, heavy.data());
    FillPeriodIntensities(2, c.n, other.data());
    EXPECT_EQ(normal, c.normal) << c.n;
    EXPECT_EQ(heavy, c.heavy) << c.n;
    EXPECT_EQ(other, std::vector<std::int32_t>(c.n, -7)) << "another kind fills nothing";
  }
}

SYSTEMTIME Today() {
  SYSTEMTIME today;
  GetLocalTime(&today);
  return today;
}

std::vector<std::int32_t> BleedingFrom(UserStore& store, const SYSTEMTIME& start, int days) {
  std::vector<std::int32_t> values;
  for (int i = 0; i < days; ++i) values.push_back(store.GetBleeding(AddDays(start, i)));
  return values;
}

// Refuses moving to one day, or any bleeding value from the n-th on.
class Refusing : public UserDataListener {
 public:
  std::optional<DateKey> day;
  int valuesAllowed = 100;
  bool OnDayChanging(UserStore*, const SYSTEMTIME*, const SYSTEMTIME* next) override {
    return !day || *day != ToDateKey(*next);
  }
  bool OnBleedingChanging(UserStore*, std::int32_t, std::int32_t) override { return valuesAllowed-- > 0; }
};

class AddPeriodTest : public ::testing::Test {
 protected:
  platform::TestDeviceRoot root_;
  UserData store_;
  SYSTEMTIME start_ = AddDays(Today(), -20);
};

TEST_F(AddPeriodTest, AHeavyPeriodOfFiveDaysEndsOnItsLastDay) {
  store_.PredictionValid = 1;
  ASSERT_EQ(AddPeriod(store_, start_, 5, PERIOD_HEAVY), 1);
  EXPECT_EQ(BleedingFrom(store_, AddDays(start_, -1), 7), (std::vector<std::int32_t>{0, 3, 3, 2, 2, 1, 0}));
  EXPECT_TRUE(IsSameDay(store_.GetCurrentDay(), AddDays(start_, 4)));
  EXPECT_EQ(store_.PredictionValid, 0);
}

TEST_F(AddPeriodTest, ADayWithBleedingOrAfterTodayRefusesThePeriodBeforeAnythingIsWritten) {
  store_.SetCurrentDay(AddDays(start_, 3));
  store_.SetBleeding(1);
  EXPECT_EQ(AddPeriod(store_, start_, 5, PERIOD_NORMAL), 0);
  EXPECT_EQ(GetLastError(), IDS_BLEEDING_ENTRY_EXISTS);
  EXPECT_EQ(BleedingFrom(store_, start_, 5), (std::vector<std::int32_t>{0, 0, 0, 1, 0}));

  EXPECT_EQ(AddPeriod(store_, Today(), 2, PERIOD_NORMAL), 0) << "tomorrow has no bleeding to add to";
  EXPECT_EQ(GetLastError(), IDS_BLEEDING_ENTRY_EXISTS);
  EXPECT_EQ(store_.GetBleeding(Today()), 0);
}

TEST_F(AddPeriodTest, ARefusedDayOrValueStopsWithItsCodeAndKeepsTheDaysBefore) {
  Refusing refusing;
  store_.AddListener(&refusing);
  refusing.day = ToDateKey(AddDays(start_, 2));
  EXPECT_EQ(AddPeriod(store_, start_, 4, PERIOD_NORMAL), 0);
  EXPECT_EQ(GetLastError(), IDS_FAILED_TO_CHANGE_DATE);
  EXPECT_EQ(BleedingFrom(store_, start_, 4), (std::vector<std::int32_t>{2, 2, 0, 0}));

  refusing.day.reset();
  refusing.valuesAllowed = 1;
  SYSTEMTIME later = AddDays(start_, 10);
  EXPECT_EQ(AddPeriod(store_, later, 3, PERIOD_HEAVY), 0);
  EXPECT_EQ(GetLastError(), IDS_FAILED_TO_CHANGE_VALUE);
  EXPECT_EQ(BleedingFrom(store_, later, 3), (std::vector<std::int32_t>{3, 0, 0}));
  store_.RemoveListener(&refusing);
}

}  // namespace
