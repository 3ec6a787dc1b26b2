// SPDX-License-Identifier: GPL-3.0-or-later
// The views and the largest dialog on a phone-sized screen at 288 DPI
// (1080 x 1920, everything three times the handheld's size), over a 40-year
// diary: a full repaint of each view, laying a view out again after the
// screen turned (1080 x 1920 to 1920 x 1080 and back, each a relayout and a
// repaint), and opening and painting the period history dialog.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/forty_year_views.h"
#include "bench/open_dialog.h"
#include "controls/control_test_screen.h"
#include "core/clock.h"
#include "platform/common_controls.h"
#include "platform/gdi.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "samples/sample_diary.h"
#include "views/diary_view.h"
#include "views/graph_view.h"

namespace {

constexpr int WIDTH = 1080, HEIGHT = 1920, DPI = 288;

// Before anything is drawn or measured: the DPI, then the screen.
[[maybe_unused]] const bool highDpi = (platform::SetLogicalDpi(DPI), controltest::UseScreenOf("1920x1920"), true);

UserData& FortyYears() { return FortyYearsForViews(); }

template <class View>
void BM_ViewRepaint(benchmark::State& state) {
  if (!controltest::ScreenHolds(WIDTH, HEIGHT)) return state.SkipWithError(controltest::SCREEN_TOO_SMALL);
  UserData& store = FortyYears();
  HWND backdrop = controltest::Backdrop();
  View view(store);
  if (!backdrop || !view.Create(backdrop, 0, 0, WIDTH, HEIGHT)) return state.SkipWithError("cannot create the view");
  UpdateWindow(backdrop);
  for (auto _ : state) {
    InvalidateRect(view.Handle(), nullptr, TRUE);
    UpdateWindow(backdrop);
    benchmark::DoNotOptimize(platform::Screen().pixels.data());
  }
  DestroyWindow(backdrop);
}
BENCHMARK_TEMPLATE(BM_ViewRepaint, DiaryView)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ViewRepaint, GraphView)->Unit(benchmark::kMicrosecond);

// Each iteration turns the view once: its new size, its children placed
// again, its days fitted, and everything painted.
template <class View>
void BM_ViewRelayout(benchmark::State& state) {
  if (!controltest::ScreenHolds(HEIGHT, HEIGHT)) return state.SkipWithError(controltest::SCREEN_TOO_SMALL);
  UserData& store = FortyYears();
  HWND backdrop = controltest::Backdrop();
  View view(store);
  if (!backdrop || !view.Create(backdrop, 0, 0, WIDTH, HEIGHT)) return state.SkipWithError("cannot create the view");
  UpdateWindow(backdrop);
  bool landscape = false;
  for (auto _ : state) {
    landscape = !landscape;
    MoveWindow(view.Handle(), 0, 0, landscape ? HEIGHT : WIDTH, landscape ? WIDTH : HEIGHT, TRUE);
    UpdateWindow(backdrop);
    benchmark::DoNotOptimize(platform::Screen().pixels.data());
  }
  DestroyWindow(backdrop);
}
BENCHMARK_TEMPLATE(BM_ViewRelayout, DiaryView)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ViewRelayout, GraphView)->Unit(benchmark::kMicrosecond);

// The period history is the largest dialog: twelve controls.
void BM_OpenPeriodHistory(benchmark::State& state) {
  FortyYears();
  bench::OpenAndPaintDialogs(state, IDD_PERIOD_HISTORY, WIDTH, HEIGHT);
}
BENCHMARK(BM_OpenPeriodHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
