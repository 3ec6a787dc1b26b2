// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap resources by number: the program's resources register their pictures
// here and LoadBitmapW makes bitmaps of them.
//
// This sits below the windowed platform so that resources/ can register
// without depending on it. Register at start-up, before the first LoadBitmapW.
#pragma once

#include <cstddef>

#include "core/types.h"

namespace platform {

enum class BitmapFormat {
  Text,   // monochrome: width * height characters, rows from the top, '#' black, anything else white
  Rgb32,  // colour: width * height words 0x00RRGGBB, rows from the top
  Png,    // colour: the bytes of a PNG file (width and height come from it)
};

struct BitmapResource {
  UINT id = 0;
  BitmapFormat format = BitmapFormat::Text;
  int width = 0;
  int height = 0;
  const void* data = nullptr;  // not copied: static storage
  size_t size = 0;             // bytes at data
};

// Replaces an earlier registration of the same id.
void RegisterBitmapResource(const BitmapResource& resource);
// Null when the id was never registered.
const BitmapResource* FindBitmapResource(UINT id);

}  // namespace platform
