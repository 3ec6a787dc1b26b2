// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps, blits, bitmap resources, the screen and PNG output.
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bitmap_resources.h"
#include "core/last_error.h"
#include "platform/gdi.h"
#include "platform/gdi/test_canvas.h"
#include "platform/surface.h"

namespace platform::gdi::testing {
namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF GREEN = RGB(0, 255, 0);

using Rows = std::vector<std::string>;

// Bits per pixel as reported by GetObjectW, or 0 when that call fails.
int BitsPerPixel(HBITMAP bitmap) {
  BITMAP info{};
  return GetObjectW(bitmap, sizeof info, &info) ? info.bmBitsPixel : 0;
}

// Adds letters for red, blue and green to legend_ and makes memory_, a memory context compatible
// with dc_, for the tests to select bitmaps into.
class BlitTest : public CanvasTest {
 protected:
  BlitTest() : CanvasTest(8, 4) {
    legend_[ToPixel(RED)] = 'r';
    legend_[ToPixel(BLUE)] = 'b';
    legend_[ToPixel(GREEN)] = 'g';
    memory_ = CreateCompatibleDC(dc_);
  }
  ~BlitTest() override {
    // The first displaced object goes back into memory_ before the bitmaps are deleted, so that
    // none is deleted while it is selected.
    if (old_) SelectObject(memory_, old_);
    for (HBITMAP b : bitmaps_) DeleteObject(b);
    DeleteDC(memory_);
  }

  // Selects a new bitmap into the memory context.
  void Use(HBITMAP bitmap) {
    HGDIOBJ previous = SelectObject(memory_, bitmap);
    // Only the first displaced object is kept; later ones are bitmaps already held in bitmaps_,
    // which the destructor deletes.
    if (!old_) old_ = previous;
    bitmaps_.push_back(bitmap);
  }

