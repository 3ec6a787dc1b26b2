// SPDX-License-Identifier: GPL-3.0-or-later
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

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;  // the text goes into a new buffer
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;  // inserts copied as written
inline constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;     // source is the message text
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;     // source is the system's message table
inline constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x00002000;  // the only argument form here

inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;  // the message table has no text for the code

using HLOCAL = void*;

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

// The system's message table: the words for a last-error code
// (platform::SystemErrorText), with the device's full list of arguments.
// FORMAT_MESSAGE_FROM_SYSTEM is required; the source and the language are not
// looked at, and as the texts have no inserts, neither are the arguments.
// With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is really an LPWSTR* that
// receives a new text of at least `size` units, which the caller gives back
// with LocalFree; otherwise the text goes into `buffer` of `size` units, cut
// as above when it does not fit. Returns the units before the terminator.
//
// Fails (0, last error set) for a code without words (ERROR_MR_MID_NOT_FOUND;
// the program's own codes are string-table texts, not the system's) or
// without FORMAT_MESSAGE_FROM_SYSTEM (ERROR_INVALID_PARAMETER). An allocated
// buffer is then left null.
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     const DWORD_PTR* arguments);

// Gives back a buffer that FormatMessageW allocated; null is allowed. Returns null.
HLOCAL LocalFree(HLOCAL memory);
