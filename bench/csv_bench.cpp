// SPDX-License-Identifier: GPL-3.0-or-later
// A 40-year diary out to CSV and back in: about 14,600 temperatures, 2,400
// bleeding days, 500 note marks and 200 note texts, as storage_bench has it.
// Import is reading and checking the file, then setting every day into an
// empty store through its setters; the files are not written (storage_bench
// measures saving). BM_ImportIntoTheFiles is a whole import as the tool makes
// it, but for the key's derivation (a third of a second on purpose, paid once
// per command): the user's lock, her files read, the CSV applied, all four
// files written anew and flushed.
#include <benchmark/benchmark.h>

#include <string>

#include "core/test_device_root.h"
#include "samples/sample_diary.h"
#include "storage/user_lock.h"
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
    store.MarkAllModified();
    store.Save(u"Ann", Key());
  }

  static DiaryKey Key() {
    BYTE key[MODERN_KEY_SIZE] = {7}, salt[MODERN_SALT_SIZE] = {9};
    return DiaryKey::ModernFromBytes(key, salt, MIN_KDF_LIMITS);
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

void BM_ImportIntoTheFiles(benchmark::State& state) {
  Diary& diary = TheDiary();
  const DiaryKey key = Diary::Key();
  for (auto _ : state) {
    UserFilesLock lock;
    UserStore store;
    tool::CsvImport import;
    std::string error;
    if (!lock.Lock(u"Ann") || !store.Open(u"Ann", key) || !tool::ReadCsv(diary.csv, kToday, &import, &error) ||
        !tool::ApplyCsv(import, store)) {
      state.SkipWithError("import failed");
      break;
    }
    store.MarkAllModified();  // the worst case: every table changed
    if (!store.Save(u"Ann", key)) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(BM_ImportIntoTheFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
