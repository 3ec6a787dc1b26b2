// SPDX-License-Identifier: GPL-3.0-or-later
// For the fitting tests: what is wrong with the lines of text and markers
// drawn (platform::SetDrawObserver): a line whose ink leaves the box it was
// allowed to cover is cut on the screen, and two items whose ink meets are
// drawn over each other.
#pragma once

#include <string>
#include <vector>

#include "core/unicode.h"
#include "platform/surface.h"
#include "views/view_test_host.h"

namespace fits {

inline bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
inline bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
inline std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
inline std::string Name(const platform::DrawnItem& item) {
  return item.text ? "'" + platform::ToUtf8(item.what) + "'" : std::string("a marker");
}

// Every fault of the items drawn, one line each, named after `where`; the
// items are taken away.
inline std::vector<std::string> DrawnFaults(std::vector<platform::DrawnItem>& items, const std::string& where) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < items.size(); ++i) {
    const platform::DrawnItem& a = items[i];
    if (Empty(a.ink)) continue;
    if (a.text && !Inside(a.ink, a.allowed)) {
      faults.push_back(where + ": " + Name(a) + " at " + Text(a.ink) + " is cut by " + Text(a.allowed));
    }
    for (size_t j = i + 1; j < items.size(); ++j) {
      const platform::DrawnItem& b = items[j];
      if (b.target != a.target || Empty(b.ink) || (!a.text && !b.text)) continue;
      // The same text drawn over itself (the agenda's date line, bold over
      // regular) is one text, whichever of the two shows more ink.
      const bool same = a.text == b.text && a.what == b.what && a.ink.left == b.ink.left &&
                        (Inside(a.ink, b.ink) || Inside(b.ink, a.ink));
      // A part of a text drawn again over itself (a date picker's selected field).
      const bool part = a.text && b.text && Inside(b.ink, a.ink) && a.what.find(b.what) != std::u16string::npos;
      if (!same && !part && Overlap(a.ink, b.ink)) {
        faults.push_back(where + ": " + Name(a) + " at " + Text(a.ink) + " and " + Name(b) + " at " + Text(b.ink) +
                         " overlap");
      }
    }
  }
  items.clear();
  return faults;
}

// A view test that watches every item drawn, for DrawnFaults.
class WatchedTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    platform::SetDrawObserver([this](const platform::DrawnItem& item) { drawn_.push_back(item); });
  }
  void TearDown() override {
    platform::SetDrawObserver(nullptr);
    ViewTest::TearDown();
  }

  // Every fault of what was drawn since the last call, one line each.
  std::vector<std::string> Faults(const std::string& where) { return DrawnFaults(drawn_, where); }

  // Dispatches what is queued and paints what is due, to the last window.
  static void PaintAll() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    UpdateWindow(GetDesktopWindow());
  }

  std::vector<platform::DrawnItem> drawn_;
};

}  // namespace fits
