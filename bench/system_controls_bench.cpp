// SPDX-License-Identifier: GPL-3.0-or-later
// A keystroke in the notes dialog's edit: a multi-line edit with word wrap,
// wants-return and a vertical bar, holding 127 characters (the longest note),
// on a 240 x 320 screen. Every round types one character through the input
// queue or takes it away again with Backspace, so the text stays at 127 and
// 128 characters, and paints what changed.
#include <benchmark/benchmark.h>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/test_windows.h"
#include "platform/window.h"

namespace {

// 127 characters in four lines of the note's width, a break among them.
constexpr WCHAR NOTE[] =
    u"Cramps since the morning, a hot water bottle and tea helped.\r\nSlept early, woke at six. "
    u"Walk tomorrow if it stays dry and warm.";
static_assert(sizeof NOTE / sizeof NOTE[0] - 1 == 127);

void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void BM_EditKeystroke(benchmark::State& state) {
  wmtest::Reset();
  const platform::Surface& screen = platform::Screen();
  if (screen.width < 240 || screen.height < 320) return state.SkipWithError("the screen is smaller than 240 x 320");
  HWND backdrop = wmtest::Make(nullptr, 0, 0, 240, 320, WS_POPUP | WS_VISIBLE);
  HWND edit = CreateWindowExW(0, WC_EDIT, NOTE,
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE |
                                  ES_WANTRETURN | ES_AUTOVSCROLL,
                              12, 40, 216, 100, backdrop, nullptr, nullptr, nullptr);
  if (!backdrop || !edit) return state.SkipWithError("cannot create the edit");
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 40, 40);  // typing in the middle rewraps the lines after it
  Drain();
  bool typed = false;
  for (auto _ : state) {
    platform::input::Char(typed ? u'\b' : u'x');
    typed = !typed;
    Drain();
    benchmark::DoNotOptimize(platform::Screen().pixels.data());
  }
  if (GetWindowTextLengthW(edit) != (typed ? 128 : 127)) state.SkipWithError("the keystrokes did not arrive");
  DestroyWindow(backdrop);
}
BENCHMARK(BM_EditKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
