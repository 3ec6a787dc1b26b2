// SPDX-License-Identifier: GPL-3.0-or-later
// Wide-string helpers over the platform's UTF-16 text (WCHAR is char16_t, so
// the C library's wcs* functions, made for 32-bit wchar_t, do not apply).
#pragma once

#include <cstdarg>
#include <cstddef>

#include "core/types.h"

// Code units before the terminator; 0 for null.
size_t WcsLen(LPCWSTR text);

// Copies text with its terminator; returns dest.
LPWSTR WcsCopy(LPWSTR dest, LPCWSTR src);

// The counted copy of the C library: copies at most count units, stops at the
// source's terminator and fills the rest of the count with zeros. When the
// source is count units or longer, dest is NOT terminated.
LPWSTR WcsNCopy(LPWSTR dest, LPCWSTR src, size_t count);

// Code-unit order: negative, zero or positive.
int WcsCmp(LPCWSTR a, LPCWSTR b);

// printf-style formatting into dest of count units. Conversions: d i u x X o
// c s (a WCHAR text) f e g and %%, with the flags - 0 + space #, width and
// precision (also as *), and the length modifiers h l ll z (for l/ll/z the
// argument is long, long long or size_t). Writes at most count - 1 units and
// always terminates when count > 0. Returns the length the whole result has,
// so a result >= count means the text was cut.
int WcsFormat(LPWSTR dest, size_t count, LPCWSTR format, ...);
int WcsFormatV(LPWSTR dest, size_t count, LPCWSTR format, va_list args);
