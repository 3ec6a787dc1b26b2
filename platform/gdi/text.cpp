// SPDX-License-Identifier: GPL-3.0-or-later
// Text output and measurement: ExtTextOutW, DrawTextW, metrics and extents.
#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "core/last_error.h"
#include "platform/gdi/font_face.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

using namespace platform::gdi;

namespace {

// Resolves the handle through Dc and records ERROR_INVALID_HANDLE when it does not name a device
// context, so callers only need to test for null before returning their own failure value.
HDC__* Valid(HDC handle) {
  HDC__* dc = Dc(handle);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// A negative count means the text ends at its first zero code unit and is scanned for it; a null
// pointer yields an empty view whatever the count, so DrawTextW with no text lays out nothing.
std::u16string_view View(LPCWSTR text, long long count) {
  if (!text) return {};
  if (count < 0) {
    size_t n = 0;
    while (text[n]) ++n;
    return {text, n};
  }
  return {text, static_cast<size_t>(count)};
}

// Sums the font's advance for each code point after UTF-16 decoding, unturned and unclipped; the
// thread-local buffer is reused between calls, so a caller must not hold on to its contents across
// another call on the same thread.
long long Width(FontFace& face, std::u16string_view text) {
  static thread_local std::vector<char32_t> points;
  DecodeUtf16(text, points);
  long long width = 0;
  for (char32_t c : points) width += face.Get(c).advance;
  return width;
}

// Maps pixels of a line laid out unrotated (u along the text, v down from the
// cell's top) to target pixels, for the font's quarter turns.
struct Placement {
  // Already in device pixels: DrawLine adds the context's origin to the logical point before
  // building this.
  i64 x, y;  // target pixel of the cell's top left corner
  // Quarter turns counter-clockwise as given by QuarterTurns; 0, 1 and 2 have their own cases and
  // any other value takes the three-turn mapping.
  int turns;

  // The target rectangle of unrotated columns u0..u1-1 and rows v0..v1-1.
  RECT Box(i64 u0, i64 v0, i64 u1, i64 v1) const {
    // Example with turns 2, (x, y) = (10, 20) and u 0..5, v 0..3: the text runs leftwards and
    // upside down, giving RECT{5, 17, 10, 20}.
    auto r = [](i64 l, i64 t, i64 rr, i64 b) { return RECT{LONG(l), LONG(t), LONG(rr), LONG(b)}; };
    switch (turns) {
      case 0: return r(x + u0, y + v0, x + u1, y + v1);
      case 1: return r(x + v0, y - u1, x + v1, y - u0);
      case 2: return r(x - u1, y - v1, x - u0, y - v0);
      default: return r(x - v1, y + u0, x - v0, y + u1);
    }
  }
  // The same mapping as Box, filling instead of returning; an empty or inverted span draws
  // nothing, which also keeps a negative-width opaque cell from reaching FillRect reversed.
  void Fill(const Canvas& c, i64 u0, i64 v0, i64 u1, i64 v1, std::uint32_t pixel) const {
    if (u0 >= u1 || v0 >= v1) return;
    switch (turns) {
      case 0: FillRect(c, x + u0, y + v0, x + u1, y + v1, pixel); break;
      case 1: FillRect(c, x + v0, y - u1, x + v1, y - u0, pixel); break;
      case 2: FillRect(c, x - u1, y - v1, x - u0, y - v0, pixel); break;
      default: FillRect(c, x - v1, y + u0, x - v0, y + u1, pixel); break;
    }
  }
};

// One line of text, its cell's top left at logical (x, y) before turning.
// clip (logical) further limits the pixels; underlined are code units to
// underline (the prefixed characters of DrawTextW).
bool DrawLine(HDC__* dc, i64 x, i64 y, std::u16string_view text, const int* advances, const RECT* clip,
              bool opaque, const std::vector<int>& underlined = {}) {
  FontFace& face = FaceOf(dc->font);
  const LOGFONTW& logfont = dc->font->logfont;
  // Drawing starts from the context's own clip; an explicit clip can only narrow it.
  Canvas c{dc->Target(), dc->clip, R2_COPYPEN};
  if (clip) {
    i64 ox = dc->origin.x, oy = dc->origin.y;
    // The logical clip is moved into device pixels by the origin before intersecting, since the
    // canvas clip is in target pixels.
    c.clip.left = LONG(std::max<i64>(c.clip.left, clip->left + ox));
    c.clip.top = LONG(std::max<i64>(c.clip.top, clip->top + oy));
    c.clip.right = LONG(std::min<i64>(c.clip.right, clip->right + ox));
    c.clip.bottom = LONG(std::min<i64>(c.clip.bottom, clip->bottom + oy));
  }
  Placement place{x + dc->origin.x, y + dc->origin.y, QuarterTurns(logfont)};

  static thread_local std::vector<char32_t> points;
  static thread_local std::vector<int> units;
  // units receives, for each decoded code point, the index of its first code unit, which lets
  // caller advances (given per code unit) be summed per code point.
  DecodeUtf16(text, points, &units);
  // Pen position of each code point, and where the line ends.
  std::vector<i64> pens(points.size() + 1, 0);
  for (size_t i = 0; i < points.size(); ++i) {
    i64 step = face.Get(points[i]).advance;
    if (advances) {
      // A code point spans from its first unit to the next point's first unit; the last one runs
      // to the end of the text. Example: a surrogate pair at units 0 and 1 followed by 'a' takes
      // advances[0] + advances[1] as its step.
      size_t next = i + 1 < points.size() ? size_t(units[i + 1]) : text.size();
      step = 0;
      for (size_t u = size_t(units[i]); u < next; ++u) step += advances[u];
    }
    pens[i + 1] = pens[i] + step;
  }
  // extent can be negative when caller advances are negative, which is why the opaque fill below
  // takes min and max with 0.
  i64 extent = pens.back();

  // The background cell is filled before the emptiness and usability checks, so an opaque line
  // still gets its background even when no glyph can be drawn; the result then reports whether the
  // face was usable.
  if (opaque) place.Fill(c, std::min<i64>(0, extent), 0, std::max<i64>(0, extent), face.height, PixelFor(dc, dc->bkColor));
  if (c.Empty() || !face.Usable()) return face.Usable();

  // Only when an observer is installed: the union of all glyph runs, in unturned coordinates, is
  // turned into a target rectangle and reported with the text and the effective clip; text with no
  // inked runs reports an empty rectangle.
  if (platform::gdi::DrawObserver()) {
    i64 u0 = INT32_MAX, v0 = INT32_MAX, u1 = INT32_MIN, v1 = INT32_MIN;
    for (size_t i = 0; i < points.size(); ++i) {
      const Glyph& glyph = face.Get(points[i]);
      for (const Glyph::Run& run : glyph.runs) {
        u0 = std::min<i64>(u0, pens[i] + glyph.left + run.x0);
        u1 = std::max<i64>(u1, pens[i] + glyph.left + run.x1);
        // Glyph rows count down from the glyph's top, which sits glyph.top above the baseline; the
        // baseline lies face.ascent below the cell's top.
        v0 = std::min<i64>(v0, face.ascent - glyph.top + run.y);
        v1 = std::max<i64>(v1, face.ascent - glyph.top + run.y + 1);
      }
    }
    const RECT ink = u0 < u1 ? place.Box(u0, v0, u1, v1) : RECT{};
    platform::gdi::DrawObserver()(platform::DrawnItem{dc->Target(), true, std::u16string(text), ink, c.clip});
  }

  std::uint32_t ink = PixelFor(dc, dc->textColor);
  // Each run is one row of a glyph, columns x0..x1-1 at row y relative to the glyph's top left,
  // placed at the glyph's pen position plus its left bearing.
  for (size_t i = 0; i < points.size(); ++i) {
    const Glyph& glyph = face.Get(points[i]);
    i64 u = pens[i] + glyph.left, v = face.ascent - glyph.top;
    for (const Glyph::Run& run : glyph.runs) {
      // Unturned text takes the single-row span fill directly; turned text needs the rectangle
      // mapping, where a row becomes a column.
      if (place.turns == 0) {
        FillSpan(c, place.y + v + run.y, place.x + u + run.x0, place.x + u + run.x1, ink);
      } else {
        place.Fill(c, u + run.x0, v + run.y, u + run.x1, v + run.y + 1, ink);
      }
    }
  }
  // Underline, strike-out and prefix marks: rows of the line's cell below or above the baseline.
  auto bar = [&](i64 u0, i64 u1, i64 top) { place.Fill(c, u0, top, u1, top + face.lineThickness, ink); };
  // Underline, prefix marks and strike-out all share the face's line thickness; the underline sits
  // underlineOffset below the baseline and the strike-out strikeOffset above it.
  i64 underline = face.ascent + face.underlineOffset;
  if (logfont.lfUnderline) bar(0, extent, underline);
  if (logfont.lfStrikeOut) bar(0, extent, face.ascent - face.strikeOffset);
  auto penAt = [&](int unit) {
    // Finds the first code point starting at or after the code unit; indices past the last point
    // are clamped so they give the line's end. For "Ok" with unit 1 underlined, the bar runs from
    // pens[1] to pens[2].
    size_t i = size_t(std::lower_bound(units.begin(), units.end(), unit) - units.begin());
    return pens[std::min(i, points.size())];
  };
  for (int unit : underlined) bar(penAt(unit), penAt(unit + 1), underline);
  return true;
}

// A line of DrawTextW: its text, its width and the code units to underline.
struct Line {
  // Text after prefixes are removed, so underlined indexes refer to this string, not to the
  // caller's.
  std::u16string text;
  long long width = 0;
  std::vector<int> underlined;
};

// "&x" underlines x, "&&" is "&", a lone "&" at the end disappears.
std::u16string StripPrefixes(std::u16string_view text, std::vector<int>& underlined) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (++i >= text.size()) break;
      if (text[i] != u'&') underlined.push_back(static_cast<int>(out.size()));
    }
    out.push_back(text[i]);
  }
  return out;
}

