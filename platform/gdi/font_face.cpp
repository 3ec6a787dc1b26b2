#include "platform/gdi/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/translation.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {
namespace {

// The user-interface font, when installed; fontconfig otherwise gives the
// desktop's sans.
constexpr const char* UI_FAMILY = "DejaVu Sans";

// The range sizes are kept in: a glyph of 512 pixels is already larger than
// any screen the program runs on.
constexpr int MAX_EM = 512;

// DejaVu Sans's vertical metrics (font units), used when its file is missing
// so that layout still has sensible numbers.
constexpr int UNITS_PER_EM = 2048, WIN_ASCENT = 1901, kWinDescent = 483;

// Code points that draw nothing in any font: variation selectors (the emoji
// presentation one follows many emoji), joiners and other format marks. A
// font that lacks them must not show them as boxes.
bool IsInvisibleMark(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0xFEFF || (c >= 0xE0100 && c <= 0xE01EF);
}

// FreeType and fontconfig, opened once: the user-interface font in its two
// weights, and the installed fonts that stand in for it, in fontconfig's
// order of preference, for characters it lacks.
class Library {
 public:
  Library() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
#ifdef __SANITIZE_ADDRESS__
    // fontconfig 2.14 loses a pattern while it reads a <rejectfont> rule
    // (Debian's 70-no-bitmaps.conf), once per process: its memory, not ours,
    // and nothing here can free it. Only this call is exempt; every pattern
    // and font set made below is still checked.
    __lsan_disable();
    config_ = FcInitLoadConfigAndFonts();
    __lsan_enable();
#else
    config_ = FcInitLoadConfigAndFonts();
#endif
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  FT_Face Face(bool bold) {
    Weight& w = weights_[bold ? 1 : 0];
    if (!w.tried) {
      w.tried = true;
      FcPattern* match = nullptr;
      if (FcPattern* pattern = Pattern(bold)) {
        FcResult result = FcResultNoMatch;
        match = FcFontMatch(config_, pattern, &result);
        FcPatternDestroy(pattern);
      }
      w.face = match ? Load(match) : nullptr;
      if (match) FcPatternDestroy(match);
      if (!w.face) {
        std::fprintf(stderr, "lunetta: %s\n",
                     Format(Tr("no font found for %s (package fonts-dejavu-core); text will not show"), UI_FAMILY)
                         .c_str());
      }
    }
    return w.face;
  }

  // A font that has the character, in fontconfig's order for the user-interface
  // font (so the desktop's choice of CJK font counts), or null when no
  // installed font has it. Colour fonts are passed over: text is drawn in one
  // colour. Each character is looked up once.
  FT_Face FallbackFor(char32_t c, bool bold) {
    Weight& w = weights_[bold ? 1 : 0];
    auto found = w.fallbacks.find(c);
    if (found != w.fallbacks.end()) return found->second;
    if (!w.sorted && config_) {
      if (FcPattern* pattern = Pattern(bold)) {
        FcResult result = FcResultNoMatch;
        // Untrimmed: a font that adds nothing to those before it may still be
        // the one without colour for a character.
        w.sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
      }
    }
    FT_Face face = nullptr;
    for (int i = 0; w.sorted && i < w.sorted->nfont && !face; ++i) {
      FcPattern* font = w.sorted->fonts[i];
      FcCharSet* chars = nullptr;
      FcBool colour = FcFalse, outline = FcTrue;
      FcPatternGetBool(font, FC_COLOR, 0, &colour);
      FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
      if (colour || !outline) continue;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c)) continue;
      face = Load(font);
      if (face && FT_Get_Char_Index(face, c) == 0) face = nullptr;
    }
    w.fallbacks.emplace(c, face);
    return face;
  }

 private:
  struct Weight {
    bool tried = false;
    FT_Face face = nullptr;
    FcFontSet* sorted = nullptr;
    std::unordered_map<char32_t, FT_Face> fallbacks;
  };

  FcPattern* Pattern(bool bold) const {
    if (!config_) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(UI_FAMILY));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
  }

  // One FT_Face per file and index, shared by every size and both weights.
  FT_Face Load(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (!library_ || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    auto key = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
    auto loaded = faces_.find(key);
    if (loaded != faces_.end()) return loaded->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, key.first.c_str(), index, &face) != 0) face = nullptr;
    faces_.emplace(key, face);
    return face;
  }

  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  Weight weights_[2];  // regular, bold
  std::map<std::pair<std::string, int>, FT_Face> faces_;
};

