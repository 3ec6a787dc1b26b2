// SPDX-License-Identifier: GPL-3.0-or-later
// UserData: the store the program works with, the user's saved diary
// (UserStore) together with the prediction computed from it.
//
// The results are rebuilt by ComputePrediction from the Bleeding table and
// stay until a change of any table clears PredictionValid; every getter reads
// what the last computation left. The store owns them as it owns the tables.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "foundation/date.h"
#include "foundation/record_table.h"
#include "storage/user_store.h"

class PredictionWarningSink;  // prediction/prediction_warning_sink.h

// The flags of one day of the prediction and the index of its first value in
// DayValues (0 when it has none).
struct DayState {
  DateKey key;
  std::uint32_t flags;
  std::int32_t index;
};

// One recognised period and the cycle it starts.
struct CycleRecord {
  std::int32_t periodLength;  // first to last bleeding day, both included
  std::int32_t cycleLength;   // to the next period's first day
  DateKey start;              // first bleeding day
};
static_assert(sizeof(CycleRecord) == 12);

// What became of a recognised period.
enum class PeriodFate : std::int32_t {
  Counted,       // kept, and its cycle is valid: it feeds the statistics
  InvalidCycle,  // kept, but its cycle is too short, too long or still running
  Discarded,     // a bleeding too short or too long; absorbed into the cycle before it
};

// A period as the last computation recognised it. For a kept period, cycle is
// what the filters left (a discarded period's days added to its cycle).
struct RecognisedPeriod {
  CycleRecord cycle;
  PeriodFate fate;
};

class UserData : public UserStore {
 public:
  // Recomputes every prediction result below from the Bleeding table, as on
  // today (the device's local date when not given), unless PredictionValid
  // is set: then it does nothing at all. With notify 1 a status text, when
  // there is one, goes to the warning sink. Always 1.
  int ComputePrediction(int notify);
  int ComputePrediction(int notify, const SYSTEMTIME& today);
  // Not owned; null drops the warnings.
  void SetPredictionWarningSink(PredictionWarningSink* sink) { WarningSink = sink; }

  // The results for a day, 0 when the day has none.
  float GetIntensity(const SYSTEMTIME& day);
  float GetBleedingChance(const SYSTEMTIME& day);
  float GetOvulationChance(const SYSTEMTIME& day);
  float GetPregnancyChance(const SYSTEMTIME& day);
  // 0 for a day of a discarded period, else 1.
  int IsBleedingCounted(const SYSTEMTIME& day);
  // The texts of the day's flags selected by mask (bit i: day text i),
  // with their values filled in, into buffer of length units; a text that
  // does not fit is cut. 0 and the buffer untouched when the day has no
  // flags; 0 and an empty text when none of them is selected.
  int GetDayText(const SYSTEMTIME& day, LPWSTR buffer, int length, std::uint32_t mask);

  // Results of the last computation, open to the prediction code that fills
  // them and to readers that walk them by index.
  std::uint32_t LastWarningTick = 0xFFC91180;  // tick of the last prediction warning; -1 hour at start
  SYSTEMTIME LastPeriodStart{};
  std::int32_t TodayHasBleeding = 0;
  RecordTable<float> IntensityByDay;
  RecordTable<float> BleedingByDay;
  RecordTable<float> OvulationByDay;
  RecordTable<float> PregnancyByDay;
  RecordTable<DayState> DayStates;
  GrowArray<std::int32_t> DayValues{10};
  RecordTable<std::int32_t> DiscardedDays;
  // What the last computation found, for reports: valid cycles, periods
  // discarded, cycles found invalid.
  std::int32_t ValidCycleCount = 0;
  std::int32_t DiscardedPeriodCount = 0;
  std::int32_t InvalidCycleCount = 0;
  // Every period recognised up to today, in date order, with its fate: what
  // reports list and count, so that they say what the prediction used.
  GrowArray<RecognisedPeriod> RecognisedPeriods{10};
  PredictionWarningSink* WarningSink = nullptr;
};
