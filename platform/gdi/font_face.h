// SPDX-License-Identifier: GPL-3.0-or-later
// One size and style of DejaVu Sans with its glyphs, rendered by FreeType in
// black and white once and kept. Internal to platform/gdi.
//
// Every LOGFONTW with the same pixel size, cell height, weight class and
// slant shares one face; faces live until the process ends, so a font that
// is created and deleted at every paint still finds its glyphs rendered.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

namespace platform::gdi {

struct Glyph {
  struct Run {
    int y, x0, x1;  // x0..x1-1 of row y, relative to the glyph's box
  };
  int advance = 0;  // pixels to the next glyph's origin
  int left = 0;     // box's left edge from the origin
  int top = 0;      // box's top edge above the baseline
  int width = 0, height = 0;
  std::vector<Run> runs;  // the black pixels, row by row
};

class FontFace {
 public:
  FontFace(int emPixels, int cellHeight, bool bold, bool italic);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The glyph of a code point; the font's missing-glyph box when it has none.
  const Glyph& Get(char32_t codePoint);
  // False when the font file could not be loaded: text then measures but shows nothing.
  bool Usable() const { return usable_; }

  int em = 0;                  // character height: the size the outlines are scaled to
  int ascent = 0;              // cell top to baseline
  int descent = 0;             // baseline to cell bottom
  int height = 0;              // ascent + descent
  int aveCharWidth = 0;        // advance of 'x'
  int maxCharWidth = 0;        // widest advance in the font
  int underlineOffset = 0;     // underline's top row below the baseline
  int strikeOffset = 0;        // strike-out's top row above the baseline
  int lineThickness = 1;       // of underline and strike-out
  bool bold = false;
  bool italic = false;

 private:
  void Render(char32_t codePoint, Glyph& glyph);

  void* face_ = nullptr;  // FT_Face, owned by the shared library state
  bool usable_ = false;
  Glyph ascii_[128];
  bool asciiReady_[128] = {};
  std::unordered_map<char32_t, Glyph> others_;
};

// The face for a logical font (shared, never freed).
FontFace& FaceFor(const LOGFONTW& font);
// Quarter turns counter-clockwise of a font's escapement: 0..3 (3: text runs downwards).
int QuarterTurns(const LOGFONTW& font);

// Code points of UTF-16 text; an unpaired surrogate is U+FFFD.
void DecodeUtf16(std::u16string_view text, std::vector<char32_t>& out, std::vector<int>* unitIndex = nullptr);

}  // namespace platform::gdi
