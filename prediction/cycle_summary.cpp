/*
 * Summarizes recognised periods over a date range and finds the next predicted runs of days.
 * SummarizeCycles counts each period by its fate within the range, then gives the counted cycle
 * and period lengths their shortest, longest, mean and spread. NextExpectedPeriod and
 * NextFertileDays share FirstRun, which scans the sorted DayStates for the first flagged run that
 * its test accepts.
 */
#include "prediction/cycle_summary.h"

#include <cmath>
#include <vector>

#include "prediction/day_flags.h"

namespace {

LengthSummary Summarize(const std::vector<std::int32_t>& lengths) {
  LengthSummary s;
  s.count = static_cast<std::int32_t>(lengths.size());
  // An empty list leaves everything but count at the LengthSummary defaults.
  if (lengths.empty()) return s;
  s.shortest = s.longest = lengths[0];
  double sum = 0;
  for (const std::int32_t n : lengths) {
    sum += n;
    if (n < s.shortest) s.shortest = n;
    if (n > s.longest) s.longest = n;
  }
  s.mean = sum / s.count;
  if (s.count > 1) {
    double squares = 0;
    for (const std::int32_t n : lengths) squares += (n - s.mean) * (n - s.mean);
    // The spread is the sample standard deviation, dividing by count - 1, so a single value leaves
    // it at its default. For 28 and 30 the mean is 29 and the spread is sqrt(2), about 1.41.
    s.spread = std::sqrt(squares / (s.count - 1));
  }
  return s;
}

// Both ends of the range are included.
bool Within(DateKey day, DateKey from, DateKey to) {
  const auto d = static_cast<std::int32_t>(day);
  return d >= static_cast<std::int32_t>(from) && d <= static_cast<std::int32_t>(to);
}

// The first run whose single-day flag or first-day flag lies on a day that
// accept() takes, walking the runs in date order; its end is the next day
// with the last-day flag.
template <typename Accept>
DayRun FirstRun(UserData& store, std::uint32_t single, std::uint32_t firstDay, std::uint32_t lastDay,
                Accept accept) {
  RecordTable<DayState>& states = store.DayStates;
  if (states.sortPending) states.Sort();
  for (std::int32_t i = 0; i < states.count; ++i) {
    const DayState& s = states.data[i];
    DayRun run;
    // The first-day flag is tested before the single-day flag, so a day carrying both starts a
    // longer run.
    if (s.flags & firstDay) {
      run.first = s.key;
      // The search takes the first later record with the last-day flag, even when another
      // first-day record comes before it.
      for (std::int32_t j = i + 1; j < states.count && !run.last; ++j) {
        if (states.data[j].flags & lastDay) run.last = states.data[j].key;
      }
      if (!run.last) continue;  // a run the flags do not close is no run
    } else if (s.flags & single) {
      run.first = run.last = s.key;
    } else {
      continue;
    }
    if (accept(run)) return run;
  }
  return DayRun{};
}

}  // namespace

CycleSummary SummarizeCycles(const UserData& store, DateKey from, DateKey to) {
  CycleSummary summary;
  std::vector<std::int32_t> cycles, periods;
  const GrowArray<RecognisedPeriod>& recognised = store.RecognisedPeriods;
  for (std::int32_t i = 0; i < recognised.count; ++i) {
    const RecognisedPeriod& p = recognised.data[i];
    if (!Within(p.cycle.start, from, to)) continue;
    switch (p.fate) {
      case PeriodFate::Counted:
        ++summary.counted;
        cycles.push_back(p.cycle.cycleLength);
        periods.push_back(p.cycle.periodLength);
        break;
      case PeriodFate::InvalidCycle:
        ++summary.invalid;
        break;
      case PeriodFate::Discarded:
        ++summary.discarded;
        break;
    }
  }
  summary.cycle = Summarize(cycles);
  summary.period = Summarize(periods);
  return summary;
}

DayRun NextExpectedPeriod(UserData& store, const SYSTEMTIME& today) {
  using namespace DayFlags;
  const auto todayKey = static_cast<std::int32_t>(ToDateKey(today));
  // Only runs starting strictly after today are taken, so a period that begins today is not
  // returned.
  return FirstRun(store, BleedingPossible, BleedingPossibleFirstDay, BleedingPossibleLastDay,
                  [&](const DayRun& run) { return static_cast<std::int32_t>(run.first) > todayKey; });
}

DayRun NextFertileDays(UserData& store, const SYSTEMTIME& today) {
  using namespace DayFlags;
  const auto todayKey = static_cast<std::int32_t>(ToDateKey(today));
  // Runs that end today or later are taken, so a fertile window already under way is still
  // returned.
  return FirstRun(store, PregnancyPossible, PregnancyPossibleFirstDay, PregnancyPossibleLastDay,
                  [&](const DayRun& run) { return static_cast<std::int32_t>(run.last) >= todayKey; });
}
