// SPDX-License-Identifier: GPL-3.0-or-later
// Test windows that log the messages they get and answer through a hook.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/test_device_root.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace wmtest {

struct Logged {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A hook answers a message itself (a value) or leaves it to DefWindowProcW (nullopt).
using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

inline std::map<HWND, Hook>& Hooks() {
  static std::map<HWND, Hook> hooks;
  return hooks;
}

// Messages that arrive before the creation call returns a handle are answered by this one.
inline Hook& CreationHook() {
  static Hook hook;
  return hook;
}

inline LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back({window, message, wParam, lParam});
  auto it = Hooks().find(window);
  const Hook& hook = it != Hooks().end() ? it->second : CreationHook();
  if (hook) {
    if (std::optional<LRESULT> r = hook(window, message, wParam, lParam)) return *r;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The test class: white background, logging procedure.
inline LPCWSTR ClassName() {
  static bool registered = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = LoggingProc;
    c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    c.lpszClassName = u"WmTest";
    return RegisterClassW(&c) != 0;
  }();
  (void)registered;
  return u"WmTest";
}

inline HWND Make(HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE, int id = 0,
                 DWORD exStyle = 0, LPCWSTR title = u"") {
  if (parent && !(style & WS_POPUP)) style |= WS_CHILD;
  return CreateWindowExW(exStyle, ClassName(), title, style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

// The messages of one kind in the log, in order.
inline std::vector<Logged> Only(UINT message) {
  std::vector<Logged> out;
  for (const Logged& l : Log()) {
    if (l.message == message) out.push_back(l);
  }
  return out;
}

// Takes out and dispatches everything waiting (posted messages, input, paints)
// without waiting for timers.
inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A modeless dialog's loop: what a program does around it.
inline void PumpDialog(HWND dialog) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// Destroys every top-level window that a test left behind and forgets the log.
inline void Reset() {
  // Top-level windows are published in the device root: tests keep theirs
  // out of the user's.
  platform::TestDeviceRoot::ForThisProcess();
  Pump();
  while (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD)) DestroyWindow(w);
  Pump();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  if (GetCapture()) ReleaseCapture();
  Log().clear();
  Hooks().clear();
  CreationHook() = nullptr;
}

}  // namespace wmtest
