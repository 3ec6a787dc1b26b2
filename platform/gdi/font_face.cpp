#include "platform/gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "platform/gdi/objects.h"

namespace platform::gdi {
namespace {

constexpr const char* FONT_DIR = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* REGULAR_FILE = "DejaVuSans.ttf";
constexpr const char* BOLD_FILE = "DejaVuSans-Bold.ttf";

// The range sizes are kept in: a glyph of 512 pixels is already larger than
// any screen the program runs on.
constexpr int MAX_EM = 512;

// DejaVu Sans's vertical metrics (font units), used when its file is missing
// so that layout still has sensible numbers.
constexpr int UNITS_PER_EM = 2048, WIN_ASCENT = 1901, kWinDescent = 483;

struct Library {
  FT_Library library = nullptr;
  FT_Face faces[2] = {};  // regular, bold
  bool tried[2] = {};

  Library() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }

  FT_Face Face(bool bold) {
    int i = bold ? 1 : 0;
    if (!tried[i]) {
      tried[i] = true;
      std::string path = std::string(FONT_DIR) + (bold ? BOLD_FILE : REGULAR_FILE);
      if (!library || FT_New_Face(library, path.c_str(), 0, &faces[i]) != 0) {
        faces[i] = nullptr;
        std::fprintf(stderr, "lunetta: cannot load the font %s (package fonts-dejavu-core); text will not show\n",
                     path.c_str());
      }
    }
    return faces[i];
  }
};

Library& Fonts() {
  static Library library;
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
