/*
 * Checks that RegisterDiaryBitmaps puts the four agenda pictures into the platform's bitmap
 * registry as text pictures of their stated sizes, then spot-checks rows of each drawing.
 */
#include "resources/diary_bitmaps.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap_resources.h"

namespace {

// Row y of a registered text picture.
std::string Row(UINT id, int y) {
  // The picture must already be registered. Its data holds one character per pixel, row after row
  // with no padding, so row y starts at y * width: row 6 of a 10-wide mark starts at offset 60.
  const platform::BitmapResource* r = platform::FindBitmapResource(id);
  const char* data = static_cast<const char*>(r->data);
  return std::string(data + y * r->width, r->width);
}

TEST(DiaryBitmapsTest, RegisteredWithTheirSizesAsMonochromeText) {
  RegisterDiaryBitmaps();
  struct Expected {
    UINT id;
    int side;
  };
  // The ids are those of the header's constants. A size of side * side proves one byte per pixel:
  // 100 bytes for the two marks, 144 for the drop and the note.
  for (Expected e : {Expected{106, 10}, {107, 12}, {112, 10}, {116, 12}}) {
    SCOPED_TRACE(e.id);
    const platform::BitmapResource* r = platform::FindBitmapResource(e.id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->format, platform::BitmapFormat::Text);
    EXPECT_EQ(r->width, e.side);
    EXPECT_EQ(r->height, e.side);
    EXPECT_EQ(r->size, size_t(e.side * e.side));
  }
}

TEST(DiaryBitmapsTest, RowsAsDrawn) {
  RegisterDiaryBitmaps();
  EXPECT_EQ(Row(IDB_MARK_PREDICTED, 4), "..........");
  EXPECT_EQ(Row(IDB_MARK_PREDICTED, 6), ".......#..");
  EXPECT_EQ(Row(IDB_MARK_PREDICTED, 7), "......#...");
  EXPECT_EQ(Row(IDB_DROP, 0), ".....#......");
  EXPECT_EQ(Row(IDB_DROP, 8), "..#####.##..");
  EXPECT_EQ(Row(IDB_DROP, 11), "....####....");
  EXPECT_EQ(Row(IDB_MARK_DISCARDED, 6), ".##.##.##.");
  EXPECT_EQ(Row(IDB_MARK_DISCARDED, 9), "..........");
  EXPECT_EQ(Row(IDB_NOTE, 2), "..#...#.#...");
  EXPECT_EQ(Row(IDB_NOTE, 10), "..########..");
}

}  // namespace
