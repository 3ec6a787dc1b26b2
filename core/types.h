// SPDX-License-Identifier: GPL-3.0-or-later
// Basic types of the handheld platform that the program was written against.
//
// The program's code uses these names exactly as it would on the device, so
// that every later layer reads like the original. Only what the program uses
// is here; the values of constants that the program relies on are the device's,
// everything else is ours. All text is UTF-16 (WCHAR is char16_t).
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::int32_t;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;  // 0x00BBGGRR

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr int MAX_PATH = 260;

// Handles are opaque pointers to structures only the platform knows.
#define LUNETTA_DECLARE_HANDLE(name) \
  struct name##__;                   \
  using name = name##__*
LUNETTA_DECLARE_HANDLE(HWND);
LUNETTA_DECLARE_HANDLE(HDC);
LUNETTA_DECLARE_HANDLE(HPEN);
LUNETTA_DECLARE_HANDLE(HBRUSH);
LUNETTA_DECLARE_HANDLE(HFONT);
LUNETTA_DECLARE_HANDLE(HBITMAP);
LUNETTA_DECLARE_HANDLE(HRGN);
LUNETTA_DECLARE_HANDLE(HINSTANCE);
LUNETTA_DECLARE_HANDLE(HKEY);
LUNETTA_DECLARE_HANDLE(HACCEL);
LUNETTA_DECLARE_HANDLE(HMENU);
LUNETTA_DECLARE_HANDLE(HICON);
LUNETTA_DECLARE_HANDLE(HCURSOR);
#undef LUNETTA_DECLARE_HANDLE
using HGDIOBJ = void*;
using HANDLE = void*;
using HMODULE = HINSTANCE;

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// The device's date-and-time record.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// 100-nanosecond intervals since 1 January 1601, 00:00.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
