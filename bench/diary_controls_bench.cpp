// SPDX-License-Identifier: GPL-3.0-or-later
// Painting speed of the diary's calendar strip and agenda: a vertical strip of
// 20 days, and an agenda of 20 rows with five columns, pictures and bubbles,
// each filling the height of a 240 x 320 screen and of a 1080 x 1920 one.
#include <benchmark/benchmark.h>

#include "controls/control_test_screen.h"
#include "controls/agenda_ctrl.h"
#include "controls/calendar_ctrl.h"
#include "core/clock.h"
#include "foundation/date.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "samples/diary_controls_samples.h"

namespace {

// Both sizes are measured on one screen. A control paints only its own
// window, so the small one costs what it costs on a small screen.
[[maybe_unused]] const bool screenChosen = (controltest::UseScreenOf("1080x1920"), true);

constexpr int ROWS = 20;

// Today in the eleventh row, as the diary opens.
SYSTEMTIME FirstDay() {
  SYSTEMTIME today;
  GetLocalTime(&today);
  return AddDays(today, -10);
}

void Repaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  benchmark::DoNotOptimize(platform::Screen().pixels.data());
}

// The strip is three cells wide: bands, numbers and day cells.
void BM_CalendarVertical(benchmark::State& state, int width, int height) {
  if (!controltest::ScreenHolds(width, height)) return state.SkipWithError(controltest::SCREEN_TOO_SMALL);
  HWND backdrop = controltest::Backdrop();
  samples::MonthColours colours;
  CalendarCtrl calendar;
  calendar.AddSink(&colours);
  if (!backdrop || !calendar.Create(u"CalendarCtrl", WS_CHILD | WS_VISIBLE | CCS_VERTICAL, 0, 0, 3 * height / ROWS,
                                    height, backdrop, 3002)) {
    state.SkipWithError("cannot create the strip");
    return;
  }
  calendar.SetDayCount(ROWS);
  calendar.SetFirstDay(FirstDay());
  for (auto _ : state) Repaint(calendar.Handle());
  DestroyWindow(backdrop);
}
BENCHMARK_CAPTURE(BM_CalendarVertical, 240x320, 240, 320)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalendarVertical, 1080x1920, 1080, 1920)->Unit(benchmark::kMicrosecond);

// Five columns one row high and wide, the rest for bubbles; each paint asks
// the owner for every row.
void BM_Agenda(benchmark::State& state, int width, int height) {
  if (!controltest::ScreenHolds(width, height)) return state.SkipWithError(controltest::SCREEN_TOO_SMALL);
  const int rowHeight = height / ROWS;
  const SYSTEMTIME first = FirstDay();
  HWND backdrop = controltest::Backdrop();
  samples::SampleRows rows(first, AddDays(first, -2), rowHeight);
  AgendaCtrl agenda;
  agenda.AddSink(&rows);
  if (!backdrop || !agenda.Create(u"AgendaCtrl", WS_CHILD | WS_VISIBLE, 0, 0, width, height, backdrop, 3001)) {
    state.SkipWithError("cannot create the agenda");
    return;
  }
  agenda.SetColumns(5, rowHeight);
  for (auto _ : state) Repaint(agenda.Handle());
  DestroyWindow(backdrop);
}
BENCHMARK_CAPTURE(BM_Agenda, 240x320, 240, 320)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Agenda, 1080x1920, 1080, 1920)->Unit(benchmark::kMicrosecond);

}  // namespace
