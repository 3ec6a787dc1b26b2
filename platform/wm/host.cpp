// SPDX-License-Identifier: GPL-3.0-or-later
// The host registry and the headless host.
#include <chrono>
#include <thread>

#include "platform/host.h"

namespace platform {
namespace {

// Shows nothing and has no input; it only lets time pass, so that timers fire.
class HeadlessHost final : public Host {
 public:
  void WaitForInput(int timeout_ms) override {
    if (timeout_ms < 0) {
      // Nothing can ever arrive; sleep in long steps rather than return and spin.
      for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (timeout_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
  }
  void Present(const RECT&) override {}
};

Host*& Installed() {
  static Host* host = nullptr;
  return host;
}

}  // namespace

Host& CurrentHost() {
  static HeadlessHost headless;
  Host* host = Installed();
  return host ? *host : headless;
}

void SetHost(Host* host) { Installed() = host; }

}  // namespace platform
