// SPDX-License-Identifier: GPL-3.0-or-later
// The byte order of the data files and of the cipher's block halves: 32-bit
// words, least significant byte first, whatever the host's order.
#pragma once

#include <cstdint>

#include "core/types.h"

inline std::uint32_t GetLE32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void PutLE32(BYTE* p, std::uint32_t v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
  p[2] = static_cast<BYTE>(v >> 16);
  p[3] = static_cast<BYTE>(v >> 24);
}
