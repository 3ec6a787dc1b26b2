// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a dialog as the program does, at 240 x 320: the dialog and its
// controls made from the template, initialised full screen by the framework,
// shown and painted whole (closing it is not counted). The period history is
// the largest dialog (twelve controls: date pickers, up-down controls, edits);
// the notes dialog has a multi-line edit with both scroll bars.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/open_dialog.h"
#include "platform/common_controls.h"
#include "platform/surface.h"
#include "resources/program_resources.h"

namespace {

bool Prepared() {
  static bool ready = [] {
    std::string error;
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
    return RegisterProgramResources(DefaultBitmapFolder(), &error) && InitCommonControlsEx(&init);
  }();
  return ready;
}

void BM_OpenAndPaintDialog(benchmark::State& state, UINT resourceId) {
  if (!Prepared()) return state.SkipWithError("the program's resources cannot be registered");
  if (platform::Screen().width != 240 || platform::Screen().height != 320) {
    return state.SkipWithError("the screen is not 240 x 320 (LUNETTA_SCREEN)");
  }
  bench::OpenAndPaintDialogs(state, resourceId);
}
BENCHMARK_CAPTURE(BM_OpenAndPaintDialog, PeriodHistory, IDD_PERIOD_HISTORY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndPaintDialog, Notes, IDD_NOTES)->Unit(benchmark::kMicrosecond);

}  // namespace
