// SPDX-License-Identifier: GPL-3.0-or-later
// A new size for the screen: the host's window was resized.
#include <algorithm>
#include <vector>

#include "platform/surface.h"
#include "platform/wm/state.h"

namespace platform {
namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void ResizeScreen(int width, int height) {
  Surface& screen = Screen();
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == screen.width && height == screen.height) return;
  auto& s = wm::S();
  const RECT oldScreen{0, 0, screen.width, screen.height};
  RECT oldWork{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &oldWork, 0);

  screen = Surface(width, height);
  const RECT newScreen{0, 0, width, height};
  s.desktop->rect = newScreen;
  if (s.workAreaSet && Same(s.workArea, oldScreen)) s.workArea = newScreen;
  // The shell's bars follow the edges and set the work area between them.
  if (s.screenObserver) s.screenObserver();
  RECT newWork{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &newWork, 0);

  // Windows that filled the work area or the whole screen (maximised ones,
  // full-screen dialogs) fill them again and lay themselves out on WM_SIZE;
  // the rest keep their place, moved back onto the screen where they left it.
  std::vector<HWND> tops;
  for (wm::Wnd* w : s.desktop->children) tops.push_back(w->handle);
  for (HWND handle : tops) {
    wm::Wnd* w = wm::Find(handle);
    if (!w || w->dead) continue;
    RECT r = w->rect;
    RECT target = r;
    if (Same(r, oldWork)) {
      target = newWork;
    } else if (Same(r, oldScreen)) {
      target = newScreen;
    } else {
      const int wide = r.right - r.left, high = r.bottom - r.top;
      target.left = std::max(0, std::min<int>(r.left, width - wide));
      target.top = std::max(0, std::min<int>(r.top, height - high));
      target.right = target.left + wide;
      target.bottom = target.top + high;
    }
    if (!Same(target, r)) {
      SetWindowPos(handle, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  for (HWND handle : tops) {
    if (IsWindow(handle)) SendMessageW(handle, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  }
  // The new surface is blank: everything is painted again.
  wm::MarkFrom(s.desktop, newScreen, true, false);
}

}  // namespace platform
