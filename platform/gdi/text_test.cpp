// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts, text output and text layout.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/font_face.h"
#include "platform/gdi/test_canvas.h"
#include "platform/surface.h"

namespace platform::gdi::testing {
namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, BYTE italic = 0, LONG escapement = 0) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  // Escapement and orientation are set equal, which is the case the turned-text test draws.
  lf.lfEscapement = lf.lfOrientation = escapement;
  const char16_t face[] = u"Tahoma";  // any face name is drawn as DejaVu Sans
  // std::end includes the string's terminating zero, so the face name is copied terminated.
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

class TextTest : public CanvasTest {
 protected:
  // An 80 by 40 canvas leaves room for lines of text and for a turned line's height and width.
  TextTest() : CanvasTest(80, 40) {
    legend_[ToPixel(RED)] = 'r';
    legend_[ToPixel(BLUE)] = 'b';
  }

  TEXTMETRICW Metrics() {
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc_, &tm));
    return tm;
  }

  int Extent(const std::u16string& text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size));
    return size.cx;
  }

  // The same text drawn with ExtTextOutW at (x, y) on a fresh surface of this size.
  Surface Reference(const std::u16string& text, int x, int y) {
    // A fresh white surface of the fixture's size, so its pixels can be compared with surface_ as
    // a whole.
    Surface s(surface_.width, surface_.height);
    HDC dc = CreateSurfaceDC(&s, POINT{0, 0}, RECT{0, 0, s.width, s.height});
    // Borrows whatever font dc_ has selected, so the reference is drawn with the font under test.
    SelectObject(dc, GetCurrentObject(dc_, OBJ_FONT));
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), UINT(text.size()), nullptr);
    // The stock font is reselected so the borrowed font is no longer selected in the context when
    // it is destroyed.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DestroySurfaceDC(dc);
    return s;
  }
};

TEST_F(TextTest, FontHeightIsTheCharacterHeightWhenNegativeAndTheCellHeightWhenPositive) {
  // The fixture's context starts with the stock system font selected.
  TEXTMETRICW system = Metrics();
  EXPECT_GE(system.tmHeight, 13);  // about 22 lines on the 320-pixel screen
  EXPECT_LE(system.tmHeight, 16);
  // The cell height splits exactly into ascent and descent for the system font.
  EXPECT_EQ(system.tmAscent + system.tmDescent, system.tmHeight);

  const struct {
    LONG height;
    LONG character, cell;  // expected; 0: not fixed by the rule
  } cases[] = {{-12, 12, 0}, {-20, 20, 0}, {-7, 7, 0}, {16, 0, 16}, {30, 0, 30}, {13, 0, 13}};
  for (const auto& c : cases) {
    HFONT font = MakeFont(c.height);
    SelectObject(dc_, font);
    TEXTMETRICW tm = Metrics();
    if (c.character) {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.character) << c.height;
    }
    if (c.cell) {
      EXPECT_EQ(tm.tmHeight, c.cell) << c.height;
    }
    EXPECT_GE(tm.tmInternalLeading, 0) << c.height;
    // The font is deselected before DeleteObject so the context never holds a deleted font.
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  // Height 0 asks for the default size, which must match the system font's cell height.
  HFONT zero = MakeFont(0);
  SelectObject(dc_, zero);
  EXPECT_EQ(Metrics().tmHeight, system.tmHeight);
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(zero);
}

TEST_F(TextTest, BoldIsWiderAndHeavierAndItalicLeansRight) {
  auto draw = [&](HFONT font) {
    RECT all{0, 0, 80, 40};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc_, font);
    int width = Extent(u"Mmm");
    ExtTextOutW(dc_, 2, 2, 0, nullptr, u"Mmm", 3, nullptr);
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    // Each drawing starts from a white canvas, so the black pixel count is the ink of "Mmm" alone.
    return std::pair{width, Count(RGB(0, 0, 0))};
  };
  auto [regularWidth, regularInk] = draw(MakeFont(-20));
  auto [boldWidth, boldInk] = draw(MakeFont(-20, FW_BOLD));
  EXPECT_GT(boldWidth, regularWidth);
  // Bold must add more than a quarter more ink: with 100 regular pixels, more than 125.
  EXPECT_GT(boldInk, regularInk * 5 / 4);

  // The stem of an "l": upright its top and bottom pixels share a column.
  auto stem = [&](HFONT font) {
    RECT all{0, 0, 80, 40};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc_, font);
    ExtTextOutW(dc_, 10, 2, 0, nullptr, u"l", 1, nullptr);
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    RECT ink = Ink();
    auto firstInk = [&](int y) {
      for (int x = 0; x < 80; ++x) {
        if (surface_.At(x, y) != 0xFFFFFF) return x;
      }
      return -1;
    };
    // Column of the first ink in the top row minus that in the bottom row: 0 for an upright stem,
    // positive when the top lies further right.
    return firstInk(ink.top) - firstInk(ink.bottom - 1);
  };
  EXPECT_EQ(stem(MakeFont(-24)), 0);
  EXPECT_GT(stem(MakeFont(-24, FW_NORMAL, 1)), 2);
}

