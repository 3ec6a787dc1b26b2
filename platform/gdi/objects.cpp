// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing objects and device contexts: creation, selection, deletion, state.
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "core/last_error.h"
#include "core/translation.h"
#include "platform/surface.h"

namespace platform::gdi {
namespace {

// Never destroyed: objects with static storage (the main frame and its
// pictures) delete their handles at exit, after function statics are gone.
std::unordered_map<const void*, Object*>& Table() {
  // Each handle is registered under the object's own address, so Lookup returns an object only for
  // handles made here and not yet deleted; this map is the only record of which handles are live.
  static auto* table = new std::unordered_map<const void*, Object*>;
  return *table;
}

// Object declares no virtual destructor, so each kind is cast back to its concrete type before
// delete, which also runs the destructors of its members, such as a bitmap's surface.
void Free(Object* object) {
  switch (object->kind) {
    case Kind::Pen: delete static_cast<HPEN__*>(object); break;
    case Kind::Brush: delete static_cast<HBRUSH__*>(object); break;
    case Kind::Font: delete static_cast<HFONT__*>(object); break;
    case Kind::Bitmap: delete static_cast<HBITMAP__*>(object); break;
    case Kind::Region: delete static_cast<HRGN__*>(object); break;
    case Kind::Dc: delete static_cast<HDC__*>(object); break;
  }
}

// Counts the contexts holding the object; an empty slot, such as a surface context's bitmap, is
// skipped.
void Hold(Object* object) {
  if (object) ++object->selections;
}

// An object the program deleted while it was selected dies with its last selection.
void Release(Object* object) {
  if (!object) return;
  // Example: an object selected in two contexts and then deleted has selections 2 and
  // deletePending set, and it is freed when the second context drops it. Stock objects never get
  // deletePending, so they are never freed here.
  --object->selections;
  if (object->deletePending && object->selections == 0) Free(object);
}

template <class T>
T* MakeStock(T* object) {
  // Marked stock so that DeleteObject leaves it alive, and registered so it passes Lookup like any
  // other handle.
  object->stock = true;
  Register(object, object);
  return object;
}

HPEN__* StockPen(int style, COLORREF color) {
  auto* pen = new HPEN__;
  pen->style = style;
  pen->color = color;
  return MakeStock(pen);
}

HBRUSH__* StockBrush(bool hollow, COLORREF color) {
  auto* brush = new HBRUSH__;
  brush->hollow = hollow;
  brush->color = color;
  return MakeStock(brush);
}

// LUNETTA_SCALE's DPI (96 without it) until the host sets another.
int& Dpi() {
  // Example: LUNETTA_SCALE=2 gives 192; an unset or rejected scale reads as 0, which max lifts to
  // 1 for 96. This runs on the first call only, and afterwards only SetLogicalDpi changes the
  // value.
  static int dpi = 96 * std::max(1, platform::RequestedScale());
  return dpi;
}

HFONT__* StockFont() {
  auto* font = new HFONT__;
  // A negative height asks for that character height in pixels; by the SYSTEM_FONT_POINTS note
  // that is 12 pixels at 96 DPI, taken from the DPI current when the stock table is built.
  font->logfont.lfHeight = -platform::PointsToPixels(SYSTEM_FONT_POINTS);
  font->logfont.lfWeight = FW_NORMAL;
  font->logfont.lfCharSet = DEFAULT_CHARSET;
  font->logfont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  const char16_t name[] = u"System";
  // The copy includes the terminator of the literal.
  std::copy(std::begin(name), std::end(name), font->logfont.lfFaceName);
  return MakeStock(font);
}

struct Stock {
  // Indexed by the stock ids; any id not filled in below stays null, and GetStockObject then
  // returns null for it.
  Object* objects[DEFAULT_GUI_FONT + 1] = {};
  HBITMAP__* memoryBitmap = nullptr;  // what a fresh memory context draws into

