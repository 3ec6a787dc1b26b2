/*
 * Checks UserData::ComputePrediction end to end through TestDiary, which records bleeding days
 * relative to a fixed today and keeps every status text the store posts. The fixture
 * RegularDiaryTest builds five periods 28 days apart and checks the stored day values, the day
 * flags with their DayValues indexes, and when a recomputation happens. Table-driven tests then
 * cover the status texts and today's flags, how BuildCycles joins, splits or rejects periods, the
 * cycle-length shares, the period-day profile, odd-length ovulation, the storage threshold and
 * today's bleeding mark. All floats are compared exactly.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "prediction/cycle_statistics.h"
#include "prediction/day_flags.h"
#include "prediction/test_diary.h"

namespace {

using testing_diary::TestDiary;
using namespace DayFlags;

// Intensities of a five-day period, one per day; they are also the expected intensity of each
// predicted period day, since every cycle in these diaries repeats them.
constexpr std::initializer_list<std::int32_t> FIVE_DAYS = {2, 3, 2, 1, 1};

template <typename T>
std::map<DateKey, T> Contents(RecordTable<T>& table) {
  table.Find(0);  // sorts
  // An ordered map keyed by date lets EXPECT_EQ compare whole tables as sets of day and value
  // pairs, whatever order the table keeps them in.
  std::map<DateKey, T> m;
  for (std::int32_t i = 0; i < table.count; ++i) m[table.data[i].key] = table.data[i].value;
  return m;
}

// True when an intensity is stored for any day after today, that is when a forward prediction was
// written; the cases table checks it as predicted.
bool HasValueAfterToday(TestDiary& d) {
  for (const auto& [key, value] : Contents(d.store.IntensityByDay)) {
    if (key > d.Key(0)) return true;
  }
  return false;
}

// Five 5-day periods 28 days apart, the last begun 10 days ago: the worked
// example every other number of the model can be checked against.
class RegularDiaryTest : public ::testing::Test {
 protected:
  RegularDiaryTest() {
    // Starts on days -122, -94, -66, -38 and -10 from today; At shifts by 10, so they are At(-112)
    // .. At(0), and today is At(10).
    d.Periods(5, 28, -10, FIVE_DAYS);
    d.Compute();
  }
  // The day n days after the last period start.
  DateKey At(std::int32_t n) const { return d.Key(n - 10); }

  TestDiary d;
  const std::int32_t pastStarts[4] = {-112, -84, -56, -28};  // of the valid cycles
};

TEST_F(RegularDiaryTest, FindsFourValidCyclesAndStaysQuiet) {
  EXPECT_EQ(d.store.ValidCycleCount, 4);
  EXPECT_EQ(d.store.DiscardedPeriodCount, 0);
  EXPECT_EQ(d.store.InvalidCycleCount, 1);  // the cycle still running
  EXPECT_EQ(ToDateKey(d.store.LastPeriodStart), At(0));
  EXPECT_TRUE(d.warnings.texts.empty());
  EXPECT_EQ(d.store.PredictionValid, 1);
  EXPECT_EQ(d.store.TodayHasBleeding, 0);
  EXPECT_EQ(d.store.DiscardedDays.count, 0);
}

TEST_F(RegularDiaryTest, StoresRecordedAndPredictedDays) {
  std::map<DateKey, float> intensity, bleeding, ovulation, pregnancy;
  // Recorded periods, then predicted ones, with the same intensities.
  for (std::int32_t start = -112; start < 365; start += 28) {
    // start + k < 365 cuts the last predicted period at the 365-day horizon: the one starting at
    // At(364) keeps only its first day.
    for (std::int32_t k = 0; k < 5 && start + k < 365; ++k) {
      intensity[At(start + k)] = static_cast<float>(FIVE_DAYS.begin()[k]);
      bleeding[At(start + k)] = 1.0f;
    }
  }
  // Ovulation and fertile days: of the past valid cycles as recorded, of the
  // running and later cycles as predicted; the same numbers either way.
  for (std::int32_t start = -112; start + 16 < 365; start += 28) {
    // Ovulation on day 14 of each 28-day cycle; the fertile kernel gives half its chance to day 13
    // and the full chance to days 14 .. 16. The last start whose fertile days all fit is At(336).
    ovulation[At(start + 14)] = 1.0f;
    pregnancy[At(start + 13)] = 0.5f;
    for (std::int32_t k = 14; k <= 16; ++k) pregnancy[At(start + k)] = 1.0f;
  }
  EXPECT_EQ(Contents(d.store.IntensityByDay), intensity);
  EXPECT_EQ(Contents(d.store.BleedingByDay), bleeding);
  EXPECT_EQ(Contents(d.store.OvulationByDay), ovulation);
  EXPECT_EQ(Contents(d.store.PregnancyByDay), pregnancy);
  // Day(-9) is At(1), the running period's second day: FIVE_DAYS[1] is 3. Day(18) is At(28), the
  // first predicted start, certain with a single cycle length.
  EXPECT_EQ(d.store.GetIntensity(d.Day(-9)), 3.0f);
  EXPECT_EQ(d.store.GetBleedingChance(d.Day(18)), 1.0f);
  EXPECT_EQ(d.store.GetOvulationChance(d.Day(4)), 1.0f);
  // Day(4) is At(14), ovulation of the running cycle; Day(3) is At(13), half fertile; today,
  // At(10), lies between periods.
  EXPECT_EQ(d.store.GetPregnancyChance(d.Day(3)), 0.5f);
  EXPECT_EQ(d.store.GetBleedingChance(d.Day(0)), 0.0f);
}

TEST_F(RegularDiaryTest, FlagsRunsCyclesAndPeriodEnds) {
  std::map<DateKey, std::uint32_t> expected;
  for (std::int32_t start : pastStarts) {
    // Only the four past valid cycles get the recorded-cycle flags; their DayStates index then
    // points at the lengths checked below.
    expected[At(start)] = CycleStart | CycleLengths;
    expected[At(start + 4)] = PeriodEnd;
    expected[At(start + 14)] = OvulationDay;
  }
  expected[At(0)] = BleedingFirstDay;  // the running period: run flags only
  expected[At(4)] = BleedingEnd;
  for (std::int32_t start = 28; start < 364; start += 28) {
    // Predicted periods get run flags on their first and last day only; days inside a run carry no
    // flag and so no DayStates entry at all, since the maps must match exactly.
    expected[At(start)] = BleedingPossibleFirstDay;
    expected[At(start + 4)] = BleedingPossibleLastDay;
  }
  expected[At(364)] = BleedingPossible;  // a run of one day at the horizon
  // Predicted ovulation begins with the running cycle (start 0); past cycles keep OvulationDay
  // instead.
  for (std::int32_t start = 0; start + 16 < 365; start += 28) expected[At(start + 14)] = OvulationPossible;
  for (std::int32_t start = -112; start + 16 < 365; start += 28) {
    // Fertile runs span days 13 .. 16 of every cycle, past ones included, so they are ORed into
    // whatever those days already carry; days 14 and 15 lie inside the run.
    expected[At(start + 13)] |= PregnancyPossibleFirstDay;
    expected[At(start + 16)] |= PregnancyPossibleLastDay;
  }
  std::map<DateKey, std::uint32_t> flags;
  for (std::int32_t i = 0; i < d.store.DayStates.count; ++i) {
    flags[d.store.DayStates.data[i].key] = d.store.DayStates.data[i].flags;
  }
  EXPECT_EQ(flags, expected);

  // Each cycle start points at its own period and cycle length.
  ASSERT_EQ(d.store.DayValues.count, 8);
  for (std::int32_t i = 0; i < 4; ++i) {
    // Find gives the position in DayStates; its index field is the offset of the day's first value
    // in DayValues, two per cycle start: period length, then cycle length.
    const std::int32_t index = d.store.DayStates.data[d.store.DayStates.Find(At(pastStarts[i]))].index;
    EXPECT_EQ(index, 2 * i);
    EXPECT_EQ(d.store.DayValues.GetAt(index), 5);
    EXPECT_EQ(d.store.DayValues.GetAt(index + 1), 28);
  }
}

TEST_F(RegularDiaryTest, RecomputesOnlyAfterAChange) {
  d.store.BleedingTable.Clear();  // a change behind the store's back: not seen
  // PredictionValid is still 1 from the fixture, so this call returns at once and the old results
  // stay.
  d.store.ComputePrediction(1, d.today);
  EXPECT_EQ(d.store.ValidCycleCount, 4);
  EXPECT_TRUE(d.warnings.texts.empty());
  d.store.PredictionValid = 0;  // what every setter does
  d.store.ComputePrediction(1, d.today);
  EXPECT_EQ(d.store.ValidCycleCount, 0);
  EXPECT_EQ(d.store.DayStates.count, 0);
  // An empty Bleeding table gives this text; a record after today, in the cases below, gives the
  // Insufficient text instead.
  EXPECT_EQ(d.Status(), u"No statistical data. ");
  // The previous results of the day-independent members stay.
  EXPECT_EQ(ToDateKey(d.store.LastPeriodStart), At(0));
}

TEST(PredictionTest, StatusTextsAndTodaysWarnings) {
  const struct {
    const char* what;
    std::function<void(TestDiary&)> build;
    std::u16string status;
    std::int32_t valid, discarded, invalid;
    bool predicted;  // values stored for days after today
    std::uint32_t today;
  } cases[] = {
      {"no records", [](TestDiary&) {}, u"No statistical data. ", 0, 0, 0, false, 0},
      {"one record, today", [](TestDiary& d) { d.Period(0, {2}); },
       u"Insufficient statistical data. Prediction not available! ", 0, 0, 1, false, BleedingDay},
      {"first record after today", [](TestDiary& d) { d.Period(3, {2}); },
       u"Insufficient statistical data. Prediction not available! ", 0, 0, 0, false, 0},
      {"only an old spotting", [](TestDiary& d) { d.Period(-5, {1}); },
       u"Insufficient statistical data. 1 discarded period(s). 0 invalid cycle(s). Prediction not available! ", 0,
       1, 0, false, 0},
      {"three valid cycles", [](TestDiary& d) { d.Periods(4, 28, -10, FIVE_DAYS); },
       u"Too few valid cycles for stable prediction. ", 3, 0, 1, true, 0},
      {"four valid cycles", [](TestDiary& d) { d.Periods(5, 28, -10, FIVE_DAYS); }, u"", 4, 0, 1, true, 0},
      {"an eight-day bleeding between periods",
       [](TestDiary& d) {
         // The eight days -80 .. -73 fall inside the cycle from -94 and are too long a bleeding:
         // discarded, so that cycle stays 28 days and four valid cycles remain.
         d.Periods(5, 28, -10, FIVE_DAYS);
         d.Period(-80, {1, 1, 1, 1, 1, 1, 1, 1});
       },
       u"1 discarded period(s). 1 invalid cycle(s). ", 4, 1, 1, true, 0},
      {"a spotting after the last period",
       [](TestDiary& d) {
         // The one-day spotting at -10 is discarded, so the last valid start is 40 days ago; like
         // the 37-day case below, that is too far for a prediction.
         d.Periods(5, 28, -40, FIVE_DAYS);
         d.Period(-10, {1});
       },
       u"1 discarded period(s). 1 invalid cycle(s). Too far from the last valid period start. Prediction not "
       u"meaningful! ",
       4, 1, 1, false, MayBePregnant | SeeDoctor},
      {"37 days after the last period start", [](TestDiary& d) { d.Periods(5, 28, -37, FIVE_DAYS); },
       u"Too far from the last valid period start. Prediction not meaningful! ", 4, 0, 1, false,
       MayBePregnant | SeeDoctor},
      {"72 days after", [](TestDiary& d) { d.Periods(5, 28, -72, FIVE_DAYS); },
       u"Too far from the last valid period start. Prediction not meaningful! ", 4, 0, 1, false,
       MayBePregnant | SeeDoctor},
      {"73 days after", [](TestDiary& d) { d.Periods(5, 28, -73, FIVE_DAYS); },
       u"Too far from the last valid period start. Prediction not meaningful! ", 4, 0, 1, false, 0},
      {"past every cycle length seen",
       [](TestDiary& d) {
         // 30 days have elapsed, more than the longest cycle seen, 28, so no start has a chance
         // left and nothing is predicted.
         d.Periods(3, 26, -58, FIVE_DAYS);  // cycles of 26, 26 and 28 days
         d.Period(-30, FIVE_DAYS);
       },
       u"Too few valid cycles for stable prediction. Today after statistically expected cycle length. Prediction "
       u"not available! ",
       3, 0, 1, false, PregnancyHighlyProbable},
      {"between the cycle lengths seen",
       [](TestDiary& d) {
         // 29 days have elapsed, between the lengths seen, so a 30-day cycle is still possible and
         // the prediction goes on.
         for (std::int32_t start : {-143, -116, -86, -59, -29}) d.Period(start, FIVE_DAYS);  // 27, 30, 27, 30
       },
       u"", 4, 0, 1, true, 0},
  };
  // A fresh diary per case, so no case sees another's records or texts.
  for (const auto& c : cases) {
    TestDiary d;
    c.build(d);
    d.Compute();
    EXPECT_EQ(d.Status(), c.status) << c.what;
    // A computation posts one text when the status is not empty and none when it is.
    EXPECT_EQ(d.warnings.texts.size(), c.status.empty() ? 0u : 1u) << c.what;
    EXPECT_EQ(d.store.ValidCycleCount, c.valid) << c.what;
    EXPECT_EQ(d.store.DiscardedPeriodCount, c.discarded) << c.what;
    EXPECT_EQ(d.store.InvalidCycleCount, c.invalid) << c.what;
    EXPECT_EQ(HasValueAfterToday(d), c.predicted) << c.what;
    EXPECT_EQ(d.Flags(0), c.today) << c.what;
    EXPECT_EQ(d.store.PredictionValid, 1) << c.what;
  }
}

TEST(PredictionTest, NoWarningWithoutNotifyOrSink) {
  TestDiary d;
  // One valid cycle; notify 0 must post nothing, and after that a null sink must drop the text of
  // notify 1.
  d.Periods(2, 28, -10, FIVE_DAYS);
  d.Compute(0);
  EXPECT_TRUE(d.warnings.texts.empty());
  EXPECT_EQ(d.store.ValidCycleCount, 1);
  d.store.SetPredictionWarningSink(nullptr);  // the text is dropped, not leaked
  d.Compute(1);
  EXPECT_TRUE(d.warnings.texts.empty());
}

TEST(PredictionTest, PeriodsAndCyclesByLength) {
  const struct {
    const char* what;
    std::function<void(TestDiary&)> build;
    std::vector<std::array<std::int32_t, 3>> cycles;  // period length, cycle length, start (from today)
  } cases[] = {
      {"one missing day is bridged",
       [](TestDiary& d) {
         // Day -37 is missing: a single gap is bridged, so the spotting joins the next days into
         // one four-day period from -38.
         d.Period(-38, {1});
         d.Period(-36, {2, 2});
         d.Period(-10, {1, 1});
       },
       {{4, 28, -38}}},
      {"two missing days split",
       [](TestDiary& d) {
         // Two missing days split the period: the spotting at -38 stands alone, and the valid
         // cycle runs from -35 to -10, 25 days.
         d.Period(-38, {1});
         d.Period(-35, {2, 2});
         d.Period(-10, {1, 1});
       },
       {{2, 25, -35}}},
      {"cycles of 20 and 37 days are invalid",
       [](TestDiary& d) {
         // 20 and 37 days lie outside 21 .. 36, so BuildCycles finds no valid cycle and returns
         // false.
         d.Period(-67, {1, 1});
         d.Period(-47, {1, 1});
         d.Period(-10, {1, 1});
       },
       {}},
      {"cycles of 21 and 36 days are valid",
       [](TestDiary& d) {
         // The bounds 21 and 36 themselves are valid.
         d.Period(-67, {1, 1});
         d.Period(-46, {1, 1});
         d.Period(-10, {1, 1});
       },
       {{2, 21, -67}, {2, 36, -46}}},
      {"records after today are ignored",
       [](TestDiary& d) {
         d.Period(-38, {1, 1});
         d.Period(-10, {1, 1});
         // A period after today is not read, so the cycle from -38 ends at -10.
         d.Period(2, {3, 3});
       },
       {{2, 28, -38}}},
  };
  for (const auto& c : cases) {
    TestDiary d;
    c.build(d);
    CycleList cycles;
    CycleCounts counts;
    // BuildCycles returns whether any valid cycle was found, and cycles holds only those, in date
    // order.
    EXPECT_EQ(BuildCycles(d.store, d.today, cycles, &counts), !c.cycles.empty()) << c.what;
    ASSERT_EQ(cycles.count, static_cast<std::int32_t>(c.cycles.size())) << c.what;
    for (std::int32_t i = 0; i < cycles.count; ++i) {
      EXPECT_EQ(cycles.data[i].periodLength, c.cycles[i][0]) << c.what;
      EXPECT_EQ(cycles.data[i].cycleLength, c.cycles[i][1]) << c.what;
      EXPECT_EQ(cycles.data[i].start, d.Key(c.cycles[i][2])) << c.what;
    }
  }
}

TEST(PredictionTest, DiscardedBleedingIsAbsorbedAndMarked) {
  TestDiary d;
  d.Periods(5, 28, -10, FIVE_DAYS);
  d.Period(-80, {1, 1, 1, 1, 1, 1, 1, 1});
  CycleList cycles;
  CycleCounts counts;
  ASSERT_TRUE(BuildCycles(d.store, d.today, cycles, &counts));
  EXPECT_EQ(counts.discarded, 1);
  ASSERT_EQ(cycles.count, 4);
  // The cycle from -94 ends at -66, the period after the discarded -80 .. -73 bleeding, so it
  // keeps 28 days.
  EXPECT_EQ(cycles.data[1].start, d.Key(-94));
  EXPECT_EQ(cycles.data[1].cycleLength, 28);  // to the period after the discarded one
  EXPECT_EQ(d.store.DiscardedDays.count, 8);
  // Every day around the discarded bleeding counts, bleeding-free ones included; only its eight
  // days do not.
  for (std::int32_t day = -95; day <= -71; ++day) {
    EXPECT_EQ(d.store.IsBleedingCounted(d.Day(day)), day >= -80 && day <= -73 ? 0 : 1) << day;
  }
  // An even value counts: only odd ones mark a discarded day.
  d.store.DiscardedDays.Set(d.Key(-79), 2);
  EXPECT_EQ(d.store.IsBleedingCounted(d.Day(-79)), 1);
}

TEST(PredictionTest, CycleLengthSharesAreCountTimesReciprocal) {
  CycleList cycles;
  // Lengths 27, 28, 28 land in entries 6 and 7 (length - 21).
  for (std::int32_t length : {27, 28, 28}) cycles.SetAt(cycles.count, CycleRecord{5, length, 0});
  const CycleLengthShares shares = ComputeCycleLengthShares(cycles);
  const float r = 1.0f / 3.0f;
  for (std::int32_t i = 0; i < CYCLE_LENGTH_COUNT; ++i) {
    // Each share is count times 1/3, so 28's equals r * 2 exactly.
    EXPECT_EQ(shares[i], i == 6 ? r : i == 7 ? r * 2.0f : 0.0f) << i;
  }
}

TEST(PredictionTest, PeriodDayProfileCountsRecordedDaysOnly) {
  TestDiary d;
  // Days -66, -65 and -63, with -64 bridged, form a four-day period; -38 starts a seven-day one 28
  // days later; the running period at -10 stays out of the profile.
  d.Period(-66, {2, 3});
  d.Period(-63, {1});  // day 3 of the first period; day 2 was bridged
  d.Period(-38, {3, 3, 1, 1, 1, 1, 1});
  d.Period(-10, {1, 1});
  CycleList cycles;
  CycleCounts counts;
  ASSERT_TRUE(BuildCycles(d.store, d.today, cycles, &counts));
  ASSERT_EQ(cycles.count, 2);
  const PeriodDayProfile p = ComputePeriodDayProfile(d.store, cycles);
  // Averages over the two cycles: day 0 is (2 + 3) / 2 = 2.5; the bridged day 2 adds nothing, so
  // (0 + 1) / 2 = 0.5; days 4 .. 6 exist only in the second period.
  const float intensity[7] = {2.5f, 3.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f};
  // The chance is the share of cycles with a recorded day there: both on days 0, 1 and 3, one
  // elsewhere.
  const float chance[7] = {1.0f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f};
  for (std::int32_t k = 0; k < 7; ++k) {
    EXPECT_EQ(p.intensity[k], intensity[k]) << k;
    EXPECT_EQ(p.chance[k], chance[k]) << k;
  }
}

TEST(PredictionTest, OddCycleSplitsOvulation) {
  TestDiary d;
  d.Periods(2, 29, -10, FIVE_DAYS);
  d.Compute();
  // Start of the one valid 29-day cycle, -39 to -10.
  const std::int32_t s = -39;
  const float ovulation[] = {0.0f, 0.5f, 0.5f, 0.0f};           // days 13 .. 16 after the start
  const float fertile[] = {0.0f, 0.25f, 0.75f, 1.0f, 1.0f, 0.5f, 0.0f};  // days 12 .. 18
  for (std::int32_t k = 0; k < 4; ++k) EXPECT_EQ(d.store.GetOvulationChance(d.Day(s + 13 + k)), ovulation[k]);
  // From the kernel: day 13 gets half of day 14's 0.5, day 14 gets 0.25 + 0.5 = 0.75, and day 17
  // keeps 0.5 from day 15.
  for (std::int32_t k = 0; k < 7; ++k) EXPECT_EQ(d.store.GetPregnancyChance(d.Day(s + 12 + k)), fertile[k]);
  // A two-day ovulation run is marked on its ends, not with OvulationDay as a one-day run is.
  EXPECT_EQ(d.Flags(s + 14), OvulationFirstDay);
  EXPECT_EQ(d.Flags(s + 15), OvulationEnd);
}

TEST(PredictionTest, SmallChancesAreNotStoredAndEndRuns) {
  // 100 cycles of 28 days and one of 21: a start after 21 days has a chance
  // of 1/101, under the threshold.
  TestDiary d;
  // Two-day periods walk back from -5, 28 days apart, except the 51st gap (i == 50), which is 21.
  std::int32_t start = -5;
  d.Period(start, {2, 2});
  for (std::int32_t i = 0; i < 101; ++i) {
    start -= i == 50 ? 21 : 28;
    d.Period(start, {2, 2});
  }
  d.Compute();
  ASSERT_EQ(d.store.ValidCycleCount, 101);
  const std::int32_t lastStart = -5;
  const float share = 1.0f / 101;
  // Day 21 after the last start has a start chance of 1/101, under the storage threshold, so no
  // bleeding chance is stored and no run begins.
  EXPECT_EQ(d.store.GetBleedingChance(d.Day(lastStart + 21)), 0.0f);
  EXPECT_EQ(d.store.GetIntensity(d.Day(lastStart + 21)), 2.0f * share);  // twice as much: kept
  EXPECT_EQ(d.store.GetBleedingChance(d.Day(lastStart + 28)), share * 100.0f);
  EXPECT_EQ(d.Flags(lastStart + 21), 0u);
  // The run spans the two predicted period days 28 and 29.
  EXPECT_EQ(d.Flags(lastStart + 28), BleedingPossibleFirstDay);
  EXPECT_EQ(d.Flags(lastStart + 29), BleedingPossibleLastDay);
}

TEST(PredictionTest, TodaysBleedingMarkFollowsItsRecord) {
  const struct {
    const char* what;
    bool recordedToday;
    std::uint32_t today;
  } cases[] = {
      {"predicted start, nothing recorded", false, BleedingPossibleFirstDay},
      {"predicted start, bleeding recorded", true, BleedingFirstDay},
  };
  for (const auto& c : cases) {
    TestDiary d;
    // Last start 28 days ago, so the next predicted start falls on today.
    d.Periods(5, 28, -28, FIVE_DAYS);
    if (c.recordedToday) d.Period(0, {2});
    d.Compute();
    EXPECT_EQ(d.store.TodayHasBleeding, c.recordedToday ? 1 : 0) << c.what;
    EXPECT_EQ(d.Flags(0), c.today) << c.what;
    // Day 4 keeps its predicted last-day mark in both cases.
    EXPECT_EQ(d.Flags(4), BleedingPossibleLastDay) << c.what;
    EXPECT_EQ(d.Flags(2), 0u) << c.what;  // inside the run
  }
  // A run that began yesterday: today lies inside it and has no mark.
  TestDiary d;
  d.Periods(5, 28, -28, FIVE_DAYS);
  // A recorded run that began yesterday; day -1 takes the recorded first-day mark.
  d.Period(-1, {2});
  d.Compute();
  EXPECT_EQ(d.Flags(-1), BleedingFirstDay);
  EXPECT_EQ(d.Flags(0), 0u);
}

}  // namespace
