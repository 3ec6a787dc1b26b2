// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog benchmarks time: a dialog opened as the program opens it
// (made from its template, initialised full screen by the framework), shown
// and painted whole, once an iteration; closing it is not counted.
#pragma once

#include <benchmark/benchmark.h>

#include "framework/dialog.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace bench {

// `width` x `height` when given: the dialog is sized so as it opens.
inline void OpenAndPaintDialogs(benchmark::State& state, UINT resourceId, int width = 0, int height = 0) {
  for (auto _ : state) {
    Dialog dialog;
    if (!Dialog::CreateModeless(&dialog, resourceId, nullptr)) return state.SkipWithError("cannot make the dialog");
    if (width > 0) SetWindowPos(dialog.Handle(), nullptr, 0, 0, width, height, SWP_NOZORDER);
    ShowWindow(dialog.Handle(), SW_SHOW);
    UpdateWindow(dialog.Handle());
    benchmark::DoNotOptimize(platform::Screen().pixels.data());
    state.PauseTiming();
    DestroyWindow(dialog.Handle());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    state.ResumeTiming();
  }
}

}  // namespace bench
