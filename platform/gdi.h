// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing: device contexts, pens, brushes, fonts, bitmaps, clip regions.
//
// The calls have the shape and the constant values the program was written
// against. Drawing is aliased and exact to the pixel (platform/gdi/README.md):
// shapes cover columns left..right-1 and rows top..bottom-1, lines leave out
// their last pixel, and nothing outside a device context's clip is touched,
// whatever the coordinates. Text is DejaVu Sans from FreeType, rendered in
// black and white so that text pixels are as exact as the shapes'.
#pragma once

#include <cstdint>

#include "core/types.h"

// --- Objects -----------------------------------------------------------------

// GetStockObject
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// GetCurrentObject / GetObjectType
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_REGION = 8;
inline constexpr UINT OBJ_MEMDC = 10;

// Pen styles. Dashes apply to pens of width 0 or 1; a wider pen is solid.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_NULL = 5;

// Brush styles (LOGBRUSH).
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  LONG lbHatch;
};

// Fonts. Every face name is drawn with DejaVu Sans; the name is kept so that
// GetObjectW gives back what was asked for.
inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;

struct LOGFONTW {
  LONG lfHeight;       // < 0: character height (em) in pixels; > 0: cell height; 0: the system font's
  LONG lfWidth;        // ignored: glyphs keep their own proportions
  LONG lfEscapement;   // tenths of a degree; text is turned by the nearest quarter turn (2700: downwards)
  LONG lfOrientation;  // glyphs turn with the escapement
  LONG lfWeight;       // 600 and above are drawn bold
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
  LONG tmHeight;            // ascent + descent: the cell height, one line of text
  LONG tmAscent;            // cell top to baseline
  LONG tmDescent;           // baseline to cell bottom
  LONG tmInternalLeading;   // cell height minus character height (room for accents)
  LONG tmExternalLeading;   // extra space the font suggests between lines (0)
  LONG tmAveCharWidth;      // advance of 'x'
  LONG tmMaxCharWidth;      // widest advance of the font
  LONG tmWeight;
  LONG tmOverhang;          // 0: bold and italic come from real or sheared outlines
  LONG tmDigitizedAspectX;  // 96
  LONG tmDigitizedAspectY;  // 96
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

// Bitmaps: colour bitmaps hold 32 bits a pixel (0x00RRGGBB); monochrome ones
// hold 1 bit, 1 meaning white (the background colour when blitted to colour).
struct BITMAP {
  LONG bmType;  // 0
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;  // always null: the bits are not addressable
};

HGDIOBJ GetStockObject(int object);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);
// Returns the object that was selected before, or null when dc or object is
// not valid (or a bitmap is already selected into another context). For a
// region it selects the clip and returns the region type.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// A stock object is never deleted. An object still selected into a context
// dies when it is deselected; its handle is invalid at once.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
DWORD GetObjectType(HGDIOBJ object);
// Fills LOGPEN, LOGBRUSH, LOGFONTW or BITMAP; returns the bytes written, or
// the size needed when out is null; 0 for an invalid object or a short buffer.
int GetObjectW(HGDIOBJ object, int size, void* out);

// --- Device contexts ---------------------------------------------------------

// A memory context starts with a 1 x 1 monochrome bitmap selected, as on the
// device: a bitmap "compatible" with it is monochrome too.
HDC CreateCompatibleDC(HDC dc);
// Only for memory contexts; window contexts go back through the window manager.
BOOL DeleteDC(HDC dc);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Mixing of pens and brushes with the destination (text and blits ignore it).
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);

// --- Clip regions (rectangles) -----------------------------------------------

inline constexpr int ERROR = 0;  // region type: failure
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int GetRgnBox(HRGN region, RECT* box);
// Copies the region (context coordinates) as the clip; null removes the clip.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The part of the context's coordinates that can be drawn into.
int GetClipBox(HDC dc, RECT* box);

