#include "prediction/day_flags.h"

#include <array>
#include <vector>

#include "foundation/date.h"

namespace {

// One change of a day's flags; valueIndex -1 when it brings no values.
struct FlagChange {
  DateKey day;
  std::uint32_t set;
  std::uint32_t clear;
  std::int32_t valueIndex;
};

std::int32_t AppendValues(UserData& store, std::initializer_list<std::int32_t> values) {
  GrowArray<std::int32_t>& list = store.DayValues;
  const std::int32_t index = list.count;
  for (std::int32_t v : values) list.SetAt(list.count, v);
  return index;
}

// Applies changes that concern distinct days, in date order. The days are
// looked up by walking the table's sorted records alongside the changes:
// appends land behind them and would, with a lookup in between, make the
// table sort itself again once per change.
void ApplyDayFlags(UserData& store, const std::vector<FlagChange>& changes) {
  RecordTable<DayState>& states = store.DayStates;
  if (states.sortPending) states.Sort();
  const std::int32_t existing = states.count;
  std::int32_t at = 0;
  for (const FlagChange& c : changes) {
    const auto day = static_cast<std::int32_t>(c.day);
    if (at > 0 && static_cast<std::int32_t>(states.data[at - 1].key) >= day) at = 0;  // out of order: start over
    while (at < existing && static_cast<std::int32_t>(states.data[at].key) < day) ++at;
    if (at == existing || states.data[at].key != c.day) {
      states.Set(c.day, DayState{c.day, c.set, c.valueIndex >= 0 ? c.valueIndex : 0});
      continue;
    }
    DayState& state = states.data[at];
    state.flags = (state.flags & ~c.clear) | c.set;
    if (c.valueIndex >= 0) state.index = c.valueIndex;
  }
}

struct RunFlags {
  std::uint32_t singleBefore, firstBefore, lastBefore;
  std::uint32_t singleFrom, firstFrom, lastFrom;
};

// Groups table's records into runs (a record at most gap days after the
// previous one continues the run) and marks each run's ends: before-flags on
// an end earlier than reference, from-flags on the reference day and later.
void MarkRuns(RecordTable<float>& table, DateKey reference, std::int32_t gap, const RunFlags& flags,
              std::vector<FlagChange>* changes) {
  if (table.sortPending) table.Sort();
  auto isBefore = [&](DateKey day) {
    return static_cast<std::int32_t>(day) < static_cast<std::int32_t>(reference);
  };
  std::int32_t first = 0;
  while (first < table.count) {
    std::int32_t last = first;
    std::int32_t lastDay = DayNumber(table.data[first].key);
    while (last + 1 < table.count) {
      const std::int32_t next = DayNumber(table.data[last + 1].key);
      if (next - lastDay > gap) break;
      lastDay = next;
      ++last;
    }
    const DateKey a = table.data[first].key, b = table.data[last].key;
    if (first == last) {
      changes->push_back({a, isBefore(a) ? flags.singleBefore : flags.singleFrom, 0, -1});
    } else {
      changes->push_back({a, isBefore(a) ? flags.firstBefore : flags.firstFrom, 0, -1});
      changes->push_back({b, isBefore(b) ? flags.lastBefore : flags.lastFrom, 0, -1});
    }
    first = last + 1;
  }
}

// Today is the reference of the bleeding runs, so a run end on today was
// marked as predicted. Whether today has a record decides which it is.
void SettleTodaysBleeding(UserData& store, DateKey today) {
  using namespace DayFlags;
  const std::int32_t i = store.DayStates.Find(today);
  if (i < 0 || !(store.DayStates.data[i].flags & Bleeding)) return;
  std::uint32_t& flags = store.DayStates.data[i].flags;
  constexpr std::array<std::uint32_t, 3> actual = {BleedingDay, BleedingFirstDay, BleedingEnd};
  constexpr std::array<std::uint32_t, 3> predicted = {BleedingPossible, BleedingPossibleFirstDay,
                                                      BleedingPossibleLastDay};
  const bool recorded = store.TodayHasBleeding == 1;
  const std::array<std::uint32_t, 3>& from = recorded ? predicted : actual;
  const std::array<std::uint32_t, 3>& to = recorded ? actual : predicted;
  for (size_t k = 0; k < from.size(); ++k) {
    if (flags & from[k]) flags |= to[k];
  }
  flags &= ~(from[0] | from[1] | from[2]);
}

// Warnings for today, judged by how long ago the last period started.
void WarnToday(UserData& store, const SYSTEMTIME& today, const CycleList& cycles) {
  if (cycles.count == 0) return;
  std::int32_t longest = 0;
  for (std::int32_t i = 0; i < cycles.count; ++i) {
    if (cycles.data[i].cycleLength > longest) longest = cycles.data[i].cycleLength;
  }
  const std::int32_t elapsed = DayDiff(today, store.LastPeriodStart);
  if (elapsed > 2 * LONGEST_CYCLE) return;  // too long ago to say anything
  if (elapsed > LONGEST_CYCLE) {
    SetDayFlags(store, ToDateKey(today), DayFlags::MayBePregnant | DayFlags::SeeDoctor);
  } else if (elapsed > longest) {
    SetDayFlags(store, ToDateKey(today), DayFlags::PregnancyHighlyProbable);
  }
}

}  // namespace

void SetDayFlags(UserData& store, DateKey day, std::uint32_t set, std::uint32_t clear,
                 std::initializer_list<std::int32_t> values) {
  const std::int32_t index = values.size() > 0 ? AppendValues(store, values) : -1;
  ApplyDayFlags(store, {FlagChange{day, set, clear, index}});
}

void BuildDayFlags(UserData& store, const SYSTEMTIME& today, const CycleList& cycles) {
  using namespace DayFlags;
  const DateKey todayKey = ToDateKey(today);
  const DateKey lastStart = ToDateKey(store.LastPeriodStart);
  std::vector<FlagChange> changes;
  changes.reserve(static_cast<size_t>(store.BleedingByDay.count + store.PregnancyByDay.count));
  auto markRuns = [&](RecordTable<float>& table, DateKey reference, std::int32_t gap, const RunFlags& flags) {
    changes.clear();
    MarkRuns(table, reference, gap, flags, &changes);
    ApplyDayFlags(store, changes);
  };
  markRuns(store.BleedingByDay, todayKey, 2,
           {BleedingDay, BleedingFirstDay, BleedingEnd, BleedingPossible, BleedingPossibleFirstDay,
            BleedingPossibleLastDay});
  markRuns(store.OvulationByDay, lastStart, 1,
           {OvulationDay, OvulationFirstDay, OvulationEnd, OvulationPossible, OvulationPossibleFirstDay,
            OvulationPossibleLastDay});
  markRuns(store.PregnancyByDay, lastStart, 1,
           {PregnancyPossible, PregnancyPossibleFirstDay, PregnancyPossibleLastDay, PregnancyPossible,
            PregnancyPossibleFirstDay, PregnancyPossibleLastDay});
  SettleTodaysBleeding(store, todayKey);
  WarnToday(store, today, cycles);

  // The cycle marks replace the bleeding run marks of their days.
  changes.clear();
  for (std::int32_t i = 0; i < cycles.count; ++i) {
    const CycleRecord& c = cycles.data[i];
    const std::int32_t index = AppendValues(store, {c.periodLength, c.cycleLength});
    changes.push_back({c.start, CycleStart | CycleLengths, Bleeding, index});
    const DateKey end = DayNumberKey(DayNumber(c.start) + c.periodLength - 1);
    changes.push_back({end, PeriodEnd, Bleeding, -1});
  }
  ApplyDayFlags(store, changes);
}
