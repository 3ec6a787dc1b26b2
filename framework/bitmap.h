// SPDX-License-Identifier: GPL-3.0-or-later
// The holder of one bitmap resource that the views draw with.
#pragma once

#include "platform/gdi.h"

class Bitmap {
 public:
  Bitmap() = default;
  ~Bitmap() { Free(); }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Frees what is held, then loads the resource; the holder stays empty when that fails.
  BOOL Load(HINSTANCE instance, UINT bitmapId);
  // Copies the bitmap into rect through a memory context: all of it scaled to
  // the rectangle with `stretch`, else a piece of the rectangle's size from
  // its top left corner. Returns the blit's result; an empty holder draws
  // nothing and succeeds.
  BOOL Draw(HDC dc, const RECT& rect, DWORD rasterOp, BOOL stretch) const;
  void Free();

  // The bitmap itself (owned here), null when empty.
  HBITMAP Handle() const { return bitmap_; }

 private:
  HBITMAP bitmap_ = nullptr;
};
