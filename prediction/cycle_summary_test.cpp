#include "prediction/cycle_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "prediction/test_diary.h"

namespace {

using testing_diary::TestDiary;

constexpr std::initializer_list<std::int32_t> FIVE_DAYS = {2, 3, 2, 1, 1};

std::vector<PeriodFate> Fates(const UserData& store) {
  std::vector<PeriodFate> fates;
  for (std::int32_t i = 0; i < store.RecognisedPeriods.count; ++i) fates.push_back(store.RecognisedPeriods.data[i].fate);
  return fates;
}

CycleSummary WholeDiary(const UserData& store) { return SummarizeCycles(store, 0, 0x7FFFFFFF); }

// Every period the prediction recognised is listed once with its fate, and
// the fates add up to the prediction's own counts, whatever the diary holds.
TEST(RecognisedPeriodsTest, FatesAddUpToThePredictionsCounts) {
  struct Case {
    const char* name;
    std::function<void(TestDiary&)> fill;
    std::vector<PeriodFate> fates;
  };
  using F = PeriodFate;
  const Case cases[] = {
      {"regular", [](TestDiary& d) { d.Periods(5, 28, -10, FIVE_DAYS); },
       {F::Counted, F::Counted, F::Counted, F::Counted, F::InvalidCycle}},
      {"an 8-day bleeding between two periods",
       [](TestDiary& d) {
         d.Periods(3, 28, -10, FIVE_DAYS);
         d.Period(-48, {1, 1, 1, 1, 1, 1, 1, 1});
       },
       {F::Counted, F::Discarded, F::Counted, F::InvalidCycle}},
      {"a spotting ten days ago ends the last cycle",
       [](TestDiary& d) {
         d.Periods(3, 28, -30, FIVE_DAYS);
         d.Period(-10, {1});
       },
       {F::Counted, F::Counted, F::InvalidCycle, F::Discarded}},
      {"a gap of 60 days",
       [](TestDiary& d) {
         d.Period(-100, FIVE_DAYS);
         d.Periods(2, 30, -10, FIVE_DAYS);
       },
       {F::InvalidCycle, F::Counted, F::InvalidCycle}},
      {"bleeding after today is not looked at",
       [](TestDiary& d) {
         d.Periods(2, 28, -10, FIVE_DAYS);
         d.Period(5, FIVE_DAYS);
       },
       {F::Counted, F::InvalidCycle}},
      {"nothing but a future bleeding", [](TestDiary& d) { d.Period(5, FIVE_DAYS); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDiary d;
    c.fill(d);
    d.Compute();
    EXPECT_EQ(Fates(d.store), c.fates);
    const CycleSummary s = WholeDiary(d.store);
    EXPECT_EQ(s.counted, d.store.ValidCycleCount);
    EXPECT_EQ(s.discarded, d.store.DiscardedPeriodCount);
    EXPECT_EQ(s.invalid, d.store.InvalidCycleCount);
  }
}

TEST(RecognisedPeriodsTest, AKeptPeriodCarriesTheCycleTheFiltersLeft) {
  TestDiary d;
  d.Periods(3, 28, -10, FIVE_DAYS);
  d.Period(-48, {1, 1, 1, 1, 1, 1, 1, 1});  // absorbed into the cycle from -66
  d.Compute();
  const GrowArray<RecognisedPeriod>& r = d.store.RecognisedPeriods;
  ASSERT_EQ(r.count, 4);
  EXPECT_EQ(r.data[0].cycle.start, d.Key(-66));
  EXPECT_EQ(r.data[0].cycle.cycleLength, 28);
  EXPECT_EQ(r.data[1].cycle.start, d.Key(-48));
  EXPECT_EQ(r.data[1].cycle.periodLength, 8);
  // A new computation starts the list afresh.
  d.store.BleedingTable.Clear();
  d.Period(-3, {2, 2});
  d.Compute();
  EXPECT_EQ(Fates(d.store), std::vector<PeriodFate>{PeriodFate::InvalidCycle});
}

TEST(CycleSummaryTest, LengthsOfTheCountedCyclesWithinTheRange) {
  TestDiary d;
  // Starts at -125 (27 days), -98 (28), -70 (30), -40 (running); periods of 4, 5, 6 and 5 days.
  d.Period(-125, {1, 2, 2, 1});
  d.Period(-98, FIVE_DAYS);
  d.Period(-70, {1, 2, 3, 2, 1, 1});
  d.Period(-40, FIVE_DAYS);
  d.Compute();
  const CycleSummary all = WholeDiary(d.store);
  EXPECT_EQ(all.counted, 3);
  EXPECT_EQ(all.invalid, 1);
  EXPECT_EQ(all.discarded, 0);
  EXPECT_EQ(all.cycle.count, 3);
  EXPECT_NEAR(all.cycle.mean, 85.0 / 3, 1e-12);
  EXPECT_EQ(all.cycle.shortest, 27);
  EXPECT_EQ(all.cycle.longest, 30);
  EXPECT_NEAR(all.cycle.spread, std::sqrt(7.0 / 3), 1e-12);
  EXPECT_NEAR(all.period.mean, 5.0, 1e-12);
  EXPECT_EQ(all.period.shortest, 4);
  EXPECT_EQ(all.period.longest, 6);
  EXPECT_NEAR(all.period.spread, 1.0, 1e-12);

  // Both ends belong to the range; a period counts where it begins.
  const CycleSummary last = SummarizeCycles(d.store, d.Key(-98), d.Key(-70));
  EXPECT_EQ(last.counted, 2);
  EXPECT_EQ(last.cycle.shortest, 28);
  EXPECT_EQ(last.cycle.longest, 30);
  const CycleSummary one = SummarizeCycles(d.store, d.Key(-97), d.Key(-1));
  EXPECT_EQ(one.counted, 1);
  EXPECT_EQ(one.invalid, 1);
  EXPECT_EQ(one.cycle.spread, 0.0);  // no spread from one length
  const CycleSummary none = SummarizeCycles(d.store, d.Key(-30), d.Key(0));
  EXPECT_EQ(none.counted + none.invalid + none.discarded, 0);
  EXPECT_EQ(none.cycle.mean, 0.0);
}

// The worked example: 28-day cycles, the last begun 10 days ago. The next
// period is predicted on days 28 to 32 after that start, fertile days on 13 to 16.
TEST(CycleSummaryTest, NextPeriodAndFertileDaysAreTheFlaggedRuns) {
  TestDiary d;
  d.Periods(5, 28, -10, FIVE_DAYS);
  d.Compute();
  DayRun period = NextExpectedPeriod(d.store, d.today);
  EXPECT_EQ(period.first, d.Key(18));
  EXPECT_EQ(period.last, d.Key(22));
  DayRun fertile = NextFertileDays(d.store, d.today);
  EXPECT_EQ(fertile.first, d.Key(3));
  EXPECT_EQ(fertile.last, d.Key(6));

  // Within the fertile days they are the ones under way.
  d.today = d.Day(4);
  d.Compute();
  fertile = NextFertileDays(d.store, d.today);
  EXPECT_EQ(fertile.first, d.Key(-1));  // d.Key is still relative to the new today
  EXPECT_EQ(fertile.last, d.Key(2));
}

TEST(CycleSummaryTest, NothingIsExpectedWithoutAPrediction) {
  TestDiary empty;
  empty.Compute();
  EXPECT_EQ(NextExpectedPeriod(empty.store, empty.today).first, 0u);
  EXPECT_EQ(NextFertileDays(empty.store, empty.today).first, 0u);

  TestDiary tooFar;  // 50 days since the last start: the model stores no chances
  tooFar.Periods(5, 28, -50, FIVE_DAYS);
  tooFar.Compute();
  EXPECT_EQ(NextExpectedPeriod(tooFar.store, tooFar.today).first, 0u);
  EXPECT_EQ(NextFertileDays(tooFar.store, tooFar.today).first, 0u);
}

}  // namespace
