// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing objects behind the handles, and the handle table that tells a
// live handle from a stale or foreign one. Internal to platform/gdi.
#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace platform::gdi {

// The system font is 9 points: at 96 DPI a 12-pixel character height and a
// 14-pixel line, 22 lines on the 320-pixel screen.
inline constexpr int SYSTEM_FONT_POINTS = 9;

enum class Kind : std::uint8_t { Pen, Brush, Font, Bitmap, Region, Dc };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  Kind kind;
  bool stock = false;
  bool deletePending = false;  // deleted by the program while still selected
  int selections = 0;          // contexts that have it selected
};

class FontFace;  // text.cpp

}  // namespace platform::gdi

struct HPEN__ : platform::gdi::Object {
  HPEN__() : Object(platform::gdi::Kind::Pen) {}
  int style = PS_SOLID;
  int width = 0;
  COLORREF color = 0;
};

struct HBRUSH__ : platform::gdi::Object {
  HBRUSH__() : Object(platform::gdi::Kind::Brush) {}
  bool hollow = false;
  COLORREF color = 0;
};

struct HFONT__ : platform::gdi::Object {
  HFONT__() : Object(platform::gdi::Kind::Font) {}
  LOGFONTW logfont{};
  platform::gdi::FontFace* face = nullptr;  // shared, never freed: glyphs stay cached
};

struct HBITMAP__ : platform::gdi::Object {
  HBITMAP__() : Object(platform::gdi::Kind::Bitmap) {}
  platform::Surface surface;  // a monochrome bitmap holds only 0x000000 and 0xFFFFFF
  bool mono = false;
};

struct HRGN__ : platform::gdi::Object {
  HRGN__() : Object(platform::gdi::Kind::Region) {}
  RECT rect{};  // normalised; empty when left >= right or top >= bottom
};

struct HDC__ : platform::gdi::Object {
  HDC__() : Object(platform::gdi::Kind::Dc) {}
  bool memory = false;                    // a memory context draws into its selected bitmap
  platform::Surface* target = nullptr;   // surface contexts: not owned
  POINT origin{};                         // logical (0, 0) in target pixels
  RECT bounds{};                          // surface contexts: the window's visible part, target pixels
  bool hasClip = false;
  RECT clipRgn{};                         // selected clip, logical coordinates
  RECT clip{};                            // effective clip, target pixels, inside the target
  HPEN__* pen = nullptr;
  HBRUSH__* brush = nullptr;
  HFONT__* font = nullptr;
  HBITMAP__* bitmap = nullptr;            // memory contexts
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  POINT position{};
  int dashPhase = 0;                      // pixels into the dash pattern, restarted by MoveToEx

  platform::Surface* Target() const { return memory ? &bitmap->surface : target; }
  bool Mono() const { return memory && bitmap->mono; }
};

namespace platform::gdi {

// Handle table: only handles made here and not yet deleted are accepted, so a
// stale or foreign handle fails the call instead of touching freed memory.
void Register(const void* handle, Object* object);
Object* Lookup(const void* handle);
template <class T>
T* As(const void* handle, Kind kind) {
  Object* object = Lookup(handle);
  return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline HDC__* Dc(HDC dc) { return As<HDC__>(dc, Kind::Dc); }

// Recomputes dc->clip after its target, bounds or clip region changed.
void UpdateClip(HDC__* dc);

// The pixel a colour becomes in the context's surface: black or white in a
// monochrome bitmap (whichever is nearer), else 0x00RRGGBB.
std::uint32_t PixelFor(const HDC__* dc, COLORREF color);

// The font to draw with: the selected one, resolved to its face.
FontFace& FaceOf(HFONT__* font);

// Creating objects for the stock table and for LoadBitmapW.
HBITMAP__* NewBitmap(int width, int height, bool mono);

// The observer of SetDrawObserver; empty when none is set.
std::function<void(const DrawnItem&)>& DrawObserver();

}  // namespace platform::gdi
