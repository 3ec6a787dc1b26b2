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

// The character as a comparison without regard to case sees it, in every
// script (Latin with its accents, Greek, Cyrillic, ...): a letter typed with
// or without Shift folds to what the same letter in a text folds to, whatever
// the host's locale. A surrogate or a character without case stays itself.
// (Device paths keep a fixed table of their own: a stored name must match
// the same folder for ever, whatever the C library learns.)
WCHAR CaseFolded(WCHAR c);

}  // namespace platform
