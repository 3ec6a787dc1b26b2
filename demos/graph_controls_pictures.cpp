// SPDX-License-Identifier: GPL-3.0-or-later
// graph_controls_pictures [FOLDER]: draws the graph control and the toggle
// buttons headless, each with a small owner of its own, into PNG files in
// FOLDER (made when missing; the current folder by default), for a person to look at:
//   graph_temperature.png  15 days of temperatures on the view's scales, one
//                          day without a record, two days still to come
//   graph_bleeding.png     the same days as bleeding intensities
//   graph_drag.png         a temperature point being dragged, its band shown
//   toggle_buttons.png     the °F button pressed beside the °C button raised
// Each picture also comes four times enlarged (…_x4.png). Exits 1 when a
// window cannot be made or a file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/graph_ctrl.h"
#include "controls/toggle_button.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "samples/graph_controls_samples.h"

namespace {

using samples::DAY_WIDTH;
using samples::MARGIN;
constexpr int DAYS = 15;
constexpr int GRAPH_WIDTH = MARGIN + DAYS * DAY_WIDTH + 11;  // 240
constexpr int GRAPH_HEIGHT = 200;

bool failed = false;

void Save(const std::filesystem::path& folder, const std::string& name, const RECT& area) {
  const platform::Surface& screen = platform::Screen();
  std::string path = (folder / (name + ".png")).string();
  if (!platform::SaveSurfacePng(screen, path, &area)) {
    std::fprintf(stderr, "graph_controls_pictures: cannot write %s\n", path.c_str());
    failed = true;
    return;
  }
  constexpr int ZOOM = 4;
  int width = area.right - area.left, height = area.bottom - area.top;
  platform::Surface big(width * ZOOM, height * ZOOM);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) big.Row(y)[x] = screen.At(area.left + x / ZOOM, area.top + y / ZOOM);
  }
  path = (folder / (name + "_x4.png")).string();
  if (!platform::SaveSurfacePng(big, path)) {
    std::fprintf(stderr, "graph_controls_pictures: cannot write %s\n", path.c_str());
    failed = true;
  }
}

HWND Backdrop() {
  static bool registered = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    c.lpszClassName = u"GraphPicturesBackdrop";
    return RegisterClassW(&c) != 0;
  }();
  if (!registered) return nullptr;
  const platform::Surface& screen = platform::Screen();
  return CreateWindowExW(0, u"GraphPicturesBackdrop", u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.width, screen.height,
                         nullptr, nullptr, nullptr, nullptr);
}

void DrawGraph(HWND backdrop, const std::filesystem::path& folder, const std::string& name,
               const std::vector<std::int32_t>& values, bool bleeding, bool drag) {
  samples::GraphOwner owner(values, bleeding);
  GraphControl graph;
  graph.AddListener(&owner);
  if (!graph.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, GRAPH_WIDTH, GRAPH_HEIGHT, backdrop, 3001)) {
    std::fprintf(stderr, "graph_controls_pictures: cannot create the graph\n");
    failed = true;
    return;
  }
  graph.SetMargin(MARGIN);
  graph.SetSelection(8);  // today, the eighth of the fifteen days
  UpdateWindow(backdrop);
  if (drag) {
    // Point 6, lifted by a third of a degree.
    int x = MARGIN - DAY_WIDTH / 2 + 6 * DAY_WIDTH;
    int y = (graph.Highest() - values[6]) * GRAPH_HEIGHT / (graph.Highest() - graph.Lowest());
    SendMessageW(graph.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(graph.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - 33));
  }
  Save(folder, name, RECT{0, 0, GRAPH_WIDTH, GRAPH_HEIGHT});
  if (drag) SendMessageW(graph.Handle(), WM_LBUTTONUP, 0, 0);
  DestroyWindow(graph.Handle());
  graph.RemoveListener(&owner);
}

void DrawButtons(HWND backdrop, const std::filesystem::path& folder) {
  // As the graph view lays them out under each other in its margin.
  constexpr int WIDTH = MARGIN, HEIGHT = 25, LEFT = 8, TOP = 8;
  ToggleButton fahrenheit, celsius;
  if (!fahrenheit.Create(u"°F", LEFT, TOP, WIDTH, HEIGHT, backdrop, 3004) ||
      !celsius.Create(u"°C", LEFT, TOP + HEIGHT, WIDTH, HEIGHT, backdrop, 3005)) {
    std::fprintf(stderr, "graph_controls_pictures: cannot create the buttons\n");
    failed = true;
    return;
  }
  SendMessageW(fahrenheit.Handle(), BM_SETCHECK, 1, 0);
  SendMessageW(celsius.Handle(), BM_SETCHECK, 0, 0);
  UpdateWindow(backdrop);
  Save(folder, "toggle_buttons", RECT{0, 0, LEFT * 2 + WIDTH, TOP * 2 + 2 * HEIGHT});
  DestroyWindow(fahrenheit.Handle());
  DestroyWindow(celsius.Handle());
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  std::error_code made;
  std::filesystem::create_directories(folder, made);  // a failure shows when the first file cannot be written
  // Top-level windows are announced in the device root; these are nobody's business.
  std::filesystem::path root;
  if (!std::getenv("LUNETTA_ROOT")) {
    char pattern[] = "/tmp/lunetta-pictures-XXXXXX";
    if (mkdtemp(pattern)) {
      root = pattern;
      setenv("LUNETTA_ROOT", pattern, 1);
    }
  }
  HWND backdrop = Backdrop();
  if (!backdrop) {
    std::fprintf(stderr, "graph_controls_pictures: cannot create a window\n");
    return 1;
  }
  // In hundredths of a degree Fahrenheit: the lead-in day, 15 days of which the
  // fourth has no record (97.5) and the last two are still to come (-100).
  const std::vector<std::int32_t> temperatures = {9740, 9730, 9745, 9720, 9750, 9735, 9760, 9740, 9790,
                                                  9810, 9800, 9815, 9805, 9820, -100, -100, -100};
  const std::vector<std::int32_t> bleeding = {0, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0, 1, 0, 0, -1, -1, -1};
  DrawGraph(backdrop, folder, "graph_temperature", temperatures, false, false);
  DrawGraph(backdrop, folder, "graph_bleeding", bleeding, true, false);
  DrawGraph(backdrop, folder, "graph_drag", temperatures, false, true);
  DrawButtons(backdrop, folder);
  DestroyWindow(backdrop);
  if (!root.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  return failed ? 1 : 0;
}
