/*
 * Turns the sorted bleeding records into periods and cycles, and then into the distributions the
 * prediction uses. BuildCycles clears the earlier results and runs three steps in a fixed order.
 * RecognisePeriods splits the records into runs, DiscardPeriods folds runs of the wrong length
 * into the cycle before them, and DropInvalidCycles removes cycles of the wrong length. The order
 * matters because folding changes cycle lengths before they are checked. Every run is also added
 * to store.RecognisedPeriods with its fate, for the diary and the summary.
 */
#include "prediction/cycle_statistics.h"

#include "foundation/date.h"

namespace {

bool IsAfter(DateKey a, DateKey b) { return static_cast<std::int32_t>(a) > static_cast<std::int32_t>(b); }

bool IsKeptPeriodLength(std::int32_t length) { return length >= SHORTEST_PERIOD && length <= LONGEST_PERIOD; }

void Append(CycleList& cycles, const CycleRecord& cycle) { cycles.SetAt(cycles.count, cycle); }

// Splits the records up to today into periods, each with the cycle it
// starts; the last period gets OPEN_CYCLE.
void RecognisePeriods(UserData& store, const SYSTEMTIME& today, CycleList& cycles) {
  // Example: bleeding on days 1, 2, 4, 5 and 30. The gaps 1, 2 and 1 make one run of length 5. The
  // gap of 25 closes it with a cycle of 5 + 25 - 1 = 29, which is day 30 minus day 1. Day 30 then
  // starts a run that is closed with OPEN_CYCLE.
  const RecordTable<std::int32_t>& bleeding = store.BleedingTable;
  const DateKey todayKey = ToDateKey(today);
  DateKey runStart = bleeding.data[0].key;
  DateKey lastKeptStart = 0;
  std::int32_t previous = DayNumber(runStart);
  std::int32_t length = 1;
  auto close = [&](std::int32_t cycleLength) {
    Append(cycles, CycleRecord{length, cycleLength, runStart});
    if (IsKeptPeriodLength(length)) lastKeptStart = runStart;
  };
  for (std::int32_t i = 1; i < bleeding.count && !IsAfter(bleeding.data[i].key, todayKey); ++i) {
    const std::int32_t day = DayNumber(bleeding.data[i].key);
    const std::int32_t gap = day - previous;
    // A gap of 2 adds both the missing day and the recorded one, so bridged days count in the
    // period's length.
    if (gap <= 2) {
      length += gap;  // one missing day is bridged
    } else {
      close(length + gap - 1);
      runStart = bleeding.data[i].key;
      length = 1;
    }
    previous = day;
  }
  close(OPEN_CYCLE);
  if (lastKeptStart) store.LastPeriodStart = FromDateKey(lastKeptStart);
}

// Removes periods of the wrong length. Their bleeding is absorbed into the
// cycle of the period kept before them, and their days are remembered so that
// the diary can show them as not counted.
std::int32_t DiscardPeriods(UserData& store, const SYSTEMTIME& today, CycleList& cycles) {
  const std::int32_t before = cycles.count;
  const std::int32_t todayNumber = DayNumber(ToDateKey(today));
  GrowArray<RecognisedPeriod>& recognised = store.RecognisedPeriods;
  std::int32_t kept = 0;
  std::int32_t lastKeptEntry = -1;  // in recognised
  for (std::int32_t i = 0; i < before; ++i) {
    const CycleRecord period = cycles.data[i];
    const std::int32_t start = DayNumber(period.start);
    const std::int32_t age = todayNumber - start;
    // A one-day period that began today or yesterday may still grow.
    if (IsKeptPeriodLength(period.periodLength) || (period.periodLength == 1 && (age == 0 || age == 1))) {
      cycles.data[kept++] = period;
      lastKeptEntry = recognised.count;
      recognised.SetAt(recognised.count, RecognisedPeriod{period, PeriodFate::Counted});
      continue;
    }
    recognised.SetAt(recognised.count, RecognisedPeriod{period, PeriodFate::Discarded});
    // Example: a kept period on day 1 with cycle 10, followed by a discarded one-day period with
    // cycle 18, leaves one cycle of 28. If the last period is discarded, the kept cycle before it
    // gains OPEN_CYCLE and so fails the validity check. With nothing kept before it, the discarded
    // cycle is simply lost.
    if (kept > 0) {
      cycles.data[kept - 1].cycleLength += period.cycleLength;
      recognised.data[lastKeptEntry].cycle.cycleLength += period.cycleLength;
    }
    // Every day of the period's length is marked, bridged days included.
    for (std::int32_t j = 0; j < period.periodLength; ++j) store.DiscardedDays.Set(DayNumberKey(start + j), 1);
  }
  cycles.SetCount(kept);
  return before - kept;
}

bool IsValidCycleLength(std::int32_t length) { return length >= SHORTEST_CYCLE && length <= LONGEST_CYCLE; }

std::int32_t DropInvalidCycles(UserData& store, CycleList& cycles) {
  GrowArray<RecognisedPeriod>& recognised = store.RecognisedPeriods;
  // Only counted entries are re-marked; discarded ones keep their fate. The still-open cycle, at
  // LONGEST_CYCLE + 1, is always marked and dropped here.
  for (std::int32_t i = 0; i < recognised.count; ++i) {
    RecognisedPeriod& period = recognised.data[i];
    if (period.fate == PeriodFate::Counted && !IsValidCycleLength(period.cycle.cycleLength)) {
      period.fate = PeriodFate::InvalidCycle;
    }
  }
  const std::int32_t before = cycles.count;
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < before; ++i) {
    const CycleRecord cycle = cycles.data[i];
    if (IsValidCycleLength(cycle.cycleLength)) cycles.data[kept++] = cycle;
  }
  cycles.SetCount(kept);
  return before - kept;
}

}  // namespace