TEST_F(TextTest, OpaqueModeFillsTheTextCellWithTheBackgroundColour) {
  // The default background mode is opaque, so the cell is filled in blue around the red text.
  SetTextColor(dc_, RED);
  SetBkColor(dc_, BLUE);
  ExtTextOutW(dc_, 3, 4, 0, nullptr, u"Hi", 2, nullptr);
  TEXTMETRICW tm = Metrics();
  RECT cell{3, 4, 3 + Extent(u"Hi"), 4 + tm.tmHeight};
  // The ink box equals the cell exactly: the extent's width by tmHeight, starting at the drawing
  // point.
  EXPECT_EQ(Box(Ink()), Box(cell));
  EXPECT_GT(Count(RED), 0);
  // Every pixel of the cell is text or background; none is left white.
  EXPECT_EQ(Count(RED) + Count(BLUE), (cell.right - cell.left) * (cell.bottom - cell.top));

  RECT all{0, 0, 80, 40};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc_, TRANSPARENT);
  ExtTextOutW(dc_, 3, 4, 0, nullptr, u"Hi", 2, nullptr);
  EXPECT_EQ(Count(BLUE), 0);
  // In transparent mode only the red glyph pixels change the white canvas.
  EXPECT_EQ(Count(RED) + Count(RGB(255, 255, 255)), 80 * 40);
}

TEST_F(TextTest, EscapementOf2700TurnsTheTextToRunDownwardsLeftOfItsPoint) {
  // A thin weight, measured and drawn both upright and turned, so the two can be compared pixel
  // for pixel.
  HFONT upright = MakeFont(-13, FW_THIN);
  SelectObject(dc_, upright);
  TEXTMETRICW tm = Metrics();
  int width = Extent(u"Jan");
  Surface flat = Reference(u"Jan", 0, 0);
  HFONT turned = MakeFont(-13, FW_THIN, 0, 2700);
  SelectObject(dc_, turned);
  SetBkMode(dc_, TRANSPARENT);
  EXPECT_EQ(Extent(u"Jan"), width);  // measured unturned
  // Drawing at x = 5 + tmHeight places the turned cell in columns 5 to 5 + tmHeight - 1, which the
  // ink bounds below check.
  ExtTextOutW(dc_, 5 + tm.tmHeight, 2, 0, nullptr, u"Jan", 3, nullptr);
  // Unturned pixel (u, v) lands at (x - 1 - v, y + u): the text's top faces right.
  for (int v = 0; v < tm.tmHeight; ++v) {
    for (int u = 0; u < width; ++u) {
      // Column x - 1 - v means the cell's top row lands just left of the drawing point and later
      // rows further left.
      ASSERT_EQ(surface_.At(5 + tm.tmHeight - 1 - v, 2 + u), flat.At(u, v)) << u << "," << v;
    }
  }
  RECT ink = Ink();
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.right, 5 + tm.tmHeight);
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(upright);
  DeleteObject(turned);
}

TEST_F(TextTest, CalcRectMeasuresLinesWordWrapsAndKeepsALongWordWhole) {
  TEXTMETRICW tm = Metrics();
  // All expected sizes are built from the measured extents and line height, so the cases hold for
  // any font size.
  int h = tm.tmHeight;
  int twoWords = Extent(u"aaa bbb"), word = Extent(u"ccccccc");
  const struct {
    const char16_t* text;
    UINT format;
    int width;  // of the rectangle given
    int right, bottom;
  } cases[] = {
      {u"aaa bbb", DT_SINGLELINE, 1, twoWords, h},
      {u"aaa bbb ccccccc", DT_WORDBREAK, twoWords, std::max(twoWords, word), 2 * h},
      {u"aaa bbb ccccccc", DT_WORDBREAK, 1, word, 3 * h},  // wider than asked: no word is cut
      {u"aaa bbb\nccccccc\n", 0, 1, std::max(twoWords, word), 2 * h},  // a final line feed adds no line
      {u"aaa bbb\r\nccccccc", DT_SINGLELINE, 1, Extent(u"aaa bbbccccccc"), h},
      {u"", 0, 50, 0, 0},
  };
  for (const auto& c : cases) {
    // The bottom of 7 does not matter: DT_CALCRECT replaces right and bottom from the layout.
    RECT r{4, 6, 4 + c.width, 7};
    // A count of -1 makes DrawTextW read the text up to its terminator.
    int height = DrawTextW(dc_, c.text, -1, &r, c.format | DT_CALCRECT);
    std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(height, c.bottom) << name;
    EXPECT_EQ(Box(r), Box(RECT{4, 6, 4 + c.right, 6 + c.bottom})) << name;
  }
  EXPECT_EQ(Count(RGB(255, 255, 255)), 80 * 40);  // measuring draws nothing
}