Library& Fonts() {
  // Never destroyed: faces stay in use until the very end.
  static Library& library = *new Library;
  return library;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

FontFace::FontFace(int emPixels, int cellHeight, bool isBold, bool isItalic) : em(emPixels), bold(isBold), italic(isItalic) {
  FT_Face face = Fonts().Face(bold);
  face_ = face;
  usable_ = face != nullptr;
  int unitsPerEm = UNITS_PER_EM, winAscent = WIN_ASCENT, winDescent = kWinDescent;
  if (face) {
    unitsPerEm = face->units_per_EM;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
    }
  }
  if (cellHeight > 0) {
    height = cellHeight;
    ascent = Round(double(cellHeight) * winAscent / (winAscent + winDescent));
    descent = height - ascent;
  } else {
    ascent = Round(double(em) * winAscent / unitsPerEm);
    descent = Round(double(em) * winDescent / unitsPerEm);
    height = ascent + descent;
  }
  lineThickness = std::max(1, Round(em / 14.0));
  underlineOffset = std::max(1, Round(em / 10.0));
  strikeOffset = Round(em * 0.3);
  if (face) {
    maxCharWidth = static_cast<int>(std::ceil(double(face->max_advance_width) * em / unitsPerEm));
  }
  aveCharWidth = Get(U'x').advance;
  if (!face) {
    aveCharWidth = std::max(1, em / 2);
    maxCharWidth = em;
  }
}

const Glyph& FontFace::Get(char32_t codePoint) {
  if (codePoint < 128) {
    if (!asciiReady_[codePoint]) {
      Render(codePoint, ascii_[codePoint]);
      asciiReady_[codePoint] = true;
    }
    return ascii_[codePoint];
  }
  auto it = others_.find(codePoint);
  if (it != others_.end()) return it->second;
  Glyph& glyph = others_[codePoint];
  Render(codePoint, glyph);
  return glyph;
}

void FontFace::Render(char32_t codePoint, Glyph& glyph) {
  auto* face = static_cast<FT_Face>(face_);
  if (!face) {
    glyph.advance = std::max(1, em / 2);
    return;
  }
  if (IsInvisibleMark(codePoint) && FT_Get_Char_Index(face, codePoint) == 0) return;  // no box, no advance
  // A character the font lacks comes from a font that has it, at the same
  // size on the same baseline; the box only when no installed font has it.
  if (codePoint >= 128 && FT_Get_Char_Index(face, codePoint) == 0) {
    if (FT_Face fallback = Fonts().FallbackFor(codePoint, bold)) face = fallback;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
  // Italic is the upright outline slanted by about 12 degrees: the package
  // holds no oblique faces.
  FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
  FT_Set_Transform(face, italic ? &shear : nullptr, nullptr);
  int error = FT_Load_Char(face, FT_ULong(codePoint), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  FT_Set_Transform(face, nullptr, nullptr);
  if (error) {
    glyph.advance = std::max(1, em / 2);
    return;
  }
  FT_GlyphSlot slot = face->glyph;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
    int x = 0;
    while (x < glyph.width) {
      auto bit = [&](int i) { return (row[i >> 3] >> (7 - (i & 7))) & 1; };
      if (!bit(x)) {
        ++x;
        continue;
      }
      int start = x;
      while (x < glyph.width && bit(x)) ++x;
      glyph.runs.push_back(Glyph::Run{y, start, x});
    }
  }
}

FontFace& FaceFor(const LOGFONTW& font) {
  long long h = font.lfHeight;
  int em = PointsToPixels(SYSTEM_FONT_POINTS), cell = 0;  // 0: the system font's
  if (h < 0) {
    em = static_cast<int>(std::min<long long>(-h, MAX_EM));
  } else if (h > 0) {
    // A cell height: the character height is the cell less the room for accents.
    cell = static_cast<int>(std::min<long long>(h, MAX_EM * (WIN_ASCENT + kWinDescent) / UNITS_PER_EM));
    em = std::max(1, Round(double(cell) * UNITS_PER_EM / (WIN_ASCENT + kWinDescent)));
  }
  bool bold = font.lfWeight >= FW_SEMIBOLD;
  bool italic = font.lfItalic != 0;
  // Never destroyed, like the handle table: fonts may be used until the very end.
  static auto& faces = *new std::map<std::tuple<int, int, bool, bool>, std::unique_ptr<FontFace>>;
  auto& slot = faces[{em, cell, bold, italic}];
  if (!slot) slot = std::make_unique<FontFace>(em, cell, bold, italic);
  return *slot;
}

int QuarterTurns(const LOGFONTW& font) {
  long long tenths = ((font.lfEscapement % 3600) + 3600) % 3600;
  return static_cast<int>(((tenths + 450) / 900) % 4);
}

FontFace& FaceOf(HFONT__* font) {
  if (!font->face) font->face = &FaceFor(font->logfont);
  return *font->face;
}

void DecodeUtf16(std::u16string_view text, std::vector<char32_t>& out, std::vector<int>* unitIndex) {
  out.clear();
  if (unitIndex) unitIndex->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    size_t start = i;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    out.push_back(c);
    if (unitIndex) unitIndex->push_back(static_cast<int>(start));
  }
}

}  // namespace platform::gdi