  Stock() {
    objects[WHITE_BRUSH] = StockBrush(false, RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = StockBrush(false, RGB(192, 192, 192));
    objects[GRAY_BRUSH] = StockBrush(false, RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = StockBrush(false, RGB(64, 64, 64));
    objects[BLACK_BRUSH] = StockBrush(false, RGB(0, 0, 0));
    objects[NULL_BRUSH] = StockBrush(true, 0);
    objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    objects[NULL_PEN] = StockPen(PS_NULL, 0);
    // SYSTEM_FONT and DEFAULT_GUI_FONT are two separate objects with identical logical fonts.
    objects[SYSTEM_FONT] = StockFont();
    objects[DEFAULT_GUI_FONT] = StockFont();
    // One 1x1 monochrome bitmap shared by every fresh memory context; because it is stock,
    // SelectObject lets it sit in many contexts at once.
    memoryBitmap = MakeStock(NewBitmap(1, 1, true));
  }
};

Stock& Stocks() {
  // Built on first use, so the stock fonts take the DPI of that moment; SetLogicalDpi resizes them
  // later.
  static Stock stock;
  return stock;
}

// Needs dc->memory already set, and for surface contexts also target, origin and bounds, because
// the bitmap choice and UpdateClip read them. Each default is held so that a later SelectObject
// can release it like any other selection.
void InitDefaults(HDC__* dc) {
  Stock& stock = Stocks();
  dc->pen = static_cast<HPEN__*>(stock.objects[BLACK_PEN]);
  dc->brush = static_cast<HBRUSH__*>(stock.objects[WHITE_BRUSH]);
  dc->font = static_cast<HFONT__*>(stock.objects[SYSTEM_FONT]);
  Hold(dc->pen);
  Hold(dc->brush);
  Hold(dc->font);
  if (dc->memory) {
    dc->bitmap = stock.memoryBitmap;
    Hold(dc->bitmap);
  }
  UpdateClip(dc);
}

// Unregistered first, so the handle fails every later call; then each selection is dropped, which
// frees any object deleted while it was selected here.
void FreeDc(HDC__* dc) {
  Table().erase(dc);
  Release(dc->pen);
  Release(dc->brush);
  Release(dc->font);
  Release(dc->bitmap);
  delete dc;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Any empty result becomes all zeros: {0,0,10,10} and {20,0,30,10} give {0,0,0,0}.
  if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
  return r;
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

LONG ClampLong(long long v) {
  // Done in 64 bits so that offsets near the int range saturate instead of wrapping: INT32_MAX +
  // 10 stays INT32_MAX.
  return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

RECT Offset(const RECT& r, long long dx, long long dy) {
  return RECT{ClampLong(r.left + dx), ClampLong(r.top + dy), ClampLong(r.right + dx), ClampLong(r.bottom + dy)};
}

// Regions here are single rectangles, so a region is either empty or simple.
int RegionType(const RECT& r) { return IsEmpty(r) ? NULLREGION : SIMPLEREGION; }

}  // namespace

void Register(const void* handle, Object* object) { Table()[handle] = object; }

Object* Lookup(const void* handle) {
  // Null is refused before the map is searched.
  if (!handle) return nullptr;
  auto it = Table().find(handle);
  return it == Table().end() ? nullptr : it->second;
}

void UpdateClip(HDC__* dc) {
  const Surface* target = dc->Target();
  // Starts from the whole target; a context without a surface gets an empty clip.
  RECT clip{0, 0, target ? target->width : 0, target ? target->height : 0};
  if (!dc->memory) clip = Intersect(clip, dc->bounds);
  // The selected clip is in logical coordinates, so it is shifted by the origin into target
  // pixels: origin (10,20) and clip {0,0,50,50} give {10,20,60,70}, which is then trimmed to the
  // target.
  if (dc->hasClip) clip = Intersect(clip, Offset(dc->clipRgn, dc->origin.x, dc->origin.y));
  dc->clip = clip;
}

std::uint32_t PixelFor(const HDC__* dc, COLORREF color) {
  std::uint32_t pixel = ToPixel(color & 0xFFFFFF);
  if (!dc->Mono()) return pixel;
  // Nearer to white than to black: r + g + b above half of 3 * 255.
  int sum = int(pixel >> 16) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
  // Example: grey 128,128,128 sums to 384 and becomes white; 127 in each channel sums to 381 and
  // becomes black.
  return sum >= 383 ? 0xFFFFFF : 0x000000;
}

HBITMAP__* NewBitmap(int width, int height, bool mono) {
  // Bounds what an absurd request can allocate; the largest real screen is far below.
  constexpr long long MAX_PIXELS = 1LL << 26;
  // 1 << 26 is 67,108,864 pixels: 8192 by 8192 passes, while 8193 by 8192 is refused, as are zero
  // and negative sizes. The product is taken in 64 bits so it cannot wrap.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MAX_PIXELS) return nullptr;
  auto* bitmap = new HBITMAP__;
  // A new bitmap starts black.
  bitmap->surface = Surface(width, height, 0x000000);
  bitmap->mono = mono;
  return bitmap;
}

}  // namespace platform::gdi

using namespace platform::gdi;

// --- Objects -----------------------------------------------------------------

HGDIOBJ GetStockObject(int object) {
  // Ids outside 0..DEFAULT_GUI_FONT give null, as do unused slots.
  if (object < 0 || object > DEFAULT_GUI_FONT) return nullptr;
  return Stocks().objects[object];
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* pen = new HPEN__;
  // A negative width is stored as 0.
  pen->width = std::max(width, 0);
  // Only a pen of width 0 or 1 keeps the dash style; a wider dashed pen is stored as solid, and
  // GetObjectW then reports it as solid.
  pen->style = (style == PS_DASH && pen->width > 1) ? PS_SOLID : style;
  // Bits above the RGB bytes are dropped, as for every colour stored in this file.
  pen->color = color & 0xFFFFFF;
  Register(pen, pen);
  return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* brush = new HBRUSH__;
  brush->color = color & 0xFFFFFF;
  Register(brush, brush);
  return brush;
}

HFONT CreateFontIndirectW(const LOGFONTW* logfont) {
  if (!logfont) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* font = new HFONT__;
  font->logfont = *logfont;
  // Forces a terminator, so the face name is a complete string even when the caller filled the
  // whole array.
  font->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  Register(font, font);
  return font;
}

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ handle) {
  HDC__* dc = Dc(dcHandle);
  Object* object = Lookup(handle);
  if (!dc || !object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The new object is held before the old one is released, so its count cannot reach zero when an
  // object is selected again into the slot it already fills.
  auto swap = [&](auto*& slot) -> HGDIOBJ {
    auto* previous = slot;
    slot = static_cast<std::remove_reference_t<decltype(slot)>>(object);
    Hold(slot);
    Release(previous);
    return previous;
  };
  switch (object->kind) {
    case Kind::Pen: return swap(dc->pen);
    case Kind::Brush: return swap(dc->brush);
    case Kind::Font: return swap(dc->font);
    case Kind::Bitmap: {
      auto* bitmap = static_cast<HBITMAP__*>(object);
      // A surface context draws into its own surface and takes no bitmap; this fails without
      // setting an error.
      if (!dc->memory) return nullptr;
      if (bitmap == dc->bitmap) return bitmap;
      // A bitmap belongs to one memory context at a time.
      if (!bitmap->stock && bitmap->selections > 0) return nullptr;
      HGDIOBJ previous = swap(dc->bitmap);
      // The drawing target has changed size, so the clip is recomputed.
      UpdateClip(dc);
      return previous;
    }
    case Kind::Region: {
      // The rectangle is copied into the context, so the region is not held and stays deletable.
      // The region type, or ERROR, is returned cast into the handle value.
      int type = SelectClipRgn(dcHandle, static_cast<HRGN>(handle));
      return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(type));
    }
    // A context cannot be selected into another context.
    case Kind::Dc: break;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ handle) {
  Object* object = Lookup(handle);
  if (!object || object->kind == Kind::Dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A stock object reports success but is not deleted.
  if (object->stock) return TRUE;
  // The handle is unregistered at once, even while the object is still selected, so every later
  // call with it is refused; contexts that have it selected keep drawing with it until they drop
  // it.
  Table().erase(handle);
  if (object->selections > 0) {
    object->deletePending = true;
  } else {
    Free(object);
  }
  return TRUE;
}

HGDIOBJ GetCurrentObject(HDC dcHandle, UINT type) {
  HDC__* dc = Dc(dcHandle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_FONT: return dc->font;
    // Null for a surface context.
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ handle) {
  Object* object = Lookup(handle);
  if (!object) return 0;
  switch (object->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    // Memory contexts and surface contexts report different types.
    case Kind::Dc: return static_cast<HDC__*>(object)->memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

int GetObjectW(HGDIOBJ handle, int size, void* out) {
  Object* object = Lookup(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto give = [&](const auto& value) -> int {
    int needed = static_cast<int>(sizeof value);
    // A null buffer asks only for the size needed.
    if (!out) return needed;
    if (size < needed) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(out, &value, sizeof value);
    return needed;
  };
  switch (object->kind) {
    case Kind::Pen: {
      auto* pen = static_cast<HPEN__*>(object);
      // LOGPEN keeps the width in the x field of a POINT.
      return give(LOGPEN{UINT(pen->style), POINT{pen->width, 0}, pen->color});
    }
    case Kind::Brush: {
      auto* brush = static_cast<HBRUSH__*>(object);
      return give(LOGBRUSH{brush->hollow ? BS_NULL : BS_SOLID, brush->color, 0});
    }
    case Kind::Font: return give(static_cast<HFONT__*>(object)->logfont);
    case Kind::Bitmap: {
      auto* bitmap = static_cast<HBITMAP__*>(object);
      BITMAP info{};
      info.bmWidth = bitmap->surface.width;
      info.bmHeight = bitmap->surface.height;
      // Monochrome rows are padded to 16 bits: width 20 gives (20 + 15) / 16 * 2 = 4 bytes. Colour
      // rows take 4 bytes per pixel.
      info.bmWidthBytes = bitmap->mono ? (info.bmWidth + 15) / 16 * 2 : info.bmWidth * 4;
      info.bmPlanes = 1;
      info.bmBitsPixel = bitmap->mono ? 1 : 32;
      return give(info);
    }
    case Kind::Region:
    // Neither kind has a logical description to hand back.
    case Kind::Dc: break;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}

// --- Device contexts ---------------------------------------------------------

int GetDeviceCaps(HDC handle, int index) {
  // A null handle, or one that is not a live context, measures the screen instead.
  HDC__* dc = handle ? Dc(handle) : nullptr;
  const platform::Surface* target = dc ? dc->Target() : &platform::Screen();
  switch (index) {
    case HORZRES: return target->width;
    case VERTRES: return target->height;
    case LOGPIXELSX:
    case LOGPIXELSY: return Dpi();
    // With no context, the screen reports 32.
    case BITSPIXEL: return dc && dc->Mono() ? 1 : 32;
    case PLANES: return 1;
    default: return 0;
  }
}

int MulDiv(int a, int b, int c) {
  // Division by zero yields -1.
  if (c == 0) return -1;
  long long product = static_cast<long long>(a) * b;
  long long half = (c > 0 ? c : -c) / 2;
  bool negative = (product < 0) != (c < 0);
  // Rounds halves away from zero: MulDiv(7,1,2) gives (7+1)/2 = 4, and MulDiv(-7,1,2) gives -4.
  long long q = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
  return static_cast<int>(negative ? -q : q);
}

namespace platform {

int RequestedScale() {
  // Read once: the host and the first use of the DPI both ask.
  static const int scale = [] {
    const char* text = std::getenv("LUNETTA_SCALE");
    // Unset or empty means no scale was requested, which reads as 0.
    if (!text || !*text) return 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // The *end test refuses trailing text such as "2x" or "2.5", and values outside 1..16 are
    // refused too; the warning goes to stderr and 0 is returned.
    if (*end || value < 1 || value > 16) {
      std::fprintf(stderr, "lunetta: %s\n",
                   Format(Tr("LUNETTA_SCALE=%s is not a whole number from 1 to 16; ignored"), text).c_str());
      return 0;
    }
    return static_cast<int>(value);
  }();
  return scale;
}

int LogicalDpi() { return Dpi(); }

void SetLogicalDpi(int dpi) {
  // Rounded down to a whole multiple of 96 between 96 and 1536: 144 becomes 96, 200 becomes 192,
  // and 0 becomes 96.
  Dpi() = std::clamp(dpi / 96, 1, 16) * 96;
  // The stock fonts follow: contexts holding them measure at the new size.
  Stock& stock = Stocks();
  for (int id : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    auto* font = static_cast<HFONT__*>(stock.objects[id]);
    // The height is recomputed from the new DPI, and the face pointer is cleared so the font no
    // longer refers to the face of its old size.
    font->logfont.lfHeight = -PointsToPixels(SYSTEM_FONT_POINTS);
    font->face = nullptr;
  }
}

}  // namespace platform

HDC CreateCompatibleDC(HDC other) {
  // The other context is only checked; the new context takes nothing from it.
  if (other && !Dc(other)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto* dc = new HDC__;
  // Set before InitDefaults so that the context gets the stock bitmap.
  dc->memory = true;
  InitDefaults(dc);
  Register(dc, dc);
  return dc;
}

BOOL DeleteDC(HDC handle) {
  HDC__* dc = Dc(handle);
  // Surface contexts are freed only through DestroySurfaceDC.
  if (!dc || !dc->memory) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  FreeDc(dc);
  return TRUE;
}

namespace platform {

HDC CreateSurfaceDC(Surface* target, POINT origin, RECT clip) {
  if (!target) return nullptr;
  auto* dc = new HDC__;
  dc->target = target;
  dc->origin = origin;
  // Bounds are in target pixels, unlike the clip region, which is logical.
  dc->bounds = clip;
  InitDefaults(dc);
  Register(dc, dc);
  return dc;
}

void DestroySurfaceDC(HDC handle) {
  HDC__* dc = Dc(handle);
  // Invalid handles and memory contexts are ignored without an error.
  if (dc && !dc->memory) FreeDc(dc);
}

}  // namespace platform

namespace {

// A context's setting: swapped in and the old value handed back, or read.
template <class T>
T Swap(HDC handle, T HDC__::*setting, T value, T failure) {
  HDC__* dc = Dc(handle);
  // Hands back the old value; when the handle is not a live context, nothing is stored and failure
  // is returned.
  return dc ? std::exchange(dc->*setting, value) : failure;
}

template <class T>
T Read(HDC handle, T HDC__::*setting, T failure) {
  HDC__* dc = Dc(handle);
  return dc ? dc->*setting : failure;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) { return Swap(dc, &HDC__::textColor, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return Read(dc, &HDC__::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return Swap(dc, &HDC__::bkColor, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read(dc, &HDC__::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
  // Any other mode is refused with 0 and leaves the context unchanged.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Swap(dc, &HDC__::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read(dc, &HDC__::bkMode, 0); }

int SetROP2(HDC dc, int mode) {
  // Modes outside R2_BLACK..R2_WHITE are refused with 0.
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return Swap(dc, &HDC__::rop2, mode, 0);
}
int GetROP2(HDC dc) { return Read(dc, &HDC__::rop2, 0); }

// --- Clip regions ------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto* region = new HRGN__;
  // Corners may come in either order: (10,10,0,0) gives {0,0,10,10}.
  region->rect = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  // A zero width or height collapses to all zeros, as in Intersect.
  if (IsEmpty(region->rect)) region->rect = RECT{0, 0, 0, 0};
  Register(region, region);
  return region;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int GetRgnBox(HRGN handle, RECT* box) {
  auto* region = As<HRGN__>(handle, Kind::Region);
  if (!region || !box) return ERROR;
  *box = region->rect;
  return RegionType(region->rect);
}

int SelectClipRgn(HDC handle, HRGN regionHandle) {
  HDC__* dc = Dc(handle);
  if (!dc) return ERROR;
  // A null region removes the clip.
  if (!regionHandle) {
    dc->hasClip = false;
  } else {
    auto* region = As<HRGN__>(regionHandle, Kind::Region);
    if (!region) return ERROR;
    dc->hasClip = true;
    // The rectangle is copied, so deleting the region later does not affect the context.
    dc->clipRgn = region->rect;
  }
  UpdateClip(dc);
  return RegionType(dc->clip);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  HDC__* dc = Dc(handle);
  if (!dc) return ERROR;
  if (!dc->hasClip) {
    dc->hasClip = true;
    // With no clip yet, this starts from the whole int range, so the first intersection yields
    // just the given rectangle.
    dc->clipRgn = RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  }
  // The rectangle is not normalised, so reversed corners make the clip empty.
  dc->clipRgn = Intersect(dc->clipRgn, RECT{left, top, right, bottom});
  UpdateClip(dc);
  return RegionType(dc->clip);
}

int GetClipBox(HDC handle, RECT* box) {
  HDC__* dc = Dc(handle);
  if (!dc || !box) return ERROR;
  *box = IsEmpty(dc->clip) ? RECT{0, 0, 0, 0} : Offset(dc->clip, -dc->origin.x, -dc->origin.y);
  return RegionType(dc->clip);
}

namespace platform {

std::function<void(const DrawnItem&)>& gdi::DrawObserver() {
  // Empty until SetDrawObserver is called.
  static std::function<void(const DrawnItem&)> observer;
  return observer;
}

// Assigning an empty function removes the observer.
void SetDrawObserver(std::function<void(const DrawnItem&)> observer) { gdi::DrawObserver() = std::move(observer); }

}  // namespace platform
