// SPDX-License-Identifier: GPL-3.0-or-later
// For tests of dialogs driven as a person would: taps and keys through the
// host's input path, and the message boxes that come up in between.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/test_device_root.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/test_host.h"
#include "platform/test_windows.h"
#include "platform/window.h"
#include "resources/program_resources.h"

namespace dialogtest {

namespace input = platform::input;

inline void Key(UINT virtualKey) {
  input::KeyDown(virtualKey);
  input::KeyUp(virtualKey);
}

inline void Type(const std::u16string& text) {
  for (char16_t c : text) input::Char(c);
}

inline void Tap(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  input::StylusDown(x, y);
  input::StylusUp(x, y);
}

// Taps the edit `id` of the dialog, deletes what it holds and types `text`.
inline void Retype(HWND dialog, int id, const std::u16string& text) {
  Tap(GetDlgItem(dialog, id));
  Key(VK_END);
  for (int i = 0; i < 64; ++i) Key(VK_BACK);
  Type(text);
}

inline std::u16string TextOf(HWND window) {
  WCHAR buffer[300] = {};
  GetWindowTextW(window, buffer, 300);
  return buffer;
}

inline std::u16string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

// The message box in front: its caption and its text.
struct ShownBox {
  std::u16string caption;
  std::u16string text;
};

// The window that has the focus belongs to the box, whose first button is
// focused; Enter answers it.
inline ShownBox AnswerBox() {
  HWND box = GetActiveWindow();
  ShownBox shown{TextOf(box), ItemText(box, MESSAGE_TEXT_ID)};
  Key(VK_RETURN);
  return shown;
}

// A fresh device root and no windows of earlier tests; the program's
// resources; every wait runs the next step of host_.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wmtest::Reset();
    root_.emplace();
    static const bool registered = RegisterProgramResources(DefaultBitmapFolder(), nullptr);
    ASSERT_TRUE(registered);
  }
  void TearDown() override {
    wmtest::Reset();
    root_.reset();
  }

  std::optional<platform::TestDeviceRoot> root_;
  platform::ScriptedHost host_;
};

}  // namespace dialogtest