// --- Lines and shapes --------------------------------------------------------

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Draws to (x, y) without its last pixel (a wide pen's round end covers it).
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Filled with the brush (alternate rule), outlined with the pen.
BOOL Polygon(HDC dc, const POINT* points, int count);
// The outline is drawn with the pen inside columns left..right-1 and rows
// top..bottom-1 and the inside filled with the brush. With the null pen the
// brush fills one pixel less to the right and below, as on the device.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// The brush alone, columns left..right-1, rows top..bottom-1, not mixed by SetROP2.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// The keyboard's focus mark: the one-pixel frame of columns left..right-1
// and rows top..bottom-1, its pixels black and white by turns (walked once
// round, so the rhythm holds at the corners), which shows on every colour.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
COLORREF GetPixel(HDC dc, int x, int y);

// --- Text --------------------------------------------------------------------

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;  // with DT_SINGLELINE
inline constexpr UINT DT_BOTTOM = 0x0008;   // with DT_SINGLELINE
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// Lines break at line feeds (unless DT_SINGLELINE) and, with DT_WORDBREAK, at
// spaces before the rectangle's right edge; a word wider than the rectangle is
// kept whole. "&x" underlines x and "&&" is "&" unless DT_NOPREFIX. The text
// is clipped to the rectangle unless DT_NOCLIP. DT_CALCRECT draws nothing and
// sets the rectangle's right and bottom to the text's extent. count -1: up to
// the terminator. Returns the text height (with DT_VCENTER or DT_BOTTOM the
// offset from the rectangle's top to the bottom of the text), 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;
// One line with its cell's top left at (x, y); ETO_OPAQUE fills rect with the
// background colour first, ETO_CLIPPED clips to rect; advances, when given,
// replace the font's (one per code unit).
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* advances);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
// How many code units fit into maxExtent (fit may be null) and the extent of
// each prefix (extents may be null), as the edit controls need.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* extents,
                           SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// The face name of the selected font as it was asked for; returns its length.
int GetTextFaceW(HDC dc, int count, LPWSTR face);

// --- The logical DPI ---------------------------------------------------------

// GetDeviceCaps
inline constexpr int HORZRES = 8;     // the screen's width in pixels
inline constexpr int VERTRES = 10;    // its height
inline constexpr int LOGPIXELSX = 88;  // the logical DPI: 96 on the handheld, 192 on a high-resolution one
inline constexpr int LOGPIXELSY = 90;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
// Any context (or null) answers for the screen; a memory context for its bitmap's size.
int GetDeviceCaps(HDC dc, int index);

// a * b / c rounded to nearest, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

namespace platform {
// LUNETTA_SCALE, a whole number from 1 to 16, as it was at the first call; 0
// when unset or not such a number (said on stderr).
int RequestedScale();
// The logical DPI, 96 times a whole scale (1 to 16): what GetDeviceCaps
// answers, the size in pixels of fonts given in points and of the system
// metrics. 96 x LUNETTA_SCALE (96 without it) until the host sets the
// display's at its start; it then stays.
int LogicalDpi();
void SetLogicalDpi(int dpi);
// A fixed measure of the program's, in pixels at 96 DPI, at the logical DPI:
// what a high-resolution-aware handheld program multiplies its own pixel
// measures by (whole scales, so 1 stays 1 at 96 DPI and lines stay crisp).
inline int Scaled(int pixels) { return pixels * (LogicalDpi() / 96); }
// Points (1/72 inch) to the pixel height of a font's characters, rounded.
inline int PointsToPixels(int points) { return MulDiv(points, LogicalDpi(), 72); }
// The least side a finger hits surely, 7 mm, in whole pixels at the logical DPI.
inline int TapTargetPixels() { return (LogicalDpi() * 70 + 253) / 254; }
}  // namespace platform

// --- Bitmaps and blits -------------------------------------------------------

// Raster operations of the blits: the device's codes, whose third byte is the
// truth table of pattern (brush), source and destination. Any code works;
// these are the ones with names.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// A new bitmap is black. CreateCompatibleBitmap makes one in the format of
// the context's current surface (monochrome for a fresh memory context); 0
// width or height gives a 1 x 1 monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// bitsPerPixel 1 (rows of bits padded to 16, most significant bit first,
// 1 = white) or 32 (0x00RRGGBB); bits may be null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A monochrome source is drawn through the destination's colours: 1 bits in
// its background colour, 0 bits in its text colour. A colour source drawn into
// a monochrome bitmap gives 1 where it has the source's background colour.
// Only source pixels inside the source's surface are drawn.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// Nearest-pixel scaling; negative sizes mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop);

// Resources are named by number; resources/ registers them (platform/bitmap_resources.h).
#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
inline constexpr DWORD ERROR_INVALID_DATA = 13;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
// A new bitmap of the registered resource; null when there is none
// (ERROR_RESOURCE_NAME_NOT_FOUND) or its data are damaged (ERROR_INVALID_DATA).
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
