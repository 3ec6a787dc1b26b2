// SPDX-License-Identifier: GPL-3.0-or-later
// Painting speed of the graph control: 15 days of temperatures, fetched,
// scaled, labelled and drawn double-buffered, on a graph that fills a
// 240 x 320 screen and one that fills a 1080 x 1920 screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/control_test_screen.h"
#include "controls/graph_ctrl.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

// Both sizes are measured on one screen. A control paints only its own
// window, so the small one costs what it costs on a small screen.
[[maybe_unused]] const bool screenChosen = (controltest::UseScreenOf("1080x1920"), true);

constexpr int MARGIN = 34;
constexpr int DAYS = 15;

// The graph view's answers in temperature mode.
class Owner : public GraphListener {
 public:
  explicit Owner(int width) : dayWidth_((width - MARGIN) / DAYS) {}

  int GetScales(GraphControl*, GraphScaleQuery* query) override {
    static const GraphScale scales[] = {
        {100, 10, 10, 50, 1}, {200, 10, 50, 100, 1}, {300, 10, 50, 100, 1}, {400, 50, 0, 100, 1}};
    query->scales = scales;
    query->count = 4;
    return 0;
  }
  int GetLabel(GraphControl*, GraphLabelQuery* query) override {
    char text[16];
    int n = std::snprintf(text, sizeof text, "%.1f", query->value * 0.01);
    for (int i = 0; i < n && i < GRAPH_LABEL_CHARS - 1; ++i) query->text[i] = static_cast<WCHAR>(text[i]);
    return 0;
  }
  int GetData(GraphControl*, GraphDataQuery* query) override {
    static const std::int32_t values[DAYS + 2] = {9740, 9730, 9745, 9720, 9750, 9735, 9760, 9740, 9790,
                                                  9810, 9800, 9815, 9805, 9820, 9790, 9780, -100};
    auto* points = static_cast<GraphPoint*>(std::malloc(sizeof values / sizeof values[0] * sizeof(GraphPoint)));
    if (!points) return 0;
    for (int i = 0; i < DAYS + 2; ++i) points[i] = GraphPoint{MARGIN - dayWidth_ / 2 + i * dayWidth_, values[i]};
    query->points = points;
    query->count = DAYS + 2;
    return 0;
  }
  int OnPointChanging(GraphControl*, GraphPointChange*) override { return 0; }
  int OnPointChanged(GraphControl*, GraphPointChange*) override { return 0; }
  void GetRange(GraphControl*, std::int32_t& lowest, std::int32_t& highest) override {
    lowest = 9700;
    highest = 9800;
  }

 private:
  int dayWidth_;
};

// Each round resets the data, as the view does after every change, and paints.
void BM_GraphPaint(benchmark::State& state, int width, int height) {
  if (!controltest::ScreenHolds(width, height)) return state.SkipWithError(controltest::SCREEN_TOO_SMALL);
  HWND backdrop = controltest::Backdrop();
  Owner owner(width);
  GraphControl graph;
  graph.AddListener(&owner);
  if (!backdrop || !graph.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, backdrop, 3001)) {
    state.SkipWithError("cannot create the graph");
    return;
  }
  graph.SetMargin(MARGIN);
  graph.SetSelection(8);
  for (auto _ : state) {
    graph.ResetData();
    UpdateWindow(graph.Handle());
    benchmark::DoNotOptimize(platform::Screen().pixels.data());
  }
  DestroyWindow(backdrop);
  graph.RemoveListener(&owner);
}
BENCHMARK_CAPTURE(BM_GraphPaint, 240x320, 240, 320)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GraphPaint, 1080x1920, 1080, 1920)->Unit(benchmark::kMicrosecond);

}  // namespace
