// SPDX-License-Identifier: GPL-3.0-or-later
// The host that shows the screen in one SDL window, scaled by a whole factor,
// and turns the mouse (or a finger) into the stylus and the keyboard into key
// and character input.
//
// Only this folder knows SDL; everything above sees platform::Host.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/host/sdl_input.h"

struct SDL_Window;

namespace platform::host {

class SdlHost : public Host {
 public:
  // Opens the window for the current screen, at LUNETTA_SCALE (made smaller
  // when the display cannot hold it). Null, with `error` set, when SDL cannot
  // open a window. The caller owns the host; only one may exist at a time.
  static std::unique_ptr<SdlHost> Open(const std::string& title, std::string& error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Shows what was presented since the last wait, then waits.
  void WaitForInput(int timeout_ms) override;
  // Only notes the area: a window's children and the windows above it are
  // painted after it, and showing each step would flicker.
  void Present(const RECT& dirty) override;
  // SDL's text input, which also shows a phone's on-screen keyboard.
  void SetTextInput(bool on) override;
  void BringToFront() override;
  // The picture the desktop shows for the window: a PNG, its transparency
  // kept. False, and the desktop's own picture stays, when it does not decode.
  bool SetIcon(const void* png, size_t size);

  const Viewport& Layout() const { return viewport_; }
  // The SDL window, for tests that look into it.
  SDL_Window* Window() const { return window_; }

 private:
  explicit SdlHost(SDL_Window* window);
  // Fits the screen into the window again; all of it is to be shown.
  void Relayout();
  // Copies the pending part of the screen into the window, scaled, and shows it.
  void Flush();
  void Handle(const void* sdlEvent);

  SDL_Window* window_;
  int x11Fd_;  // the X11 connection to wait on, or -1 (then SDL waits)
  Viewport viewport_;
  RECT pending_{};  // screen pixels presented but not yet shown
  bool stylusDown_ = false;
  bool presented_ = false;  // something was shown: a requested screenshot may be taken
};

}  // namespace platform::host