std::vector<Line> Layout(FontFace& face, std::u16string_view text, UINT format, long long maxWidth) {
  std::vector<std::u16string_view> paragraphs;
  // Empty text gives no lines, so DrawTextW reports a zero height and a zero-width rectangle for
  // it.
  if (text.empty()) return {};
  if (format & DT_SINGLELINE) {
    paragraphs.push_back(text);
  } else {
    size_t start = 0;
    // The loop runs one step past the end so the text after the last break is emitted too; CR, LF
    // and a CR LF pair each end a line, the pair counting once.
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != u'\n' && text[i] != u'\r') continue;
      paragraphs.push_back(text.substr(start, i - start));
      // Skipping the LF here keeps CR LF from producing an empty line between the two characters.
      if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
    // A final line feed ends the last line; it does not start an empty one.
    if (paragraphs.size() > 1 && paragraphs.back().empty()) paragraphs.pop_back();
  }

  std::vector<Line> lines;
  for (std::u16string_view paragraph : paragraphs) {
    Line whole;
    if (format & DT_NOPREFIX) {
      whole.text = std::u16string(paragraph);
    } else {
      whole.text = StripPrefixes(paragraph, whole.underlined);
    }
    if (format & DT_SINGLELINE) {
      std::erase_if(whole.text, [](char16_t c) { return c == u'\n' || c == u'\r'; });
    }
    whole.width = Width(face, whole.text);
    // Lines are only wrapped with DT_WORDBREAK, never with DT_SINGLELINE, and never when the whole
    // paragraph already fits.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || whole.width <= maxWidth) {
      lines.push_back(std::move(whole));
      continue;
    }
    // Greedy wrapping at spaces; the spaces at a break belong to neither line.
    const std::u16string& s = whole.text;
    size_t start = 0;
    while (start < s.size()) {
      // Each pass of the inner loop tries to add one more word, leading spaces included, and
      // measures the candidate from start so inner spaces count toward the width.
      size_t end = start, fit = std::u16string::npos;
      while (end < s.size()) {
        size_t wordEnd = end;
        while (wordEnd < s.size() && s[wordEnd] == u' ') ++wordEnd;
        while (wordEnd < s.size() && s[wordEnd] != u' ') ++wordEnd;
        // fit is npos only before the first word, so the first word is accepted unmeasured; this
        // guarantees end moves past start and the outer loop always advances.
        if (fit != std::u16string::npos && Width(face, std::u16string_view(s).substr(start, wordEnd - start)) > maxWidth) break;
        fit = end = wordEnd;  // the first word always goes on the line, however wide
      }
      // A word wider than the line alone breaks after a hyphen or slash, if it has one that fits.
      if (Width(face, std::u16string_view(s).substr(start, end - start)) > maxWidth) {
        // Scans from the right so the longest fitting piece ending just after a '-' or '/' wins;
        // at stays above start so a break never leaves an empty line.
        for (size_t at = end - 1; at > start; --at) {
          if ((s[at - 1] == u'-' || s[at - 1] == u'/') &&
              Width(face, std::u16string_view(s).substr(start, at - start)) <= maxWidth) {
            end = at;
            break;
          }
        }
      }
      Line line;
      line.text = s.substr(start, end - start);
      line.width = Width(face, line.text);
      // Underline positions are kept only for units on this line and are re-based to its first
      // unit.
      for (int unit : whole.underlined) {
        if (unit >= int(start) && unit < int(end)) line.underlined.push_back(unit - int(start));
      }
      lines.push_back(std::move(line));
      start = end;
      while (start < s.size() && s[start] == u' ') ++start;
    }
  }
  return lines;
}

}  // namespace

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* advances) {
  HDC__* dc = Valid(handle);
  if (!dc) return FALSE;
  // A null text is only refused when there is something to draw; zero characters with a null
  // pointer still allow the opaque fill.
  if (count > 0 && !text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // ETO_OPAQUE fills the given rectangle in the background colour whatever the background mode;
  // without a rectangle it does nothing here.
  if ((options & ETO_OPAQUE) && rect) {
    Canvas c{dc->Target(), dc->clip, R2_COPYPEN};
    i64 ox = dc->origin.x, oy = dc->origin.y;
    FillRect(c, rect->left + ox, rect->top + oy, rect->right + ox, rect->bottom + oy, PixelFor(dc, dc->bkColor));
  }
  // With no characters the call ends after the optional fill, never reaching DrawLine or its cell
  // background.
  if (count == 0) return TRUE;
  const RECT* clip = (options & ETO_CLIPPED) ? rect : nullptr;
  // Unlike DrawTextW, count here has no terminator form: exactly count code units are drawn, and
  // the cell background is filled only in OPAQUE mode.
  return DrawLine(dc, x, y, std::u16string_view(text, count), advances, clip, dc->bkMode == OPAQUE) ? TRUE : FALSE;
}

int DrawTextW(HDC handle, LPCWSTR text, int count, RECT* rect, UINT format) {
  HDC__* dc = Valid(handle);
  if (!dc || !rect || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  FontFace& face = FaceOf(dc->font);
  // The rectangle's width limits word wrapping; it is taken in 64 bits so an extreme left and
  // right cannot overflow.
  std::vector<Line> lines = Layout(face, View(text, count), format, (long long)rect->right - rect->left);
  long long lineHeight = face.height;
  long long height = lineHeight * static_cast<long long>(lines.size());

  // Measuring sets right to left plus the widest line and bottom to top plus line count times line
  // height, clamped to 32 bits, and draws nothing; a rectangle narrower than a single word ends up
  // wider than given.
  if (format & DT_CALCRECT) {
    long long width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    rect->right = LONG(std::clamp<long long>(rect->left + width, INT32_MIN, INT32_MAX));
    rect->bottom = LONG(std::clamp<long long>(rect->top + height, INT32_MIN, INT32_MAX));
    return int(std::min<long long>(height, INT_MAX));
  }

  long long top = rect->top;
  bool single = format & DT_SINGLELINE;
  // Vertical centring and bottom alignment only apply to single-line text; otherwise lines start
  // at the top. Example: top 5, bottom 35, line height 14 puts the line at 5 + (30 - 14) / 2 = 13.
  if (single && (format & DT_VCENTER)) {
    top = rect->top + ((long long)rect->bottom - rect->top - lineHeight) / 2;
  } else if (single && (format & DT_BOTTOM)) {
    top = rect->bottom - lineHeight;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  bool opaque = dc->bkMode == OPAQUE;
  long long y = top;
  for (const Line& line : lines) {
    long long x = rect->left;
    if (format & DT_CENTER) {
      // A line wider than the rectangle gets a negative offset here and starts left of it; only
      // the clip keeps it inside.
      x = rect->left + ((long long)rect->right - rect->left - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->right - line.width;
    }
    DrawLine(dc, x, y, line.text, nullptr, clip, opaque, line.underlined);
    y += lineHeight;
  }
  // When aligned vertically the result is the distance from the rectangle's top to the line's
  // bottom, 8 + 14 = 22 in the centring example; otherwise it is the total height of all lines.
  long long result = single && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + lineHeight : height;
  return int(std::clamp<long long>(result, 0, INT_MAX));
}

BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, int* fit, int* extents, SIZE* size) {
  HDC__* dc = Valid(handle);
  // A negative count is refused outright, so GetTextExtentPoint32W has no terminator form either.
  if (!dc || count < 0 || (count > 0 && !text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FontFace& face = FaceOf(dc->font);
  long long width = 0;
  int fitting = 0;
  for (int i = 0; i < count; ++i) {
    char32_t c = text[i];
    int units = 1;
    // A high surrogate followed by a low one forms one code point; example 0xD800 0xDC00 gives
    // 0x10000. Any other surrogate is measured as U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      units = 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    width += face.Get(c).advance;
    // Both units of a pair get the same cumulative extent, and fitting counts code units, so a
    // pair counts as two.
    for (int u = 0; u < units; ++u) {
      if (extents) extents[i + u] = int(std::min<long long>(width, INT_MAX));
      // fitting is set whenever the running width is still within maxExtent, so it ends as one
      // past the last unit that fits. Example: "abcd" with maxExtent the width of "abc" gives 3.
      if (width <= maxExtent) fitting = i + u + 1;
    }
    i += units - 1;
  }
  if (fit) *fit = fitting;
  // The height is the font's cell height, the same as tmHeight from GetTextMetricsW.
  if (size) *size = SIZE{LONG(std::min<long long>(width, INT32_MAX)), face.height};
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A zero maximum with no fit or extents output reduces the call to a plain width and height.
  return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* metrics) {
  HDC__* dc = Valid(handle);
  if (!dc || !metrics) return FALSE;
  FontFace& face = FaceOf(dc->font);
  const LOGFONTW& logfont = dc->font->logfont;
  // Built in a local and copied once, so the caller's structure is written whole or not at all.
  TEXTMETRICW tm{};
  tm.tmHeight = face.height;
  tm.tmAscent = face.ascent;
  tm.tmDescent = face.descent;
  // Internal leading is the cell height less the em size; GetTextMetricsW keeps ascent plus
  // descent equal to height through the face's values.
  tm.tmInternalLeading = face.height - face.em;
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = face.aveCharWidth;
  tm.tmMaxCharWidth = face.maxCharWidth;
  // A weight of zero or less reads back as FW_NORMAL.
  tm.tmWeight = logfont.lfWeight > 0 ? logfont.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x20;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = logfont.lfItalic ? 1 : 0;
  tm.tmUnderlined = logfont.lfUnderline ? 1 : 0;
  tm.tmStruckOut = logfont.lfStrikeOut ? 1 : 0;
  tm.tmPitchAndFamily = logfont.lfPitchAndFamily;
  tm.tmCharSet = logfont.lfCharSet;
  *metrics = tm;
  return TRUE;
}

int GetTextFaceW(HDC handle, int count, LPWSTR name) {
  HDC__* dc = Valid(handle);
  if (!dc) return 0;
  const WCHAR* face = dc->font->logfont.lfFaceName;
  int length = 0;
  while (length < LF_FACESIZE - 1 && face[length]) ++length;
  // With no buffer the result is the size needed including the terminator; with one it is the
  // characters copied excluding it. Example: "Tahoma" into count 4 writes "Tah" and a zero and
  // returns 3.
  if (!name) return length + 1;
  // A zero or negative count writes nothing, not even a terminator.
  if (count <= 0) return 0;
  int copied = std::min(length, count - 1);
  std::copy(face, face + copied, name);
  name[copied] = 0;
  return copied;
}
