// SPDX-License-Identifier: GPL-3.0-or-later
// Test fixture of the views: a store with a small diary around a fixed today,
// the program's pictures and dialogs registered, a fresh device root and
// registry, and a white top-level window over the headless screen that holds
// the view under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "controls/control_test_screen.h"
#include "core/clock.h"
#include "core/test_device_root.h"
#include "foundation/date.h"
#include "platform/common_controls.h"
#include "platform/input.h"
#include "platform/test_windows.h"
#include "prediction/user_data.h"
#include "resources/program_resources.h"

namespace viewtest {

// Today is Monday 11 March 2024, 10:00, for every view test.
inline constexpr char TODAY[] = "2024-03-11T10:00";

class ViewTest : public controltest::ScreenTest {
 protected:
  // Before the members: a view takes its first day from the clock when it is constructed.
  ViewTest() {
    platform::TestDeviceRoot::ForThisProcess();
    setenv("LUNETTA_CLOCK", TODAY, 1);
    GetLocalTime(&today_);
  }
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(RegisterProgramResources(DefaultBitmapFolder(), &error)) << error;
    const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
    ASSERT_TRUE(InitCommonControlsEx(&common));
    ScreenTest::SetUp();
    store_.SetCurrentDay(today_);
  }

  SYSTEMTIME Day(int offset) const { return AddDays(today_, offset); }

  // Bleeding of the given intensities from offset days after today on.
  void Period(int offset, std::initializer_list<int> intensities) {
    for (int v : intensities) store_.BleedingTable.Set(ToDateKey(Day(offset++)), v);
  }

  void Compute() {
    store_.PredictionValid = 0;
    store_.ComputePrediction(0, today_);
  }

  // Queues a tap on a client point of a window, down and up; like every
  // queued input it is routed when a message loop takes it, so keys queued
  // after it reach what the tap opens.
  static void QueueTap(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    platform::input::StylusDown(p.x, p.y);
    platform::input::StylusUp(p.x, p.y);
  }
  static void QueueKeys(std::initializer_list<UINT> keys) {
    for (UINT key : keys) {
      platform::input::KeyDown(key);
      platform::input::KeyUp(key);
    }
  }

  SYSTEMTIME today_{};
  UserData store_;
};

}  // namespace viewtest
