// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the views over a 40-year diary: repainting the whole Diary view (20
// rows, every item shown, bubbles asked of the prediction) at 240 x 320 and at
// 1080 x 1920, and one step of dragging a temperature point in the Graph view
// (the point moved, the band drawn again) at 240 x 320.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/forty_year_views.h"
#include "controls/control_test_screen.h"
#include "core/clock.h"
#include "platform/common_controls.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "samples/sample_diary.h"
#include "views/diary_view.h"
#include "views/graph_view.h"

namespace {

[[maybe_unused]] const bool screenChosen = (controltest::UseScreenOf("1080x1920"), true);

UserData& FortyYears() { return FortyYearsForViews(); }

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void BM_DiaryViewRepaint(benchmark::State& state, int width, int height) {
  if (!controltest::ScreenHolds(width, height)) return state.SkipWithError(controltest::SCREEN_TOO_SMALL);
  UserData& store = FortyYears();
  HWND backdrop = controltest::Backdrop();
  DiaryView view(store);
  if (!backdrop || !view.Create(backdrop, 0, 0, width, height)) {
    state.SkipWithError("cannot create the view");
    return;
  }
  UpdateWindow(backdrop);
  for (auto _ : state) {
    view.Refresh();
    benchmark::DoNotOptimize(platform::Screen().pixels.data());
  }
  DestroyWindow(backdrop);
}
BENCHMARK_CAPTURE(BM_DiaryViewRepaint, 240x320, 240, 320)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DiaryViewRepaint, 1080x1920, 1080, 1920)->Unit(benchmark::kMicrosecond);

// The stylus holds today's point and moves it up and down by a few pixels:
// each step asks the owner about the value and draws the band again.
void BM_GraphViewDragStep(benchmark::State& state) {
  UserData& store = FortyYears();
  HWND backdrop = controltest::Backdrop();
  GraphView view(store);
  if (!backdrop || !view.Create(backdrop, 0, 0, 240, 320)) {
    state.SkipWithError("cannot create the view");
    return;
  }
  UpdateWindow(backdrop);
  GraphDataQuery points{};
  view.GetData(&view.Graph(), &points);
  const int k = view.Graph().Selected();
  const int x = points.points[k].x;
  std::free(points.points);
  RECT graph{};
  GetWindowRect(view.Graph().Handle(), &graph);
  // Down on the point: the column is known, the row is found by trying.
  int y = graph.top;
  for (; y < graph.bottom && !view.Graph().IsDragging(); y += 4) {
    platform::input::StylusDown(graph.left + x, y);
    Pump();
    if (!view.Graph().IsDragging()) {
      platform::input::StylusUp(graph.left + x, y);
      Pump();
    }
  }
  if (!view.Graph().IsDragging()) {
    state.SkipWithError("today's point cannot be taken");
    DestroyWindow(backdrop);
    return;
  }
  int step = 0;
  for (auto _ : state) {
    platform::input::StylusMove(graph.left + x, y + ((step++ & 1) != 0 ? 6 : -6));
    Pump();
    UpdateWindow(backdrop);
  }
  platform::input::StylusUp(graph.left + x, y);
  Pump();
  DestroyWindow(backdrop);
}
BENCHMARK(BM_GraphViewDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
