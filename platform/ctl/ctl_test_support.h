// SPDX-License-Identifier: GPL-3.0-or-later
// Driving system controls as a person would, for the controls' tests: taps,
// drags, keys and typed text go through the input queue to whatever lies
// under the stylus or has the focus.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/test_windows.h"

namespace ctltest {

using wmtest::Pump;

// A control's client point on the screen.
inline POINT OnScreen(HWND control, int x, int y) {
  POINT p{x, y};
  ClientToScreen(control, &p);
  return p;
}

inline void Tap(HWND control, int x, int y) {
  POINT p = OnScreen(control, x, y);
  platform::input::StylusDown(p.x, p.y);
  platform::input::StylusUp(p.x, p.y);
  Pump();
}

// Down at one client point of the control, moved and lifted at another
// (which may lie outside it).
inline void Drag(HWND control, POINT from, POINT to) {
  POINT a = OnScreen(control, from.x, from.y), b = OnScreen(control, to.x, to.y);
  platform::input::StylusDown(a.x, a.y);
  platform::input::StylusMove((a.x + b.x) / 2, (a.y + b.y) / 2);
  platform::input::StylusMove(b.x, b.y);
  platform::input::StylusUp(b.x, b.y);
  Pump();
}

inline void Key(UINT key) {
  platform::input::KeyDown(key);
  platform::input::KeyUp(key);
  Pump();
}

// A key pressed in a modeless dialog, whose loop then runs.
inline void DialogKey(HWND dialog, UINT key) {
  platform::input::KeyDown(key);
  platform::input::KeyUp(key);
  wmtest::PumpDialog(dialog);
}

// With Shift held down around the key.
inline void ShiftKey(UINT key) {
  platform::input::KeyDown(VK_SHIFT);
  platform::input::KeyDown(key);
  platform::input::KeyUp(key);
  platform::input::KeyUp(VK_SHIFT);
  Pump();
}

// As the host's text input delivers it: one WM_CHAR per UTF-16 unit.
inline void Type(std::u16string_view text) {
  for (char16_t c : text) platform::input::Char(c);
  Pump();
}

// (id, code) of every WM_COMMAND the window got, in order.
inline std::vector<std::pair<int, int>> Commands(HWND window) {
  std::vector<std::pair<int, int>> out;
  for (const wmtest::Logged& l : wmtest::Only(WM_COMMAND)) {
    if (l.window == window) out.emplace_back(LOWORD(l.wParam), HIWORD(l.wParam));
  }
  return out;
}

inline std::u16string TextOf(HWND window) {
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A screen pixel at a control's client point, 0x00RRGGBB.
inline std::uint32_t PixelAt(HWND control, int x, int y) {
  POINT p = OnScreen(control, x, y);
  return platform::Screen().At(p.x, p.y);
}

// How many pixels of the colour lie in the control's client rectangle `area`.
inline int CountPixels(HWND control, RECT area, std::uint32_t color) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) n += PixelAt(control, x, y) == color;
  }
  return n;
}

// A dialog-like parent filling the screen's top left, and a log started afresh.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wmtest::Reset();
    parent = wmtest::Make(nullptr, 0, 0, 240, 320);
    Pump();
  }
  void TearDown() override { wmtest::Reset(); }

  HWND Create(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, int id = 100) {
    HWND control = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    Pump();
    wmtest::Log().clear();
    return control;
  }

  HWND parent = nullptr;
};

}  // namespace ctltest
