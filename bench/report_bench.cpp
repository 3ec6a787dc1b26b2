// SPDX-License-Identifier: GPL-3.0-or-later
// The report for a doctor of the 40-year diary, every cycle charted, and of
// its last twelve months: gathering from the prediction, drawing every page
// and writing the PDF (not flushed to disk, which the storage benchmarks
// measure).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/test_device_root.h"
#include "foundation/date.h"
#include "prediction/user_data.h"
#include "report/report.h"
#include "samples/sample_diary.h"

namespace {

// The long diary, in memory: its last day is today.
UserData& LongDiary() {
  static UserData* store = [] {
    static platform::TestDeviceRoot root("2026-01-01T12:00");
    auto* s = new UserData;
    samples::FillLongDiary(*s);
    return s;
  }();
  return *store;
}

void Report(benchmark::State& state, bool wholeDiary) {
  UserData& store = LongDiary();
  const SYSTEMTIME today = AddDays(samples::LONG_DIARY_FIRST_DAY, samples::LONG_DIARY_DAYS - 1);
  report::ReportOptions options;
  options.user = u"Bench";
  options.today = options.to = FromDateKey(ToDateKey(today));
  options.from = wholeDiary ? FromDateKey(ToDateKey(samples::LONG_DIARY_FIRST_DAY)) : report::DefaultFrom(options.to);
  const std::string path = (std::filesystem::temp_directory_path() / "lunetta-report-bench.pdf").string();
  platform::SetDurableWrites(false);
  for (auto _ : state) {
    if (!report::WriteReport(store, options, path)) state.SkipWithError("the report was not written");
  }
  platform::SetDurableWrites(true);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["periods"] = store.RecognisedPeriods.count;
  std::filesystem::remove(path);
}

void BM_Report_FortyYears(benchmark::State& state) { Report(state, true); }
void BM_Report_TwelveMonths(benchmark::State& state) { Report(state, false); }
BENCHMARK(BM_Report_FortyYears)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Report_TwelveMonths)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