TEST_F(TextTest, DrawTextAlignsEachLineAndClipsToTheRectangle) {
  SetBkMode(dc_, TRANSPARENT);
  TEXTMETRICW tm = Metrics();
  // A 60 by 30 rectangle, which the expected offsets (60 - w) / 2 and (30 - tmHeight) / 2 use.
  RECT r{10, 5, 70, 35};
  int w = Extent(u"Ok");
  const struct {
    UINT format;
    int x, y, result;
  } cases[] = {
      {DT_LEFT | DT_TOP, 10, 5, tm.tmHeight},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 10 + (60 - w) / 2, 5 + (30 - tm.tmHeight) / 2,
       (30 - tm.tmHeight) / 2 + tm.tmHeight},
      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 70 - w, 35 - tm.tmHeight, 30},
      {DT_CENTER | DT_VCENTER, 10 + (60 - w) / 2, 5, tm.tmHeight},  // centring downwards needs one line
  };
  for (const auto& c : cases) {
    RECT all{0, 0, 80, 40};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT given = r;
    EXPECT_EQ(DrawTextW(dc_, u"Ok", 2, &given, c.format), c.result) << c.format;
    // The whole surface must match "Ok" drawn by ExtTextOutW at the expected point.
    EXPECT_TRUE(surface_.pixels == Reference(u"Ok", c.x, c.y).pixels) << c.format;
  }

  RECT all{0, 0, 80, 40};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // A 10 by 4 rectangle, smaller than the words, so any ink outside it would show that clipping
  // failed.
  RECT small{20, 10, 30, 14};
  DrawTextW(dc_, u"Wide Words", -1, &small, DT_CENTER | DT_WORDBREAK);
  RECT ink = Ink();
  EXPECT_GE(ink.left, 20);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.right, 30);
  EXPECT_LE(ink.bottom, 14);
  DrawTextW(dc_, u"Wide Words", -1, &small, DT_CENTER | DT_NOCLIP);
  // With DT_NOCLIP the centred wide line starts left of the rectangle and is drawn there.
  EXPECT_LT(Ink().left, 20);
}

TEST_F(TextTest, AmpersandsUnderlineTheCharactersAfterThemUnlessNoPrefix) {
  SetBkMode(dc_, TRANSPARENT);
  RECT r{2, 2, 80, 40};
  DrawTextW(dc_, u"&Ok", -1, &r, DT_NOPREFIX);
  Surface literal = surface_;
  // With DT_NOPREFIX the ampersand is drawn as a character, just as ExtTextOutW draws it.
  EXPECT_TRUE(literal.pixels == Reference(u"&Ok", 2, 2).pixels);

  RECT all{0, 0, 80, 40};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawTextW(dc_, u"&O&k", -1, &r, 0);
  Surface plain = Reference(u"Ok", 2, 2);
  int o = Extent(u"O"), ok = Extent(u"Ok");
  TEXTMETRICW tm = Metrics();
  int underO = 0, underK = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (surface_.At(x, y) == plain.At(x, y)) continue;
      // The only difference: lines under both characters, below the baseline.
      EXPECT_GE(x, 2);
      EXPECT_LT(x, 2 + ok);
      // Differences lie below the baseline, at or after row 2 + tmAscent.
      EXPECT_GT(y, 2 + tm.tmAscent - 1);
      // Each differing pixel is counted under 'O' or 'k' by whether it lies left of the end of
      // "O".
      ++(x < 2 + o ? underO : underK);
    }
  }
  // At least as many pixels as each character's width less one, so a bar need not reach a
  // character's last column.
  EXPECT_GE(underO, o - 1);
  EXPECT_GE(underK, ok - o - 1);

  RECT measure{0, 0, 100, 0};
  DrawTextW(dc_, u"a&&b", -1, &measure, DT_CALCRECT);
  // "&&" measures as a single ampersand.
  EXPECT_EQ(measure.right, Extent(u"a&b"));
}

