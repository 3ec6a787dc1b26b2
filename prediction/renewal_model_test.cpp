/*
 * Checks each renewal-model step with hand-made cycle-length shares: start chances for one length
 * and after elapsed days, ovulation and fertile weights for even and odd lengths at both ends of
 * 21 .. 36, and the whole chain for regular 28-day cycles, all by exact float comparison.
 */
#include "prediction/renewal_model.h"

#include <gtest/gtest.h>

namespace {

CycleLengthShares SharesOf(std::initializer_list<std::pair<std::int32_t, float>> lengths) {
  CycleLengthShares shares{};
  // Entry length - 21; lengths not given keep 0.
  for (const auto& [length, share] : lengths) shares[length - SHORTEST_CYCLE] = share;
  return shares;
}

TEST(RenewalModelTest, RegularCyclesStartEveryCycleLength) {
  DayCurve s;
  ASSERT_TRUE(ComputeStartChance(SharesOf({{28, 1.0f}}), 10, &s));
  for (std::int32_t n = 0; n < HORIZON_DAYS; ++n) {
    // Ten elapsed days change nothing; every multiple of 28 is certain, and day 0, the last start,
    // is 0.
    EXPECT_EQ(s[n], n > 0 && n % 28 == 0 ? 1.0f : 0.0f) << "day " << n;
  }
}

TEST(RenewalModelTest, ElapsedDaysRuleOutShorterCycles) {
  const float third = 1.0f / 3;
  const CycleLengthShares shares = SharesOf({{27, third}, {28, third}, {30, third}});
  DayCurve s;
  // After 28 days the 27-day cycle is over: its third moves to 28 and 30.
  ASSERT_TRUE(ComputeStartChance(shares, 28, &s));
  EXPECT_EQ(s[27], 0.0f);
  EXPECT_EQ(s[28], 0.5f);
  EXPECT_EQ(s[30], 0.5f);
  // The second start follows the unconditioned shares: 28 + 27 days.
  EXPECT_EQ(s[55], 0.5f * third);

  // Nothing shorter than the elapsed days: unchanged.
  ASSERT_TRUE(ComputeStartChance(shares, 22, &s));
  EXPECT_EQ(s[27], third);
  EXPECT_EQ(s[30], third);

  // Past the longest cycle with a share: no start is possible any more.
  EXPECT_FALSE(ComputeStartChance(SharesOf({{27, 0.5f}, {28, 0.5f}}), 29, &s));
  // Elapsed 36 with only 28: its share is over and day 36 has none.
  EXPECT_FALSE(ComputeStartChance(SharesOf({{28, 1.0f}}), 36, &s));
}

TEST(RenewalModelTest, OvulationLiesMidCycle) {
  const struct {
    std::int32_t length;
    std::int32_t day;    // of the first ovulation weight
    float weights[2];    // on day and day + 1
    float fertile[6];    // on days day - 1 .. day + 4
  } cases[] = {
      {28, 14, {1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}},
      {29, 14, {0.5f, 0.5f}, {0.25f, 0.75f, 1.0f, 1.0f, 0.5f, 0.0f}},
      {21, 10, {0.5f, 0.5f}, {0.25f, 0.75f, 1.0f, 1.0f, 0.5f, 0.0f}},
      {36, 18, {1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    const OvulationOffsets v = ComputeOvulationOffsets(SharesOf({{c.length, 1.0f}}));
    float total = 0.0f;
    for (float w : v) total += w;
    EXPECT_EQ(v[c.day - FIRST_OVULATION_OFFSET], c.weights[0]) << c.length;
    EXPECT_EQ(v[c.day + 1 - FIRST_OVULATION_OFFSET], c.weights[1]) << c.length;
    // A single length with share 1 leaves offsets summing to exactly 1.
    EXPECT_EQ(total, 1.0f) << c.length;

    const std::array<float, 33>& fertile = PastFertileWeights(c.length);
    for (std::int32_t i = 0; i <= 32; ++i) {
      // k indexes the six expected fertile days, from the day before the first ovulation weight.
      const std::int32_t k = i - (c.day - 1);
      EXPECT_EQ(fertile[i], k >= 0 && k < 6 ? c.fertile[k] : 0.0f) << c.length << " day " << i;
    }
  }
}

TEST(RenewalModelTest, ChancesOfRegularCycles) {
  const CycleLengthShares shares = SharesOf({{28, 1.0f}});
  PeriodDayProfile profile{{2, 3, 2, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 0, 0}};
  DayCurve s, intensity, bleeding, ovulation, conception;
  ASSERT_TRUE(ComputeStartChance(shares, 10, &s));
  ComputeBleeding(profile, s, 10, &intensity, &bleeding);
  ComputeOvulation(ComputeOvulationOffsets(shares), s, &ovulation);
  ComputeConception(ovulation, &conception);
  for (std::int32_t n = 0; n < HORIZON_DAYS; ++n) {
    const std::int32_t day = n % 28;  // day of the cycle
    // The running period (days 0 .. 4) is not predicted, so bleeding begins on day 28.
    const bool bleeds = n >= 28 && day < 5;
    EXPECT_EQ(intensity[n], bleeds ? profile.intensity[day] : 0.0f) << n;
    EXPECT_EQ(bleeding[n], bleeds ? 1.0f : 0.0f) << n;
    // Day 14 counts too: ComputeOvulation takes day 0 as a start.
    EXPECT_EQ(ovulation[n], day == 14 ? 1.0f : 0.0f) << n;
    const float fertile = day == 13 ? 0.5f : day >= 14 && day <= 16 ? 1.0f : 0.0f;
    EXPECT_EQ(conception[n], fertile) << n;
  }
}

}  // namespace
