// SPDX-License-Identifier: GPL-3.0-or-later
// For tests of modal loops: a host whose every wait runs the next step of a
// script (typing, tapping, posting) instead of blocking, installed for the
// lifetime of the object. Header-only so that every layer's tests can use it.
//
// A loop that waits with no step left would wait for ever headless; here it
// is asked to end as a person would, by closing what is in front
// (input::Quit). When even that does not end it, the test fails and a quit
// request ends every loop.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

#include "platform/host.h"
#include "platform/input.h"
#include "platform/window.h"

namespace platform {

class ScriptedHost final : public Host {
 public:
  ScriptedHost() { SetHost(this); }
  ~ScriptedHost() override { SetHost(nullptr); }
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;

  // Runs at the next wait, after the steps before it.
  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  // Waits that found no step left.
  int DryWaits() const { return dry_; }

  void WaitForInput(int timeout_ms) override {
    if (timeout_ms == 0) return;  // a look (PeekMessageW), not a wait
    if (!steps_.empty()) {
      std::function<void()> step = std::move(steps_.front());
      steps_.pop_front();
      step();
      return;
    }
    ++dry_;
    if (dry_ < MAX_DRY_WAITS) {
      input::Quit();
    } else if (dry_ == MAX_DRY_WAITS) {
      ADD_FAILURE() << "a loop kept waiting after everything in front was closed";
      PostQuitMessage(0);
    }
  }
  void Present(const RECT&) override {}

 private:
  static constexpr int MAX_DRY_WAITS = 20;
  std::deque<std::function<void()>> steps_;
  int dry_ = 0;
};

}  // namespace platform
