// SPDX-License-Identifier: GPL-3.0-or-later
// Sample diaries. For the pictures, demonstrations and benchmarks of the views:
// a few months of periods every 28 or 29 days, a basal temperature curve that
// rises after ovulation, and some notes with marks and texts, all up to today.
// For the benchmarks of saving, loading and export: forty years of every day.
#pragma once

#include <cstdint>

#include "foundation/date.h"
#include "prediction/user_data.h"

namespace samples {

// Fills the store's tables directly (no listener is asked) with `months`
// months of diary ending at today, then computes the prediction for today.
inline void FillSampleDiary(UserData& store, const SYSTEMTIME& today, int months = 4) {
  const int days = months * 30;
  const SYSTEMTIME first = AddDays(today, -days);
  // The periods: 5 days, heavy first, every 28 or 29 days; the last started 20 days ago.
  constexpr std::int32_t INTENSITIES[] = {2, 3, 3, 2, 1};
  int start = days - 20;
  for (int cycle = 0; start >= 0; ++cycle) {
    for (int d = 0; d < 5; ++d) {
      const int at = start + d;
      if (at <= days) store.BleedingTable.Set(ToDateKey(AddDays(first, at)), INTENSITIES[d]);
    }
    start -= cycle % 2 == 0 ? 28 : 29;
  }
  // Temperatures: low before ovulation (about day 14 of the cycle), high after;
  // a small wobble from a fixed sequence, and now and then a morning missed.
  std::uint32_t wobble = 12345;
  for (int at = 0; at <= days; ++at) {
    wobble = wobble * 1103515245u + 12345u;
    if ((wobble >> 16) % 9 == 0) continue;
    const int dayOfCycle = ((at - (days - 20)) % 28 + 28) % 28;  // 0: a period's first day
    const std::int32_t base = dayOfCycle >= 14 ? 9830 : 9760;
    const std::int32_t value = base + static_cast<std::int32_t>((wobble >> 20) % 5) * 10 - 20;
    store.TemperatureTable.Set(ToDateKey(AddDays(first, at)), value);
  }
  // Notes: marks around the periods, and a few texts.
  store.NotesTable.Set(ToDateKey(AddDays(today, -21)), NOTE_PMS);
  store.NotesTable.Set(ToDateKey(AddDays(today, -20)), NOTE_CRAMPS | NOTE_PMS);
  store.NotesTable.Set(ToDateKey(AddDays(today, -19)), NOTE_CRAMPS);
  store.SetNoteText(u"Long walk, slept well.", AddDays(today, -12));
  store.SetNoteText(u"Headache in the evening.", AddDays(today, -3));
  store.SetNoteText(u"Started the new vitamins.", AddDays(today, -40));
  store.PredictionValid = 0;
  store.ComputePrediction(0, today);
}

// The long diary: a temperature on each of its days (never 9750, which means
// "none"), about 2,400 bleeding days, 500 note marks and 200 note texts,
// entered through the store's operations as a user would.
inline constexpr SYSTEMTIME LONG_DIARY_FIRST_DAY{1986, 1, 0, 1, 12, 0, 0, 0};
inline constexpr int LONG_DIARY_DAYS = 14600;

inline void FillLongDiary(UserStore& store) {
  SYSTEMTIME day = LONG_DIARY_FIRST_DAY;
  for (int n = 0; n < LONG_DIARY_DAYS; ++n, day = AddDays(day, 1)) {
    store.SetCurrentDay(day);
    store.SetTemperature(9760 + n % 100);
    if (n % 28 < 5 && n / 28 % 60 < 58) store.SetBleeding(1 + n % 3);
    if (n % 29 == 3) store.SetNoteMarks(1 + n % 3, day);
    if (n % 73 == 5) store.SetNoteText(u"Headache in the evening, slept badly; walked to work anyway.", day);
  }
}

}  // namespace samples
