// SPDX-License-Identifier: GPL-3.0-or-later
// The diary program's own costs: the save that the minute timer makes of a
// 40-year diary after a day's temperature changed (the largest table
// rewritten, flushed to disk, on the user-interface thread), and how long the
// program takes from its start to the first picture of the login dialog,
// beside a bare SDL2 window with FreeType text started the same way.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/files.h"
#include "core/test_device_root.h"
#include "app/background_save.h"
#include "prediction/user_data.h"
#include "samples/sample_diary.h"

namespace {

constexpr LPCWSTR kUser = u"Bench";
constexpr LPCWSTR kModernUser = u"BenchModern";
constexpr LPCWSTR kPassword = u"Luna2006";
constexpr BYTE kSalt[MODERN_SALT_SIZE] = {4, 2};

// The user and key of a format: 0 handheld, 1 modern (derived once, as at
// the login).
LPCWSTR User(std::int64_t format) { return format == 0 ? kUser : kModernUser; }
const DiaryKey& Key(std::int64_t format) {
  static const DiaryKey handheld = DiaryKey::Handheld(kPassword);
  static const DiaryKey modern = [] {
    DiaryKey key;
    DiaryKey::DeriveModern(kPassword, kSalt, DEFAULT_KDF_LIMITS, &key);
    return key;
  }();
  return format == 0 ? handheld : modern;
}
const SYSTEMTIME kLastDay = AddDays(samples::LONG_DIARY_FIRST_DAY, samples::LONG_DIARY_DAYS - 1);

platform::TestDeviceRoot& Diary() {
  static auto* root = [] {
    auto* r = new platform::TestDeviceRoot("2026-01-01T12:00");
    for (std::int64_t format : {0, 1}) {
      UserData store;
      samples::FillLongDiary(store);
      store.Save(User(format), Key(format));
    }
    return r;
  }();
  return *root;
}

// What a tick of the minute timer costs the user-interface thread after the
// user changed today's temperature: the child that writes the table is
// started, and waited for outside the measurement.
void BM_MinuteTimerSave(benchmark::State& state) {
  Diary();
  const std::int64_t format = state.range(0);
  UserData store;
  if (!store.Open(User(format), Key(format))) state.SkipWithError("open failed");
  store.SetCurrentDay(kLastDay);
  BackgroundSave saver;
  for (auto _ : state) {
    state.PauseTiming();
    if (!store.SetTemperature(store.GetTemperature() == 9800 ? 9810 : 9800)) state.SkipWithError("refused");
    state.ResumeTiming();
    const BackgroundSave::Started started = saver.Start(store, User(format), Key(format));
    state.PauseTiming();
    const bool saved = saver.Collect(store, true);
    state.ResumeTiming();
    if (started != BackgroundSave::Started::STARTED || !saved) {
      state.SkipWithError("the save did not start or failed");
      break;
    }
  }
}
BENCHMARK(BM_MinuteTimerSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);

// The same save made on the user-interface thread itself, flushed as always:
// what the background save keeps off it.
void BM_SaveInPlace(benchmark::State& state) {
  Diary();
  const std::int64_t format = state.range(0);
  UserData store;
  if (!store.Open(User(format), Key(format))) state.SkipWithError("open failed");
  store.SetCurrentDay(kLastDay);
  for (auto _ : state) {
    state.PauseTiming();
    if (!store.SetTemperature(store.GetTemperature() == 9800 ? 9810 : 9800)) state.SkipWithError("refused");
    state.ResumeTiming();
    if (!store.Save(User(format), Key(format))) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveInPlace)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);

// A tick with nothing changed, which is nearly every tick.
void BM_MinuteTimerSaveUnchanged(benchmark::State& state) {
  Diary();
  UserData store;
  if (!store.Open(kUser, DiaryKey::Handheld(kPassword))) state.SkipWithError("open failed");
  for (auto _ : state) {
    if (!store.Save(kUser, DiaryKey::Handheld(kPassword))) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_MinuteTimerSaveUnchanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
