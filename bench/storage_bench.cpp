// Opening and saving a 40-year diary with a password: about 14,600
// temperatures, 2,400 bleeding days, 500 note marks and 200 note texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/files.h"
#include "core/test_device_root.h"
#include "prediction/user_data.h"
#include "samples/sample_diary.h"

namespace {

constexpr LPCWSTR USER = u"Bench";
constexpr LPCWSTR PASSWORD = u"Luna2006";

// The device root with the diary in it, made once for all benchmarks.
platform::TestDeviceRoot& Diary() {
  static auto* root = [] {
    auto* r = new platform::TestDeviceRoot("2026-01-01T12:00");
    UserData store;
    samples::FillLongDiary(store);
    platform::SetDurableWrites(false);
    store.Save(USER, DiaryKey::Handheld(PASSWORD));
    platform::SetDurableWrites(true);
    return r;
  }();
  return *root;
}

void BM_OpenDiary(benchmark::State& state) {
  Diary();
  for (auto _ : state) {
    UserData store;
    if (!store.Open(USER, DiaryKey::Handheld(PASSWORD))) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(store.TemperatureTable.count);
  }
  UserData store;
  store.Open(USER, DiaryKey::Handheld(PASSWORD));
  state.counters["temperature"] = store.TemperatureTable.count;
  state.counters["bleeding"] = store.BleedingTable.count;
  state.counters["marks"] = store.NotesTable.count;
  state.counters["pages"] = store.NotePages.count;
}
BENCHMARK(BM_OpenDiary)->Unit(benchmark::kMicrosecond);

void SaveDiary(benchmark::State& state, bool durable) {
  Diary();
  UserData store;
  store.Open(USER, DiaryKey::Handheld(PASSWORD));
  platform::SetDurableWrites(durable);
  for (auto _ : state) {
    store.MarkAllModified();  // every file rewritten, as after a password change
    if (!store.Save(USER, DiaryKey::Handheld(PASSWORD))) state.SkipWithError("save failed");
  }
  platform::SetDurableWrites(true);
}

void BM_SaveDiary_FlushedToDisk(benchmark::State& state) { SaveDiary(state, true); }
BENCHMARK(BM_SaveDiary_FlushedToDisk)->Unit(benchmark::kMicrosecond);

void BM_SaveDiary_NoFlush(benchmark::State& state) { SaveDiary(state, false); }
BENCHMARK(BM_SaveDiary_NoFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
