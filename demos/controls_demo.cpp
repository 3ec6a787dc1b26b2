// SPDX-License-Identifier: GPL-3.0-or-later
// controls_demo [diary|graph]: the program's own controls in a real window,
// with the sample owners of the picture programs, for a person to try:
//   diary  the vertical calendar strip beside the agenda (the default)
//   graph  a temperature graph whose points can be dragged, the °F and °C
//          buttons in its margin, the horizontal strip under it
// Escape or closing the window ends it. With LUNETTA_HEADLESS=1 it runs
// without a window, and LUNETTA_SCREENSHOT=FILE saves what it shows.
#include <cstdio>
#include <cstring>
#include <vector>

#include "controls/agenda_ctrl.h"
#include "controls/calendar_ctrl.h"
#include "controls/graph_ctrl.h"
#include "controls/toggle_button.h"
#include "core/clock.h"
#include "foundation/date.h"
#include "platform/start_host.h"
#include "platform/window.h"
#include "samples/diary_controls_samples.h"
#include "samples/graph_controls_samples.h"

namespace {

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND MakeFrame() {
  WNDCLASSW c{};
  c.lpfnWndProc = FrameProc;
  c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  c.lpszClassName = u"ControlsDemo";
  RegisterClassW(&c);
  return CreateWindowExW(0, c.lpszClassName, u"Lunetta controls", WS_POPUP | WS_VISIBLE, 0, 0,
                         GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr,
                         nullptr);
}

// The unit buttons as the graph view pairs them: the tapped one pressed, the other raised.
class UnitPair : public ToggleButtonSink {
 public:
  UnitPair(ToggleButton* a, ToggleButton* b) : a_(a), b_(b) {}
  void OnClicked(ToggleButtonSink*, ToggleButton* button) override {
    SendMessageW(a_->Handle(), BM_SETCHECK, button == a_, 0);
    SendMessageW(b_->Handle(), BM_SETCHECK, button == b_, 0);
  }

 private:
  ToggleButton* a_;
  ToggleButton* b_;
};

// As the graph view does, the curve is fetched again after every change.
class RefetchingOwner : public samples::GraphOwner {
 public:
  using GraphOwner::GraphOwner;
  int OnPointChanged(GraphControl* graph, GraphPointChange* change) override {
    GraphOwner::OnPointChanged(graph, change);
    graph->ResetData();
    return 0;
  }
};

int RunLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// The Diary view's layout: the strip three lines wide, then the agenda.
int Diary(HWND frame, int width, int height, const SYSTEMTIME& today) {
  HDC dc = GetDC(frame);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(frame, dc);
  const int stripWidth = 3 * metrics.tmHeight;

  samples::MonthColours colours;
  CalendarCtrl strip;
  strip.AddSink(&colours);
  if (!strip.Create(u"", WS_CHILD | WS_VISIBLE | CCS_VERTICAL, 0, 0, stripWidth, height, frame, 3002)) return 1;
  strip.SetDayCount(20);
  strip.SetFirstDay(AddDays(today, -10));
  CalendarHitTest origin{{0, 0}, {}, {}};
  strip.HitTest(&origin);

  samples::SampleRows rows(strip.FirstDay(), AddDays(today, -12), origin.cell.bottom - origin.cell.top);
  AgendaCtrl agenda;
  agenda.AddSink(&rows);
  if (!agenda.Create(u"", WS_CHILD | WS_VISIBLE, stripWidth - 1, 0, width - stripWidth + 1, height, frame, 3001)) {
    return 1;
  }
  agenda.SetColumns(5, origin.cell.bottom - origin.cell.top);
  return RunLoop();
}

// The Graph view's layout: the graph, the unit buttons in its margin, the strip under it.
int Graph(HWND frame, int width, int height, const SYSTEMTIME& today) {
  constexpr int DAYS = 15, BUTTON_HEIGHT = 25, STRIP_HEIGHT = 40;
  ToggleButton fahrenheit, celsius;  // made first: the first child is the topmost
  UnitPair units(&fahrenheit, &celsius);
  if (!fahrenheit.Create(u"°F", 0, 8, samples::MARGIN, BUTTON_HEIGHT, frame, 3004) ||
      !celsius.Create(u"°C", 0, 8 + BUTTON_HEIGHT, samples::MARGIN, BUTTON_HEIGHT, frame, 3005)) {
    return 1;
  }
  fahrenheit.AddSink(&units);
  celsius.AddSink(&units);
  units.OnClicked(&units, &fahrenheit);

  RefetchingOwner owner({9740, 9730, 9745, 9720, 9750, 9735, 9760, 9740, 9790, 9810, 9800, 9815, 9805, 9820,
                             -100, -100, -100},
                            false);
  GraphControl graph;
  graph.AddListener(&owner);
  const int graphHeight = height - STRIP_HEIGHT;
  if (!graph.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, width, graphHeight, frame, 3001)) return 1;
  graph.SetMargin(samples::MARGIN);
  graph.SetSelection(8);

  samples::MonthColours colours;
  CalendarCtrl strip;
  strip.AddSink(&colours);
  if (!strip.Create(u"", WS_CHILD | WS_VISIBLE, samples::MARGIN, graphHeight, DAYS * samples::DAY_WIDTH,
                    STRIP_HEIGHT, frame, 3002)) {
    return 1;
  }
  strip.SetDayCount(DAYS);
  strip.SetFirstDay(AddDays(today, -7));
  const int result = RunLoop();
  graph.RemoveListener(&owner);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const bool graph = argc > 1 && std::strcmp(argv[1], "graph") == 0;
  if (argc > 2 || (argc == 2 && !graph && std::strcmp(argv[1], "diary") != 0)) {
    std::fprintf(stderr, "usage: controls_demo [diary|graph]\n");
    return 2;
  }
  if (!platform::StartHost("Lunetta controls")) return 1;
  HWND frame = MakeFrame();
  if (!frame) {
    std::fprintf(stderr, "controls_demo: cannot create the window\n");
    platform::StopHost();
    return 1;
  }
  SetFocus(frame);
  SYSTEMTIME today;
  GetLocalTime(&today);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  const int result = graph ? Graph(frame, width, height, today) : Diary(frame, width, height, today);
  if (IsWindow(frame)) DestroyWindow(frame);
  platform::StopHost();
  return result;
}