TEST_F(TextTest, ExtTextOutOpaqueRectangleClippingAndAdvances) {
  SetBkMode(dc_, TRANSPARENT);
  SetBkColor(dc_, BLUE);
  RECT r{5, 5, 15, 12};
  // ETO_OPAQUE fills the rectangle even in transparent mode, and ETO_CLIPPED keeps text drawn from
  // row 0 inside rows 5 to 11.
  ExtTextOutW(dc_, 6, 0, ETO_OPAQUE | ETO_CLIPPED, &r, u"WWWWW", 5, nullptr);
  RECT ink = Ink();
  EXPECT_EQ(Box(ink), Box(r));  // the rectangle is filled and the text kept inside it
  // All 10 by 7 pixels of the rectangle are background or text.
  EXPECT_EQ(Count(BLUE) + Count(RGB(0, 0, 0)), 10 * 7);

  RECT all{0, 0, 80, 40};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int advances[] = {20, 20};
  // With advances of 20, the second "l" starts 20 pixels after the first instead of after its own
  // advance.
  ExtTextOutW(dc_, 0, 0, 0, nullptr, u"ll", 2, advances);
  Surface second = Reference(u"l", 20, 0);
  Surface first = Reference(u"l", 0, 0);
  for (size_t i = 0; i < surface_.pixels.size(); ++i) {
    // White is 0xFFFFFF and black 0, so the smaller of two pixels is the union of two
    // black-on-white drawings.
    ASSERT_EQ(surface_.pixels[i], std::min(first.pixels[i], second.pixels[i])) << i;
  }
}

TEST_F(TextTest, ExtentsCountEveryCodeUnitAndTellHowManyFit) {
  int abc = Extent(u"abc");
  int fit = 0, extents[4] = {};
  SIZE size{};
  // abc is the width of the first three characters, so exactly three fit.
  ASSERT_TRUE(GetTextExtentExPointW(dc_, u"abcd", 4, abc, &fit, extents, &size));
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(extents[2], abc);
  EXPECT_EQ(extents[3], size.cx);
  EXPECT_EQ(size.cy, Metrics().tmHeight);
  // A character beyond the 16-bit plane is two code units; an unpaired half is replaced.
  const char16_t moon[] = {0xD83C, 0xDF19, u'a', 0xDC00, 0};  // U+1F319, from a fallback font
  ASSERT_TRUE(GetTextExtentExPointW(dc_, moon, 4, 1000, &fit, extents, &size));
  // A limit of 1000 is wide enough that all four units fit.
  EXPECT_EQ(fit, 4);
  // Both units of the pair report the same cumulative extent.
  EXPECT_EQ(extents[0], extents[1]);
  EXPECT_GT(extents[0], 0);
  // Drawing the same units, lone surrogate included, succeeds.
  EXPECT_TRUE(ExtTextOutW(dc_, 0, 0, 0, nullptr, moon, 4, nullptr));
  // A count of -1 is rejected, not read as terminated text.
  EXPECT_FALSE(GetTextExtentPoint32W(dc_, u"a", -1, &size));
}

// A note in several scripts: every character that any installed font has is
// drawn from one that has it, never as the missing-glyph box. The fallback
// fonts come with scripts/install-deps (fonts-droid-fallback, fonts-symbola).
TEST_F(TextTest, ANoteInManyScriptsDrawsNoEmptyBox) {
  // MakeFont(-14) stays selected, and Reference borrows it for every character drawn below.
  SelectObject(dc_, MakeFont(-14));
  SetBkMode(dc_, TRANSPARENT);
  const std::vector<std::uint32_t> blank = Surface(80, 40).pixels;
  // A private character that no font has: the box.
  const std::vector<std::uint32_t> boxPixels = Reference(u"\U0010FFFD", 2, 2).pixels;
  ASSERT_NE(boxPixels, blank) << "the missing-glyph box draws something";

  const std::u16string note = u"日本語のメモ 月経 🌙🌸😀 Ωμέγα Жизнь ★♀✓€";
  std::vector<char32_t> points;
  DecodeUtf16(note, points);
  for (char32_t c : points) {
    if (c == U' ') continue;
    std::u16string one;
    if (c >= 0x10000) {
      // A code point above the 16-bit plane is split back into a surrogate pair so Reference draws
      // it alone; example 0x10000 becomes 0xD800, 0xDC00.
      one = {char16_t(0xD800 + ((c - 0x10000) >> 10)), char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
    } else {
      one = {char16_t(c)};
    }
    const std::vector<std::uint32_t> drawn = Reference(one, 2, 2).pixels;
    EXPECT_NE(drawn, boxPixels) << "U+" << std::hex << std::uppercase << unsigned(c)
                                << " is an empty box: is its font installed (scripts/install-deps)?";
    // Spaces are skipped above because they rightly draw nothing.
    EXPECT_NE(drawn, blank) << "U+" << std::hex << unsigned(c) << " drew nothing";
  }

  // The emoji presentation selector after an emoji, and joiners, show nothing.
  EXPECT_EQ(Extent(u"🌙\uFE0F"), Extent(u"🌙"));
  // A joiner followed by the selector leaves the surface blank.
  EXPECT_EQ(Reference(u"\u200D\uFE0F", 2, 2).pixels, blank);
}

}  // namespace
}  // namespace platform::gdi::testing
