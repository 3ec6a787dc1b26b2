/*
 * Holds one GDI bitmap handle. Load replaces it with a module resource, Draw copies it into a
 * rectangle through a temporary memory context, and Free deletes it and nulls the handle so that
 * further calls do nothing.
 */
#include "framework/bitmap.h"

BOOL Bitmap::Load(HINSTANCE instance, UINT bitmapId) {
  Free();
  bitmap_ = LoadBitmapW(instance, MAKEINTRESOURCEW(bitmapId));
  return bitmap_ ? TRUE : FALSE;
}

BOOL Bitmap::Draw(HDC dc, const RECT& rect, DWORD rasterOp, BOOL stretch) const {
  // An empty holder draws nothing and reports success.
  if (!bitmap_) return TRUE;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return FALSE;
  HGDIOBJ previous = SelectObject(memory, bitmap_);
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  BOOL result = FALSE;
  if (stretch) {
    BITMAP info{};
    if (GetObjectW(bitmap_, sizeof info, &info)) {
      result = StretchBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, rasterOp);
    }
  } else {
    result = BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, rasterOp);
  }
  // The bitmap is selected back out before the memory context is deleted.
  if (previous) SelectObject(memory, previous);
  DeleteDC(memory);
  return result;
}

void Bitmap::Free() {
  if (!bitmap_) return;
  DeleteObject(bitmap_);
  bitmap_ = nullptr;
}
