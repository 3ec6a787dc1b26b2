// What the control benchmarks share: a headless screen large enough for both
// sizes they measure, a device root of their own, and a full-screen window
// for the controls to live in.
//
// The headless screen is sized once, from LUNETTA_SCREEN, at its first use;
// unset, it is made 1080 x 1920 here so that both sizes fit on it. A control
// paints only its own window, so the small one costs what it costs on a small
// screen.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/surface.h"
#include "platform/window.h"

namespace bench {

[[maybe_unused]] inline const bool screenChosen = [] {
  setenv("LUNETTA_SCREEN", "1080x1920", 0);
  // Top-level windows are announced in the device root; keep these out of the user's.
  if (!std::getenv("LUNETTA_ROOT")) {
    static char pattern[] = "/tmp/lunetta-bench-XXXXXX";
    if (mkdtemp(pattern)) {
      setenv("LUNETTA_ROOT", pattern, 1);
      std::atexit([] { std::filesystem::remove_all(pattern); });
    }
  }
  return true;
}();

// False, with the benchmark marked skipped, when the screen cannot hold width x height.
inline bool Fits(benchmark::State& state, int width, int height) {
  const platform::Surface& screen = platform::Screen();
  if (screen.width >= width && screen.height >= height) return true;
  state.SkipWithError("the screen (LUNETTA_SCREEN) is smaller than the controls");
  return false;
}

// A visible top-level window covering the screen; the caller destroys it.
inline HWND Backdrop() {
  static bool registered = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.lpszClassName = u"ControlBenchBackdrop";
    return RegisterClassW(&c) != 0;
  }();
  if (!registered) return nullptr;
  const platform::Surface& screen = platform::Screen();
  return CreateWindowExW(0, u"ControlBenchBackdrop", u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.width, screen.height,
                         nullptr, nullptr, nullptr, nullptr);
}

}  // namespace bench