  HDC memory_;
  HGDIOBJ old_ = nullptr;
  std::vector<HBITMAP> bitmaps_;
};

// A fresh memory context makes 1-bit bitmaps, and 20 pixels pad to two 16-bit words, or 4 bytes.
// Once a colour bitmap is selected the context makes 32-bit ones; a zero size gives a 1 by 1
// monochrome bitmap, and negative or unmakeable sizes give null.
TEST_F(BlitTest, AFreshMemoryContextIsMonochromeAndCompatibleBitmapsFollowItsSurface) {
  HBITMAP mono = CreateCompatibleBitmap(memory_, 20, 3);
  HBITMAP colour = CreateCompatibleBitmap(dc_, 20, 3);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(mono, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 20);
  EXPECT_EQ(info.bmHeight, 3);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(info.bmWidthBytes, 4);  // rows of 16-bit words
  EXPECT_EQ(BitsPerPixel(colour), 32);
  Use(colour);
  HBITMAP again = CreateCompatibleBitmap(memory_, 2, 2);
  EXPECT_EQ(BitsPerPixel(again), 32);
  HBITMAP empty = CreateCompatibleBitmap(dc_, 0, 5);
  EXPECT_EQ(BitsPerPixel(empty), 1);
  EXPECT_EQ(CreateCompatibleBitmap(dc_, -1, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc_, 1 << 20, 1 << 20), nullptr);  // refused, not a crash
  for (HBITMAP b : {mono, again, empty}) DeleteObject(b);
}

TEST_F(BlitTest, AMonochromeSourceIsDrawnInTheDestinationsTextAndBackgroundColours) {
  // Width 3: each row is padded to two bytes. 1 bits are white.
  const unsigned char bits[] = {0b10100000, 0xFF, 0b01000000, 0xFF};
  // Row 0 reads 101 and row 1 reads 010; white shows the background blue and black the text red,
  // giving brb over rbr at (1, 1).
  Use(CreateBitmap(3, 2, 1, 1, bits));
  SetTextColor(dc_, RED);
  SetBkColor(dc_, BLUE);
  ASSERT_TRUE(BitBlt(dc_, 1, 1, 3, 2, memory_, 0, 0, SRCCOPY));
  EXPECT_EQ(Picture(), (Rows{"........", ".brb....", ".rbr....", "........"}));
}

// The agenda's pictures: a drop ORed onto a coloured box shows the box colour
// where it is black, and a mark ANDed onto a box is black where it is black.
TEST_F(BlitTest, PaintAndAndWithMonochromePicturesKeepTheirBlackParts) {
  // Row 0 is white, black, white; row 1 is all black.
  static const char drop[] = ".#.###";  // 3 x 2
  RegisterBitmapResource(BitmapResource{9001, BitmapFormat::Text, 3, 2, drop, sizeof drop - 1});
  HBITMAP picture = LoadBitmapW(nullptr, MAKEINTRESOURCEW(9001));
  ASSERT_NE(picture, nullptr);
  Use(picture);
  HBRUSH green = CreateSolidBrush(GREEN);
  RECT box{0, 0, 8, 4};
  FillRect(dc_, &box, green);
  // OR with green keeps white and shows green where the drop is black, giving g.g over ggg at x 1
  // to 3; AND at x 5 shows green where it is white and keeps black, giving g#g over ###.
  BitBlt(dc_, 1, 1, 3, 2, memory_, 0, 0, SRCPAINT);
  BitBlt(dc_, 5, 1, 3, 2, memory_, 0, 0, SRCAND);
  EXPECT_EQ(Picture(), (Rows{"gggggggg", "g.g.gg#g", "ggggg###", "gggggggg"}));
  DeleteObject(green);
}

TEST_F(BlitTest, AColourSourceBecomesWhiteWhereItHasItsBackgroundColour) {
  HBITMAP colour = CreateCompatibleBitmap(dc_, 4, 1);
  Use(colour);
  // The source pixels alternate blue, red, blue, red.
  for (int x = 0; x < 4; ++x) SetPixel(memory_, x, 0, x % 2 ? RED : BLUE);
  HDC maskDc = CreateCompatibleDC(dc_);
  HBITMAP mask = CreateCompatibleBitmap(maskDc, 4, 1);  // monochrome
  HGDIOBJ old = SelectObject(maskDc, mask);
  SetBkColor(memory_, RED);
  // With the source's background colour red, red turns white and blue black: black, white, black,
  // white.
  ASSERT_TRUE(BitBlt(maskDc, 0, 0, 4, 1, memory_, 0, 0, SRCCOPY));
  // Drawn back into colour with the default colours: white stays white, black black.
  BitBlt(dc_, 0, 0, 4, 1, maskDc, 0, 0, SRCCOPY);
  EXPECT_EQ(Picture(0, 1), (Rows{"#.#....."}));
  SelectObject(maskDc, old);
  DeleteObject(mask);
  DeleteDC(maskDc);
}

TEST_F(BlitTest, StretchBltScalesByNearestPixelMirrorsAndDrawsOnlyWhatTheSourceHas) {
  Use(CreateCompatibleBitmap(dc_, 3, 1));
  SetPixel(memory_, 0, 0, RED);
  SetPixel(memory_, 1, 0, GREEN);
  SetPixel(memory_, 2, 0, BLUE);
  // Three columns to six doubles each source pixel and one row to two repeats row 0, giving rrggbb
  // on rows 0 and 1.
  ASSERT_TRUE(StretchBlt(dc_, 0, 0, 6, 2, memory_, 0, 0, 3, 1, SRCCOPY));
  // Equal sizes copy rg unchanged to (6, 2).
  ASSERT_TRUE(StretchBlt(dc_, 6, 2, 2, 1, memory_, 0, 0, 2, 1, SRCCOPY));
  // Width -3 from x 3 covers columns 0 to 2 with the source reversed, giving bgr.
  ASSERT_TRUE(StretchBlt(dc_, 3, 3, -3, 1, memory_, 0, 0, 3, 1, SRCCOPY));  // mirrored
  // Three source columns asked from column 1: the third lies outside the bitmap.
  ASSERT_TRUE(BitBlt(dc_, 5, 3, 3, 1, memory_, 1, 0, SRCCOPY));
  // Column 7 of row 3 stays white because its source column 3 lies past the bitmap's width.
  EXPECT_EQ(Picture(), (Rows{"rrggbb..", "rrggbb..", "......rg", "bgr..gb."}));
}

TEST_F(BlitTest, CopyingWithinOneSurfaceMovesOverlappingAreasWhole) {
  SetPixel(dc_, 0, 0, RED);
  SetPixel(dc_, 1, 0, GREEN);
  SetPixel(dc_, 2, 0, BLUE);
  // The shift right reads the row as it was before the copy, so red, green, blue and white land on
  // columns 1 to 4.
  ASSERT_TRUE(BitBlt(dc_, 1, 0, 4, 1, dc_, 0, 0, SRCCOPY));
  EXPECT_EQ(Picture(0, 1), (Rows{"rrgb...."}));
  // Shifting left by one restores rgb from columns 1 to 3.
  ASSERT_TRUE(BitBlt(dc_, 0, 0, 4, 1, dc_, 1, 0, SRCCOPY));
  EXPECT_EQ(Picture(0, 1), (Rows{"rgb....."}));
}

TEST_F(BlitTest, ABitmapBelongsToOneMemoryContextAtATime) {
  HBITMAP bitmap = CreateCompatibleBitmap(dc_, 2, 2);
  Use(bitmap);
  HDC other = CreateCompatibleDC(dc_);
  // A bitmap already selected into memory_ cannot be selected elsewhere; SelectObject returns
  // null.
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);
  EXPECT_EQ(SelectObject(dc_, bitmap), nullptr);  // nor into a window's context
  DeleteDC(other);
  // SRCCOPY reads a source, so a null source handle fails.
  EXPECT_FALSE(BitBlt(dc_, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));  // copying needs a source
  // BLACKNESS needs no source and blackens the two pixels.
  EXPECT_TRUE(PatBlt(dc_, 0, 0, 2, 1, BLACKNESS));
  EXPECT_EQ(Picture(0, 1), (Rows{"##......"}));
}

