// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving a 40-year diary with a password: about 14,600
// temperatures, 2,400 bleeding days, 500 note marks and 200 note texts, in
// the handheld format (argument 0) and the modern one (1); and the modern
// key's derivation, which the login makes once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/files.h"
#include "core/test_device_root.h"
#include "prediction/user_data.h"
#include "samples/sample_diary.h"

namespace {

constexpr LPCWSTR PASSWORD = u"Luna2006";
constexpr LPCWSTR USERS[2] = {u"Bench", u"BenchModern"};
constexpr BYTE SALT[MODERN_SALT_SIZE] = {4, 2};

// The key of a format, the modern one derived as the login derives it.
const DiaryKey& Key(std::int64_t format) {
  static const DiaryKey handheld = DiaryKey::Handheld(PASSWORD);
  static const DiaryKey modern = [] {
    DiaryKey key;
    DiaryKey::DeriveModern(PASSWORD, SALT, DEFAULT_KDF_LIMITS, &key);
    return key;
  }();
  return format == 0 ? handheld : modern;
}

// The device root with the diary in it in both formats, made once for all
// benchmarks.
platform::TestDeviceRoot& Diary() {
  static auto* root = [] {
    auto* r = new platform::TestDeviceRoot("2026-01-01T12:00");
    platform::SetDurableWrites(false);
    for (std::int64_t format : {0, 1}) {
      UserData store;
      samples::FillLongDiary(store);
      store.Save(USERS[format], Key(format));
    }
    platform::SetDurableWrites(true);
    return r;
  }();
  return *root;
}

// The derivation alone; the memory it takes is DEFAULT_KDF_LIMITS's
// (reported as memory_kib).
void BM_DeriveModernKey(benchmark::State& state) {
  for (auto _ : state) {
    DiaryKey key;
    if (!DiaryKey::DeriveModern(PASSWORD, SALT, DEFAULT_KDF_LIMITS, &key)) state.SkipWithError("no memory");
  }
  state.counters["passes"] = DEFAULT_KDF_LIMITS.opsLimit;
  state.counters["memory_kib"] = DEFAULT_KDF_LIMITS.memLimitKib;
}
BENCHMARK(BM_DeriveModernKey)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenDiary(benchmark::State& state) {
  Diary();
  const std::int64_t format = state.range(0);
  for (auto _ : state) {
    UserData store;
    if (!store.Open(USERS[format], Key(format))) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(store.TemperatureTable.count);
  }
  UserData store;
  store.Open(USERS[format], Key(format));
  state.counters["temperature"] = store.TemperatureTable.count;
  state.counters["bleeding"] = store.BleedingTable.count;
  state.counters["marks"] = store.NotesTable.count;
  state.counters["pages"] = store.NotePages.count;
}
BENCHMARK(BM_OpenDiary)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void SaveDiary(benchmark::State& state, bool durable) {
  Diary();
  const std::int64_t format = state.range(0);
  UserData store;
  store.Open(USERS[format], Key(format));
  platform::SetDurableWrites(durable);
  for (auto _ : state) {
    store.MarkAllModified();  // every file rewritten, as after a password change
    if (!store.Save(USERS[format], Key(format))) state.SkipWithError("save failed");
  }
  platform::SetDurableWrites(true);
}

void BM_SaveDiary_FlushedToDisk(benchmark::State& state) { SaveDiary(state, true); }
BENCHMARK(BM_SaveDiary_FlushedToDisk)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_SaveDiary_NoFlush(benchmark::State& state) { SaveDiary(state, false); }
BENCHMARK(BM_SaveDiary_NoFlush)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

}  // namespace
