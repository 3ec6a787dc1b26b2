// SPDX-License-Identifier: GPL-3.0-or-later
// What a report says about the cycles: counts, lengths and their spread over
// a range of days, and the next predicted period and fertile days. Everything
// is read from what the last ComputePrediction left, so that a report and the
// diary never disagree.
#pragma once

#include <cstdint>

#include "foundation/date.h"
#include "prediction/user_data.h"

// Mean, shortest, longest and standard deviation of a set of lengths in days.
struct LengthSummary {
  std::int32_t count = 0;
  double mean = 0;  // 0 when count is 0
  std::int32_t shortest = 0;
  std::int32_t longest = 0;
  // The sample standard deviation (divided by count - 1); 0 below two lengths.
  double spread = 0;
};

// The recognised periods that begin within a range, from, to included.
struct CycleSummary {
  std::int32_t counted = 0;    // periods whose valid cycle feeds the prediction
  std::int32_t invalid = 0;    // kept periods whose cycle is not valid (the running one too)
  std::int32_t discarded = 0;  // periods left out for their length
  LengthSummary cycle;         // cycle lengths of the counted periods
  LengthSummary period;        // period lengths of the counted periods
};

CycleSummary SummarizeCycles(const UserData& store, DateKey from, DateKey to);

// A run of days, both ends included; first is 0 when there is none.
struct DayRun {
  DateKey first = 0;
  DateKey last = 0;
};

// The first run of predicted bleeding that begins after today, as the day
// flags mark it; none when the prediction made none.
DayRun NextExpectedPeriod(UserData& store, const SYSTEMTIME& today);
// The first run of fertile days that has not ended before today: the one under
// way, else the next predicted one.
DayRun NextFertileDays(UserData& store, const SYSTEMTIME& today);
