// A 40-year diary out to CSV and back in: about 14,600 temperatures, 2,400
// bleeding days, 500 note marks and 200 note texts, as storage_bench has it.
// Import is reading and checking the file, then setting every day into an
// empty store through its setters; the files are not written (storage_bench
// measures saving).
#include <benchmark/benchmark.h>

#include <string>

#include "core/test_device_root.h"
#include "samples/sample_diary.h"
#include "storage/user_store.h"
#include "tool/csv.h"

namespace {

const SYSTEMTIME kToday = FromDateKey(2026 << 16 | 1 << 8 | 1);

// The diary, made once for all benchmarks, and its CSV.
struct Diary {
  platform::TestDeviceRoot root{"2026-01-01T12:00"};  // the clock
  UserStore store;
  std::string csv;

  Diary() {
    samples::FillLongDiary(store);
    csv = tool::ExportCsv(store, 0, 0x7FFFFFFF);
  }
};

Diary& TheDiary() {
  static Diary diary;
  return diary;
}

void BM_ExportDiary(benchmark::State& state) {
  Diary& diary = TheDiary();
  for (auto _ : state) {
    const std::string csv = tool::ExportCsv(diary.store, 0, 0x7FFFFFFF);
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["bytes"] = static_cast<double>(diary.csv.size());
}
BENCHMARK(BM_ExportDiary)->Unit(benchmark::kMillisecond);

void BM_ImportDiary(benchmark::State& state) {
  Diary& diary = TheDiary();
  size_t days = 0;
  for (auto _ : state) {
    tool::CsvImport import;
    std::string error;
    UserStore store;
    if (!tool::ReadCsv(diary.csv, kToday, &import, &error) || !tool::ApplyCsv(import, store)) {
      state.SkipWithError(error.c_str());
      break;
    }
    days = import.dayCount;
    benchmark::DoNotOptimize(store.TemperatureTable.count);
  }
  state.counters["days"] = static_cast<double>(days);
}
BENCHMARK(BM_ImportDiary)->Unit(benchmark::kMillisecond);

}  // namespace
