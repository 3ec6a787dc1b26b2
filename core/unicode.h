// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-16 <-> UTF-8 at the host boundaries (file names, fonts, text input).
#pragma once

#include <string>
#include <string_view>

#include "core/types.h"

namespace platform {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string ToUtf16(std::string_view text);

}  // namespace platform
