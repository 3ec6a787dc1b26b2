// SPDX-License-Identifier: GPL-3.0-or-later
// ComputePrediction: the cycle statistics, the renewal model, the past
// overlays and the day flags in one run, and the status text that explains
// what the data did not allow.
#include <array>
#include <memory>
#include <new>

#include "core/clock.h"
#include "foundation/date.h"
#include "prediction/cycle_statistics.h"
#include "prediction/day_flags.h"
#include "prediction/prediction_warning_sink.h"
#include "prediction/renewal_model.h"
#include "prediction/user_data.h"
#include "resources/strings/string_table.h"
#include "resources/strings/text_buffer.h"

namespace {

// Units reserved for the status text that one computation builds.
constexpr std::int32_t STATUS_TEXT_SIZE = 1024;

// Copies the status into a heap text of Length() + 1 units and hands its ownership to the sink.
// When the allocation fails or no sink is set, the warning is dropped without notice.
void PostWarning(UserData& store, const TextBuffer& status) {
  const std::int32_t size = status.Length() + 1;
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[static_cast<size_t>(size)]);
  if (!text) return;
  status.CopyTo(text.get(), size);
  if (store.WarningSink) store.WarningSink->PostPredictionWarning(std::move(text));
}

// Reads 0 for any day without a record, so a chance that stayed below STORAGE_THRESHOLD reads as
// 0.
float ValueOn(RecordTable<float>& table, const SYSTEMTIME& day) {
  const std::int32_t i = table.Find(ToDateKey(day));
  return i < 0 ? 0.0f : table.data[i].value;
}

// The model's chances for the year from the last period start, stored where
// they reach the threshold. False when today already lies past every cycle
// length with a chance.
bool StorePredictedDays(UserData& store, const CycleList& cycles, std::int32_t elapsed) {
  // Each curve is indexed by days after the last period start. The start chance, given elapsed,
  // feeds both bleeding and ovulation, and ovulation feeds conception.
  const CycleLengthShares shares = ComputeCycleLengthShares(cycles);
  const PeriodDayProfile profile = ComputePeriodDayProfile(store, cycles);
  DayCurve start, intensity, bleeding, ovulation, conception;
  // Leaves every table unfilled when the start chance cannot be computed.
  if (!ComputeStartChance(shares, elapsed, &start)) return false;
  ComputeBleeding(profile, start, elapsed, &intensity, &bleeding);
  ComputeOvulation(ComputeOvulationOffsets(shares), start, &ovulation);
  ComputeConception(ovulation, &conception);
  const std::int32_t first = DayNumber(ToDateKey(store.LastPeriodStart));
  for (std::int32_t n = 0; n < HORIZON_DAYS; ++n) {
    const DateKey day = DayNumberKey(first + n);
    if (intensity[n] >= STORAGE_THRESHOLD) store.IntensityByDay.Set(day, intensity[n]);
    if (bleeding[n] >= STORAGE_THRESHOLD) store.BleedingByDay.Set(day, bleeding[n]);
    if (ovulation[n] >= STORAGE_THRESHOLD) store.OvulationByDay.Set(day, ovulation[n]);
    if (conception[n] >= STORAGE_THRESHOLD) store.PregnancyByDay.Set(day, conception[n]);
  }
  return true;
}

// What is known replaces what was predicted: recorded bleeding up to today,
// and the ovulation and fertile days of every valid cycle.
void OverlayPast(UserData& store, const SYSTEMTIME& today, const CycleList& cycles) {
  RecordTable<std::int32_t>& records = store.BleedingTable;
  if (records.sortPending) records.Sort();
  const auto todayKey = static_cast<std::int32_t>(ToDateKey(today));
  std::int32_t recorded = 0;
  while (recorded < records.count && static_cast<std::int32_t>(records.data[recorded].key) <= todayKey) ++recorded;
  for (std::int32_t i = 0; i < recorded; ++i) {
    store.IntensityByDay.Set(records.data[i].key, static_cast<float>(records.data[i].value));
  }
  for (std::int32_t i = 0; i < recorded; ++i) {
    // A recorded value of 0 becomes a bleeding chance of 0, and any other value becomes 1.
    store.BleedingByDay.Set(records.data[i].key, records.data[i].value == 0 ? 0.0f : 1.0f);
  }
  for (std::int32_t i = 0; i < cycles.count; ++i) {
    const std::int32_t start = DayNumber(cycles.data[i].start);
    const std::int32_t length = cycles.data[i].cycleLength;
    // A 28-day cycle from day s puts ovulation on s + 14 with weight 1. A 27-day cycle splits it
    // over s + 13 and s + 14 at 0.5 each.
    if (length % 2 == 0) {
      store.OvulationByDay.Set(DayNumberKey(start + length / 2), 1.0f);
    } else {
      store.OvulationByDay.Set(DayNumberKey(start + (length - 1) / 2), 0.5f);
      store.OvulationByDay.Set(DayNumberKey(start + (length + 1) / 2), 0.5f);
    }
  }
  for (std::int32_t i = 0; i < cycles.count; ++i) {
    const std::int32_t start = DayNumber(cycles.data[i].start);
    const std::array<float, 33>& fertile = PastFertileWeights(cycles.data[i].cycleLength);
    // Only days 3 to 32 after the start with a positive weight are written, and they replace any
    // predicted chance on those days.
    for (std::int32_t day = 3; day <= 32; ++day) {
      if (fertile[day] > 0.0f) store.PregnancyByDay.Set(DayNumberKey(start + day), fertile[day]);
    }
  }
}

}  // namespace