bool BuildCycles(UserData& store, const SYSTEMTIME& today, CycleList& cycles, CycleCounts* counts) {
  store.LastPeriodStart = SYSTEMTIME{};
  store.RecognisedPeriods.Free();
  *counts = CycleCounts{};
  RecordTable<std::int32_t>& bleeding = store.BleedingTable;
  if (bleeding.sortPending) bleeding.Sort();
  // With no records, or with the earliest one after today, the function returns false before
  // cycles or the counts are filled.
  if (bleeding.count == 0 || IsAfter(bleeding.data[0].key, ToDateKey(today))) return false;
  RecognisePeriods(store, today, cycles);
  counts->discarded = DiscardPeriods(store, today, cycles);
  counts->invalid = DropInvalidCycles(store, cycles);
  return cycles.count > 0;
}

CycleLengthShares ComputeCycleLengthShares(const CycleList& cycles) {
  CycleLengthShares shares{};
  // Every cycle here already passed DropInvalidCycles, so each index lies in 0..CYCLE_LENGTH_COUNT
  // - 1. For the cycles 28, 28 and 30, shares[7] is 2/3 and shares[9] is 1/3.
  for (std::int32_t i = 0; i < cycles.count; ++i) shares[cycles.data[i].cycleLength - SHORTEST_CYCLE] += 1.0f;
  const float r = 1.0f / static_cast<float>(cycles.count);
  for (float& share : shares) share = r * share;
  return shares;
}

PeriodDayProfile ComputePeriodDayProfile(UserData& store, const CycleList& cycles) {
  RecordTable<std::int32_t>& bleeding = store.BleedingTable;
  std::int64_t sums[PERIOD_DAY_COUNT] = {};
  std::int32_t counts[PERIOD_DAY_COUNT] = {};
  for (std::int32_t c = 0; c < cycles.count; ++c) {
    const DateKey startKey = cycles.data[c].start;
    const std::int32_t first = bleeding.Find(startKey);
    if (first < 0) continue;
    const std::int32_t start = DayNumber(startKey);
    for (std::int32_t i = first; i < bleeding.count; ++i) {
      // k is the day's offset from the cycle's start. The walk stops at the first record
      // PERIOD_DAY_COUNT days or more after the start.
      const std::int32_t k = i == first ? 0 : DayNumber(bleeding.data[i].key) - start;
      if (k >= PERIOD_DAY_COUNT) break;
      sums[k] += bleeding.data[i].value;
      ++counts[k];
    }
  }
  PeriodDayProfile profile{};
  const auto n = static_cast<float>(cycles.count);
  for (std::int32_t k = 0; k < PERIOD_DAY_COUNT; ++k) {
    // Both values divide by all cycles, so a cycle without a record on day k adds zero. Two cycles
    // with day-0 values 3 and 1 give intensity 2 and chance 1.
    profile.intensity[k] = static_cast<float>(sums[k]) / n;
    profile.chance[k] = static_cast<float>(counts[k]) / n;
  }
  return profile;
}

int UserData::IsBleedingCounted(const SYSTEMTIME& day) {
  const std::int32_t i = DiscardedDays.Find(ToDateKey(day));
  // Returns 0 only when the day is in DiscardedDays with its low bit set, and 1 otherwise,
  // including when the day is missing.
  return i >= 0 && (DiscardedDays.data[i].value & 1) ? 0 : 1;
}
