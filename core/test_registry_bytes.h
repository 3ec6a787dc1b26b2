// SPDX-License-Identifier: GPL-3.0-or-later
// For tests: registry values as the bytes they are stored as.
#pragma once

#include <string_view>
#include <vector>

#include "core/types.h"

namespace platform {

// A text as little-endian UTF-16, with its terminating zero unless told not to.
inline std::vector<BYTE> TextBytes(std::u16string_view s, bool terminated = true) {
  std::vector<BYTE> b;
  for (char16_t c : s) {
    b.push_back(BYTE(c & 0xFF));
    b.push_back(BYTE(c >> 8));
  }
  if (terminated) b.insert(b.end(), {0, 0});
  return b;
}

}  // namespace platform
