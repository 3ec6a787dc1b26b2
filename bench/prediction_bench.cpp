// SPDX-License-Identifier: GPL-3.0-or-later
// ComputePrediction on diaries of 10, 20, 40 and 80 years, about 120 periods
// a decade, with the irregularities real diaries have: cycles of 24 to 34 days,
// periods of 3 to 6 days with a missing day now and then, a spotting or an
// over-long bleeding that is discarded, and a few longer gaps.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "foundation/date.h"
#include "prediction/user_data.h"

namespace {

// A diary of years ending ten days after the start of its last period.
struct Diary {
  explicit Diary(std::int32_t years) {
    std::uint32_t seed = 20060310u + static_cast<std::uint32_t>(years);
    auto next = [&](std::uint32_t range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<std::int32_t>((seed >> 8) % range);
    };
    SYSTEMTIME start = FromDateKey(ToDateKey(SYSTEMTIME{static_cast<WORD>(2026 - years), 1, 0, 1, 0, 0, 0, 0}));
    const std::int32_t periods = years * 12;
    for (std::int32_t p = 0; p < periods; ++p) {
      const std::int32_t kind = next(40);
      std::int32_t length = 3 + next(4);
      if (kind == 0) length = 1;  // spotting
      if (kind == 1) length = 9;  // over-long bleeding
      for (std::int32_t d = 0; d < length; ++d) {
        if (d == 2 && kind == 2) continue;  // a bridged missing day
        store.BleedingTable.Set(ToDateKey(AddDays(start, d)), d == 0 ? 2 : 1 + next(3));
      }
      lastStart = start;
      const std::int32_t cycle = kind == 3 ? 45 + next(20) : 24 + next(11);
      start = AddDays(start, cycle);
    }
    today = AddDays(lastStart, 10);
  }
  UserData store;
  SYSTEMTIME lastStart{};
  SYSTEMTIME today{};
};

void BM_ComputePrediction(benchmark::State& state) {
  Diary diary(static_cast<std::int32_t>(state.range(0)));
  UserData& store = diary.store;
  for (auto _ : state) {
    store.PredictionValid = 0;  // as after any change of the diary
    store.ComputePrediction(0, diary.today);
    benchmark::DoNotOptimize(store.DayStates.count);
  }
  state.SetComplexityN(store.BleedingTable.count);
  state.counters["bleeding_days"] = store.BleedingTable.count;
  state.counters["valid_cycles"] = store.ValidCycleCount;
  state.counters["day_states"] = store.DayStates.count;
  state.counters["intensity_days"] = store.IntensityByDay.count;
}
BENCHMARK(BM_ComputePrediction)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
