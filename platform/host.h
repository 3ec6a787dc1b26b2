// SPDX-License-Identifier: GPL-3.0-or-later
// What the window manager needs from whatever shows the screen.
//
// There are two hosts: an SDL2 window that shows the screen scaled and turns
// mouse, touch and keyboard into stylus and key input, and a headless host for
// tests and screenshots that shows nothing and waits only for timers.
#pragma once

#include "core/types.h"

namespace platform {

class Host {
 public:
  virtual ~Host() = default;
  // Waits until input may have arrived or timeout_ms have passed (-1: no limit),
  // handing any input to the window manager through platform/input.h.
  virtual void WaitForInput(int timeout_ms) = 0;
  // The pixels of the screen inside `dirty` have changed.
  virtual void Present(const RECT& dirty) = 0;
  // The shell's input panel went up (on) or down: text input from the host's
  // keyboard or input method starts or stops. Until the first call the host
  // keeps its own default.
  virtual void SetTextInput(bool /*on*/) {}
  // Another program asked one of our windows to come forward: the desktop's
  // window that shows the screen is raised (and restored when minimised).
  virtual void BringToFront() {}
};

// The host in use; a headless one until another is installed.
Host& CurrentHost();
void SetHost(Host* host);  // nullptr: back to headless

}  // namespace platform