// Uses the local clock as today.
int UserData::ComputePrediction(int notify) {
  SYSTEMTIME today{};
  GetLocalTime(&today);
  return ComputePrediction(notify, today);
}

int UserData::ComputePrediction(int notify, const SYSTEMTIME& today) {
  // Returns at once while PredictionValid is set, so that flag must be cleared before the tables
  // are rebuilt.
  if (PredictionValid) return 1;
  // Every derived table and count is emptied so that nothing from the previous run survives a
  // branch that fills less.
  IntensityByDay.Clear();
  BleedingByDay.Clear();
  OvulationByDay.Clear();
  PregnancyByDay.Clear();
  DayStates.Clear();
  DayValues.Free();
  DiscardedDays.Clear();
  RecognisedPeriods.Free();
  ValidCycleCount = DiscardedPeriodCount = InvalidCycleCount = 0;
  TextBuffer status(STATUS_TEXT_SIZE);

  // An empty diary posts IDS_NO_DATA only when notify is 1 and leaves all tables, flags and counts
  // empty.
  if (BleedingTable.count == 0) {
    if (notify == 1) {
      status.AppendResource(IDS_NO_DATA);
      PostWarning(*this, status);
    }
    PredictionValid = 1;
    return 1;
  }
  // SettleTodaysBleeding uses this to decide whether run ends on today count as recorded or
  // predicted.
  TodayHasBleeding = BleedingTable.Find(ToDateKey(today)) >= 0 ? 1 : 0;

  CycleList cycles(10);
  CycleCounts counts;
  const bool found = BuildCycles(*this, today, cycles, &counts);
  ValidCycleCount = cycles.count;
  DiscardedPeriodCount = counts.discarded;
  InvalidCycleCount = counts.invalid;
  // Even without cycles, the past overlays and day flags below are still built.
  if (!found) {
    status.AppendResource(IDS_INSUFFICIENT_DATA);
    if (counts.discarded > 0) status.AppendResource(IDS_DISCARDED_AND_INVALID, counts.discarded, counts.invalid);
    status.AppendResource(IDS_PREDICTION_NOT_AVAILABLE);
  } else {
    if (cycles.count <= 3) status.AppendResource(IDS_TOO_FEW_CYCLES);
    if (counts.discarded > 0) status.AppendResource(IDS_DISCARDED_AND_INVALID, counts.discarded, counts.invalid);
    const std::int32_t elapsed = DayDiff(today, LastPeriodStart);
    // More than LONGEST_CYCLE days since the last start stores no predicted days. The overlays and
    // flags are still built.
    if (elapsed > LONGEST_CYCLE) {
      status.AppendResource(IDS_TOO_FAR_FROM_PERIOD);
      status.AppendResource(IDS_PREDICTION_NOT_MEANINGFUL);
    } else if (!StorePredictedDays(*this, cycles, elapsed)) {
      status.AppendResource(IDS_AFTER_EXPECTED_LENGTH);
      status.AppendResource(IDS_PREDICTION_NOT_AVAILABLE);
    }
  }
  // Runs after the prediction so that recorded days overwrite predicted ones. BuildDayFlags
  // expects the tables complete with these overlays.
  OverlayPast(*this, today, cycles);
  BuildDayFlags(*this, today, cycles);
  // The status is posted only on request and only when some text was added. PredictionValid is set
  // on every path.
  if (notify == 1 && !status.IsEmpty()) PostWarning(*this, status);
  PredictionValid = 1;
  return 1;
}

// These getters do not compute. They read what the last ComputePrediction stored.
float UserData::GetIntensity(const SYSTEMTIME& day) { return ValueOn(IntensityByDay, day); }
float UserData::GetBleedingChance(const SYSTEMTIME& day) { return ValueOn(BleedingByDay, day); }
float UserData::GetOvulationChance(const SYSTEMTIME& day) { return ValueOn(OvulationByDay, day); }
float UserData::GetPregnancyChance(const SYSTEMTIME& day) { return ValueOn(PregnancyByDay, day); }
