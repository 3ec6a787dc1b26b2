/*
 * Turns cycle-length shares and the period-day profile into per-day curves over the 365 days from
 * the last period start. The start curve from ComputeStartChance feeds ComputeBleeding and
 * ComputeOvulation, and the ovulation curve feeds ComputeConception; PastFertileWeights serves
 * recorded cycles. Sums keep one fixed order so that float results stay exact.
 */
#include "prediction/renewal_model.h"

std::array<float, 5> OvulationWeights(std::int32_t length) {
  // Even 28: weight 2 on day 14; odd 29: halves on days 14 and 15.
  if (length % 2 == 0) return {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  return {0.0f, 0.0f, 0.5f, 0.5f, 0.0f};
}

bool ComputeStartChance(const CycleLengthShares& shares, std::int32_t elapsed, DayCurve* start) {
  DayCurve& s = *start;
  s.fill(0.0f);
  for (std::int32_t i = 0; i < CYCLE_LENGTH_COUNT; ++i) s[SHORTEST_CYCLE + i] = shares[i];

  // The running cycle has lasted elapsed days, so it is none of the shorter
  // ones: their share moves to the lengths still possible, in proportion.
  if (elapsed > SHORTEST_CYCLE) {
    // end stops the sum of finished lengths at the longest cycle once elapsed passes it.
    const std::int32_t end = elapsed < LONGEST_CYCLE + 1 ? elapsed : LONGEST_CYCLE + 1;
    float over = 0.0f;
    for (std::int32_t n = SHORTEST_CYCLE; n < end; ++n) over = over + s[n];
    float still = 0.0f;
    for (std::int32_t n = elapsed; n <= LONGEST_CYCLE; ++n) still = still + s[n];
    if (over > 0.0f) {
      // All the share lies on lengths already passed: no start is left to predict.
      if (!(still > 0.0f)) return false;
      // Example: thirds on 27, 28 and 30 with elapsed 28: over 1/3, still 2/3, f 0.5, so 28 and 30
      // each become 1/3 × 1.5 = 0.5.
      const float f = over / still;
      for (std::int32_t n = SHORTEST_CYCLE; n < end; ++n) s[n] = 0.0f;
      for (std::int32_t n = elapsed; n <= LONGEST_CYCLE; ++n) s[n] = s[n] * f + s[n];
    }
  }

  // Later starts: each day adds the chance of every earlier start followed by
  // a whole cycle, with the unconditioned shares.
  for (std::int32_t n = 2 * SHORTEST_CYCLE; n < HORIZON_DAYS; ++n) {
    // A second start is at least 42 days out; s fills in rising n, so s[n - 21 - j] already holds
    // earlier later-starts, giving third and further starts too.
    float acc = 0.0f;
    for (std::int32_t j = 0; j < CYCLE_LENGTH_COUNT; ++j) acc = s[n - SHORTEST_CYCLE - j] * shares[j] + acc;
    s[n] = s[n] + acc;
  }
  return true;
}

void ComputeBleeding(const PeriodDayProfile& profile, const DayCurve& start, std::int32_t elapsed, DayCurve* intensity,
                     DayCurve* bleeding) {
  intensity->fill(0.0f);
  bleeding->fill(0.0f);
  // Days before elapsed are recorded and stay 0; start[0] is 0, so the last start's own period
  // adds nothing.
  for (std::int32_t n = elapsed > 0 ? elapsed : 0; n < HORIZON_DAYS; ++n) {
    float i = 0.0f, b = 0.0f;
    for (std::int32_t k = 0; k < PERIOD_DAY_COUNT && k <= n; ++k) {
      i = i + profile.intensity[k] * start[n - k];
      b = b + profile.chance[k] * start[n - k];
    }
    (*intensity)[n] = i;
    (*bleeding)[n] = b;
  }
}

OvulationOffsets ComputeOvulationOffsets(const CycleLengthShares& shares) {
  OvulationOffsets v{};
  for (std::int32_t length = SHORTEST_CYCLE; length <= LONGEST_CYCLE; ++length) {
    const std::array<float, 5> w = OvulationWeights(length);
    for (std::int32_t j = 0; j < 5; ++j) {
      // Offset from the first possible ovulation day, 8: 0 for 21's first weight, 12 for 36's
      // last.
      float& o = v[length / 2 - 2 + j - FIRST_OVULATION_OFFSET];
      o = w[j] * shares[length - SHORTEST_CYCLE] + o;
    }
  }
  return v;
}

void ComputeOvulation(const OvulationOffsets& offsets, const DayCurve& start, DayCurve* ovulation) {
  for (std::int32_t i = 0; i < HORIZON_DAYS; ++i) {
    float sum = 0.0f;
    for (std::int32_t o = FIRST_OVULATION_OFFSET; o <= LAST_OVULATION_OFFSET && o <= i; ++o) {
      const float s = i == o ? 1.0f : start[i - o];
      sum = sum + offsets[o - FIRST_OVULATION_OFFSET] * s;
    }
    (*ovulation)[i] = sum;
  }
}

void ComputeConception(const DayCurve& ovulation, DayCurve* conception) {
  conception->fill(0.0f);
  for (std::int32_t t = 3; t < HORIZON_DAYS; ++t) {
    float sum = 0.0f;
    for (std::int32_t n = 0; n < 7; ++n) {
      // t from 3 keeps t + 3 - n at or above 0; days past the horizon are skipped, and days 0 .. 2
      // stay 0.
      const std::int32_t day = t + 3 - n;
      if (day < HORIZON_DAYS) sum = sum + FERTILE_KERNEL[n] * ovulation[day];
    }
    (*conception)[t] = sum;
  }
}

const std::array<float, 33>& PastFertileWeights(std::int32_t length) {
  // Every valid cycle of a diary asks, and there are only 16 lengths.
  static const auto kByLength = [] {
    std::array<std::array<float, 33>, CYCLE_LENGTH_COUNT> table{};
    for (std::int32_t length = SHORTEST_CYCLE; length <= LONGEST_CYCLE; ++length) {
      // 36 entries reach day i + 3 for i up to 32, index 35.
      std::array<float, 36> w{};
      const std::array<float, 5> weights = OvulationWeights(length);
      for (std::int32_t j = 0; j < 5; ++j) w[length / 2 - 2 + j] = weights[j];
      std::array<float, 33>& fertile = table[length - SHORTEST_CYCLE];
      for (std::int32_t i = 3; i <= 32; ++i) {
        float v = 0.0f;
        for (std::int32_t n = 0; n < 7; ++n) v = v + FERTILE_KERNEL[n] * w[i + 3 - n];
        fertile[i] = v;
      }
    }
    return table;
  }();
  return kByLength[length - SHORTEST_CYCLE];
}
