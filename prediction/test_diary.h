// SPDX-License-Identifier: GPL-3.0-or-later
// A small diary for the prediction's tests: bleeding days placed relative to
// a fixed today, and a warning sink that keeps what the store posts.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date.h"
#include "prediction/prediction_warning_sink.h"
#include "prediction/user_data.h"

namespace testing_diary {

struct KeptWarnings : PredictionWarningSink {
  void PostPredictionWarning(std::unique_ptr<WCHAR[]> text) override { texts.emplace_back(text.get()); }
  std::vector<std::u16string> texts;
};

class TestDiary {
 public:
  TestDiary() { store.SetPredictionWarningSink(&warnings); }

  // The day offset days after today (negative: before).
  SYSTEMTIME Day(std::int32_t offset) const { return AddDays(today, offset); }
  DateKey Key(std::int32_t offset) const { return ToDateKey(Day(offset)); }

  // Records a period whose first day is offset days after today, one
  // intensity per day.
  void Period(std::int32_t offset, std::initializer_list<std::int32_t> intensities) {
    for (std::int32_t v : intensities) store.BleedingTable.Set(Key(offset++), v);
  }
  // Periods of the given intensities, each starting cycle days after the
  // one before, the last one starting at lastOffset.
  void Periods(std::int32_t count, std::int32_t cycle, std::int32_t lastOffset,
               std::initializer_list<std::int32_t> intensities) {
    for (std::int32_t k = count - 1; k >= 0; --k) Period(lastOffset - k * cycle, intensities);
  }

  void Compute(int notify = 1) {
    store.PredictionValid = 0;
    store.ComputePrediction(notify, today);
  }

  // The status text posted by the last computation, "" when none.
  std::u16string Status() const { return warnings.texts.empty() ? u"" : warnings.texts.back(); }

  std::uint32_t Flags(std::int32_t offset) {
    const std::int32_t i = store.DayStates.Find(Key(offset));
    return i < 0 ? 0 : store.DayStates.data[i].flags;
  }

  SYSTEMTIME today{2024, 3, 1, 11, 0, 0, 0, 0};  // a Monday
  KeptWarnings warnings;
  UserData store;
};

}  // namespace testing_diary
