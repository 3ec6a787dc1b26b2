/*
 * Checks Bitmap against a 6×4 test surface filled with 0x00FF00. A 2×2 checker registered as a
 * text resource is loaded and drawn both at its own size and stretched, and the test confirms that
 * a failed load empties the holder and that Free and the destructor delete the handle.
 */
#include "framework/bitmap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap_resources.h"
#include "platform/surface.h"

namespace {

using platform::BitmapFormat;
using platform::BitmapResource;

// 2 x 2: black, white / white, black.
constexpr char kChecker[] = "#..#";
constexpr UINT CHECKER_ID = 9301;

class BitmapTest : public ::testing::Test {
 protected:
  BitmapTest() : surface_(6, 4, 0x00FF00) {
    // Each test registers the checker under CHECKER_ID and opens a device context over the whole
    // surface.
    platform::RegisterBitmapResource(BitmapResource{CHECKER_ID, BitmapFormat::Text, 2, 2, kChecker, 4});
    dc_ = platform::CreateSurfaceDC(&surface_, POINT{0, 0}, RECT{0, 0, 6, 4});
  }
  ~BitmapTest() override { platform::DestroySurfaceDC(dc_); }

  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < surface_.width; ++x) {
      std::uint32_t p = surface_.At(x, y);
      // Black reads as '#', white as '.', and anything else, such as the untouched fill, as 'g'.
      row += p == 0 ? '#' : p == 0xFFFFFF ? '.' : 'g';
    }
    return row;
  }

  platform::Surface surface_;
  HDC dc_;
};

TEST_F(BitmapTest, DrawsAPieceAtItsOwnSizeOrTheWholeStretched) {
  Bitmap picture;
  ASSERT_TRUE(picture.Load(nullptr, CHECKER_ID));
  // A rectangle larger than the bitmap copies only what the bitmap has.
  EXPECT_TRUE(picture.Draw(dc_, RECT{0, 0, 3, 3}, SRCCOPY, FALSE));
  EXPECT_TRUE(picture.Draw(dc_, RECT{2, 0, 6, 4}, SRCCOPY, TRUE));
  // The first draw puts the checker at columns 0–1 and rows 0–1. The stretched draw turns each
  // source pixel into a 2×2 block at columns 2–5, giving "##.." then "..##", and rows 2–3 of
  // columns 0–1 stay fill.
  EXPECT_EQ(Row(0), "#.##..");
  EXPECT_EQ(Row(1), ".###..");
  EXPECT_EQ(Row(2), "gg..##");
  EXPECT_EQ(Row(3), "gg..##");
}

TEST_F(BitmapTest, AFailedLoadLeavesTheHolderEmptyAndDrawingItDoesNothing) {
  Bitmap picture;
  ASSERT_TRUE(picture.Load(nullptr, CHECKER_ID));
  HBITMAP first = picture.Handle();
  // No resource is registered under 9399, so the load fails after the old bitmap was already
  // freed.
  EXPECT_FALSE(picture.Load(nullptr, 9399));
  EXPECT_EQ(picture.Handle(), nullptr);
  EXPECT_EQ(GetObjectType(first), 0u);  // the earlier bitmap was freed
  // With nothing held, the draw succeeds and the surface keeps its fill.
  EXPECT_TRUE(picture.Draw(dc_, RECT{0, 0, 6, 4}, SRCCOPY, TRUE));
  EXPECT_EQ(Row(0), "gggggg");
}

TEST_F(BitmapTest, FreeAndTheDestructorDeleteTheBitmap) {
  HBITMAP held;
  {
    Bitmap picture;
    picture.Load(nullptr, CHECKER_ID);
    held = picture.Handle();
    EXPECT_EQ(GetObjectType(held), OBJ_BITMAP);
  }
  // The handle was deleted when picture left its scope.
  EXPECT_EQ(GetObjectType(held), 0u);
  Bitmap picture;
  picture.Load(nullptr, CHECKER_ID);
  picture.Free();
  EXPECT_EQ(picture.Handle(), nullptr);
  picture.Free();  // twice is harmless
}

}  // namespace