TEST(BitmapResourceTest, LoadBitmapMakesColourBitmapsFromPngAndRefusesWhatIsMissingOrDamaged) {
  // Six distinct colours are written to a PNG, registered as resource 9101 and loaded back, and
  // every pixel must survive.
  Surface picture(3, 2);
  picture.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  auto path = std::filesystem::temp_directory_path() / ("lunetta_gdi_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(SaveSurfacePng(picture, path.string()));
  std::ifstream in(path, std::ios::binary);
  static std::vector<char> png;
  png.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(path);
  RegisterBitmapResource(BitmapResource{9101, BitmapFormat::Png, 0, 0, png.data(), png.size()});

  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(9101));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmBitsPixel, 32);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ToPixel(GetPixel(memory, i % 3, i / 3)), picture.pixels[size_t(i)]) << i;
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);

  // 9102's bytes are not a readable PNG, 9103 gives 3 bytes for 4 pixels, and 9199 was never
  // registered.
  static const char damaged[] = "\x89PNG not really";
  static const char shortText[] = "##.";
  RegisterBitmapResource(BitmapResource{9102, BitmapFormat::Png, 0, 0, damaged, sizeof damaged});
  RegisterBitmapResource(BitmapResource{9103, BitmapFormat::Text, 2, 2, shortText, 3});
  const struct {
    UINT id;
    DWORD error;
  } failures[] = {{9102, ERROR_INVALID_DATA}, {9103, ERROR_INVALID_DATA}, {9199, ERROR_RESOURCE_NAME_NOT_FOUND}};
  for (const auto& f : failures) {
    SetLastError(0);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(f.id)), nullptr) << f.id;
    EXPECT_EQ(GetLastError(), f.error) << f.id;
  }
  // A string name is never found.
  EXPECT_EQ(LoadBitmapW(nullptr, u"Named"), nullptr);
}

TEST(SurfacePngTest, SavesTheAreaAsked) {
  Surface s(4, 4, 0x00FF00);
  s.Row(1)[2] = 0xFF0000;
  auto path = std::filesystem::temp_directory_path() / ("lunetta_area_" + std::to_string(::getpid()) + ".png");
  RECT area{2, 1, 10, 2};  // reaching beyond the surface: cut to it
  // Clipped to the surface, the area is columns 2 and 3 of row 1, red then green, so the image is
  // 2 by 1.
  ASSERT_TRUE(SaveSurfacePng(s, path.string(), &area));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 1u);
  EXPECT_EQ(rgb, (std::vector<unsigned char>{255, 0, 0, 0, 255, 0}));
  std::filesystem::remove(path);

  RECT outside{5, 5, 9, 9};
  // An area wholly outside the surface and a folder that does not exist both make saving fail.
  EXPECT_FALSE(SaveSurfacePng(s, path.string(), &outside));
  EXPECT_FALSE(SaveSurfacePng(s, "/nonexistent-folder/x.png"));
}

TEST(ScreenDeathTest, TheScreenIsSizedFromTheEnvironment) {
  // Each case runs in a child process, and the threadsafe style gets it by running the test binary
  // again.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* value;
    int width, height;
    const char* message;
  } cases[] = {
      {"480x640", 480, 640, ""},
      {"", 240, 320, ""},
      {"480", 240, 320, "LUNETTA_SCREEN=480 is not"},
      {"0x10", 240, 320, "is not"},
      {"100x99999", 240, 320, "is not"},
  };
  // Well-formed sizes are used as given; empty, single-number, zero and oversized values fall back
  // to 240 by 320, and each rejected value must print a stderr message matching c.message.
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          setenv("LUNETTA_SCREEN", c.value, 1);
          Surface& screen = Screen();
          std::exit(screen.width == c.width && screen.height == c.height ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), c.message)
        << c.value;
  }
}

}  // namespace
}  // namespace platform::gdi::testing
