// The platform's message formatter: fills the numbered inserts of a message
// text from an argument array, the way the day texts and message boxes of
// the program expect.
//
// Escapes in the message text:
//   %N!conv!    insert N (1 .. 99): argument N formatted with the printf
//               conversion conv, flags, width and precision kept: d i u x X
//               o c, or s for a wide text; %N alone stands for %N!s!
//   %%          a percent sign
//   %0          ends the output here
//   %n %r %t    line break (CR LF), carriage return, tab
//   %<other>    that character (so "%." is a full stop, "% " a blank)
//
// Arguments are pointer-sized, as on the device where a 32-bit argument and a
// pointer are the same width: d and i read the low 32 bits as a signed value,
// u x X o c as unsigned, s as a pointer to a zero-terminated wide text.
#pragma once

#include <cstdint>

#include "core/types.h"

using DWORD_PTR = std::uintptr_t;

inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;  // inserts copied as written
inline constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;     // source is the message text
inline constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x00002000;  // the only argument form here

// Formats source into buffer of size units. FORMAT_MESSAGE_FROM_STRING is
// required; other sources are not kept on this platform. Returns the units
// stored before the terminator.
//
// Fails (0, last error set) when:
// - an insert refers past argumentCount or its conversion is not one of the
//   above (ERROR_INVALID_PARAMETER; buffer emptied when size > 0);
// - the result does not fit (ERROR_INSUFFICIENT_BUFFER). Unlike the device,
//   which leaves such a buffer undefined, the result is then cut: the first
//   size - 1 units (one less when that would split a surrogate pair) and the
//   terminator. Nothing is ever written past size units.
DWORD FormatMessageW(DWORD flags, LPCWSTR source, LPWSTR buffer, DWORD size, const DWORD_PTR* arguments,
                     DWORD argumentCount);
