// SPDX-License-Identifier: GPL-3.0-or-later
// Cycle statistics: recorded bleeding days become periods and cycles, the
// valid cycles become the distributions the prediction draws from.
//
// A period is a run of bleeding records with at most one missing day between
// two of them; its cycle runs to the next period's first day. Periods of 2 to
// 7 days are kept (a one-day period only while it may still grow), cycles of
// 21 to 36 days are valid.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/record_table.h"
#include "prediction/user_data.h"

using CycleList = GrowArray<CycleRecord>;

inline constexpr std::int32_t SHORTEST_PERIOD = 2;
inline constexpr std::int32_t LONGEST_PERIOD = 7;
inline constexpr std::int32_t SHORTEST_CYCLE = 21;
inline constexpr std::int32_t LONGEST_CYCLE = 36;
// The cycle length given to the period still running: one more than the
// longest valid cycle, so that cycle never counts as valid.
inline constexpr std::int32_t OPEN_CYCLE = LONGEST_CYCLE + 1;

inline constexpr std::int32_t CYCLE_LENGTH_COUNT = LONGEST_CYCLE - SHORTEST_CYCLE + 1;
inline constexpr std::int32_t PERIOD_DAY_COUNT = LONGEST_PERIOD;

// Share of the valid cycles of each length, index length - SHORTEST_CYCLE.
using CycleLengthShares = std::array<float, CYCLE_LENGTH_COUNT>;

// Per day k of a period (day 0 is its first bleeding day): the mean recorded
// intensity and the share of valid cycles that bled on it.
struct PeriodDayProfile {
  std::array<float, PERIOD_DAY_COUNT> intensity;
  std::array<float, PERIOD_DAY_COUNT> chance;
};

struct CycleCounts {
  std::int32_t discarded = 0;  // periods removed for their length
  std::int32_t invalid = 0;    // cycles removed for their length
};

// Fills cycles (empty on entry) with the valid cycles of the Bleeding records
// up to today, in date order; sets the store's LastPeriodStart (all zeros
// when there is none) and marks the days of discarded periods in
// DiscardedDays. True when at least one valid cycle remains.
bool BuildCycles(UserData& store, const SYSTEMTIME& today, CycleList& cycles, CycleCounts* counts);

// cycles must not be empty.
CycleLengthShares ComputeCycleLengthShares(const CycleList& cycles);
PeriodDayProfile ComputePeriodDayProfile(UserData& store, const CycleList& cycles);
