// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel rules of lines, shapes, fills, mixing and clipping.
#include <climits>
#include <functional>

#include "platform/gdi.h"
#include "platform/gdi/test_canvas.h"
#include "platform/surface.h"

namespace platform::gdi::testing {
namespace {

// Every fill below uses this colour, and Picture shows its pixels as 'r'.
constexpr COLORREF RED = RGB(255, 0, 0);

using Rows = std::vector<std::string>;

// A 12 by 9 canvas with the red brush selected, so shapes fill red unless a test selects another
// brush.
class ShapeTest : public CanvasTest {
 protected:
  ShapeTest() : CanvasTest(12, 9) {
    legend_[ToPixel(RED)] = 'r';
    red_ = CreateSolidBrush(RED);
    SelectObject(dc_, red_);
  }
  // The red brush is deselected before DeleteObject, so the context no longer holds it when it is
  // deleted.
  ~ShapeTest() override {
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    DeleteObject(red_);
  }
  HBRUSH red_;
};

// Rectangle(7, 5, 1, 1) is swapped to (1, 1, 7, 5). A one-pixel pen then covers columns 1..6 and
// rows 1..4, while with the null pen the fill alone covers columns 1..5 and rows 1..3.
TEST_F(ShapeTest, RectangleOutlinesWithThePenAndFillsWithTheBrushInsideRightAndBottomExclusive) {
  struct Case {
    int pen, brush;
    Rows expected;
  };
  const Case cases[] = {
      {BLACK_PEN, -1,
       {"............", ".######.....", ".#rrrr#.....", ".#rrrr#.....", ".######.....", "............"}},
      // The null pen leaves the brush one pixel short to the right and below, as the device does.
      {NULL_PEN, -1,
       {"............", ".rrrrr......", ".rrrrr......", ".rrrrr......", "............", "............"}},
      {BLACK_PEN, NULL_BRUSH,
       {"............", ".######.....", ".#....#.....", ".#....#.....", ".######.....", "............"}},
  };
  for (const Case& c : cases) {
    RECT all{0, 0, 12, 9};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc_, GetStockObject(c.pen));
    // A negative brush selects red_.
    SelectObject(dc_, c.brush < 0 ? static_cast<HGDIOBJ>(red_) : GetStockObject(c.brush));
    ASSERT_TRUE(Rectangle(dc_, 7, 5, 1, 1));  // corners in either order
    EXPECT_EQ(Picture(0, 6), c.expected) << "pen " << c.pen;
  }
}

// The dots alternate, starting black at (1,1). They run right along row 1 to column 5, down column
// 6 to row 3, left along row 4 to column 2, and up column 1 to row 2: sixteen dots. (6,1) is the
// sixth and white; (6,4) is the ninth and black.
TEST_F(ShapeTest, TheFocusMarkIsBlackAndWhiteByTurnsAroundTheFrame) {
  RECT all{0, 0, 12, 9};
  FillRect(dc_, &all, red_);
  RECT r{1, 1, 7, 5};
  ASSERT_TRUE(DrawFocusRect(dc_, &r));
  EXPECT_EQ(Picture(0, 6), (Rows{"rrrrrrrrrrrr", "r#.#.#.rrrrr", "r.rrrr#rrrrr", "r#rrrr.rrrrr", "r.#.#.#rrrrr",
                                 "rrrrrrrrrrrr"}));
}

// FillRect draws with R2_COPYPEN whatever SetROP2 chose, so red is copied, not mixed. An inverted
// rectangle fills nothing, and a null brush makes it return 0.
TEST_F(ShapeTest, FillRectIsExclusiveAndIgnoresTheMixMode) {
  SetROP2(dc_, R2_NOTXORPEN);
  RECT r{2, 1, 5, 3};
  EXPECT_TRUE(FillRect(dc_, &r, red_));
  RECT inverted{5, 5, 2, 4};
  EXPECT_TRUE(FillRect(dc_, &inverted, red_));
  EXPECT_EQ(Picture(0, 4), (Rows{"............", "..rrr.......", "..rrr.......", "............"}));
  EXPECT_FALSE(FillRect(dc_, &r, nullptr));
}

// Fills of more than a few megabytes take another path past the caches.
TEST(LargeFillTest, ALargeFillCoversExactlyItsRectangle) {
  // The surface is 1031 by 700 with origin (3, 1) and visible columns 1..1029, rows 2..698. Moved
  // by the origin, the rectangle spans columns -7..1023 and rows 1..695. Clipped, it becomes
  // 1..1023 and 2..695: 709962 pixels, past the streaming threshold.
  Surface surface(1031, 700, 0x123456);
  HDC dc = CreateSurfaceDC(&surface, POINT{3, 1}, RECT{1, 2, 1030, 699});
  RECT r{-10, 0, 1021, 695};  // target columns 1..1023, rows 2..695
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  DestroySurfaceDC(dc);
  // Every pixel of the surface is checked, so a misplaced head, tail or row of streaming stores
  // would show.
  for (int y = 0; y < 700; ++y) {
    for (int x = 0; x < 1031; ++x) {
      bool inside = x >= 1 && x < 1024 && y >= 2 && y < 696;
      ASSERT_EQ(surface.At(x, y), inside ? 0x808080u : 0x123456u) << x << "," << y;
    }
  }
}

TEST_F(ShapeTest, LineToLeavesOutItsLastPixelAndMovesThePosition) {
  struct Case {
    POINT from, to;
    Rows expected;
  };
  // The last pixel is left out in either direction: (1,1) to (6,1) sets columns 1..5 and the
  // reverse sets 6..2. For (0,4) to (5,2), steps 0..4 get row offsets 0, 0, 1, 1, 2, which is 2i/5
  // rounded with halves down.
  const Case cases[] = {
      {{1, 1}, {6, 1}, {"............", ".#####......", "............", "............", "............"}},
      {{6, 1}, {1, 1}, {"............", "..#####.....", "............", "............", "............"}},
      {{0, 0}, {4, 4}, {"#...........", ".#..........", "..#.........", "...#........", "............"}},
      // Shallow: the minor step comes at the nearest row, halves staying back.
      {{0, 4}, {5, 2}, {"............", "............", "....#.......", "..##........", "##.........."}},
      {{3, 3}, {3, 3}, {"............", "............", "............", "............", "............"}},
  };
  for (const Case& c : cases) {
    RECT all{0, 0, 12, 9};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    MoveToEx(dc_, c.from.x, c.from.y, nullptr);
    ASSERT_TRUE(LineTo(dc_, c.to.x, c.to.y));
    EXPECT_EQ(Picture(0, 5), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    POINT at{};
    // MoveToEx hands back the previous position, which LineTo left at its end point.
    MoveToEx(dc_, 0, 0, &at);
    EXPECT_EQ(at.x, c.to.x);
    EXPECT_EQ(at.y, c.to.y);
  }
}

// The null pen draws nothing, yet LineTo still moves the position to (8, 8).
TEST_F(ShapeTest, NullPenDrawsNoLineButMoves) {
  SelectObject(dc_, GetStockObject(NULL_PEN));
  MoveToEx(dc_, 0, 0, nullptr);
  LineTo(dc_, 8, 8);
  EXPECT_EQ(Count(RGB(0, 0, 0)), 0);
  POINT at{};
  MoveToEx(dc_, 0, 0, &at);
  EXPECT_EQ(at.x, 8);
}

// For Ellipse(1, 1, 8, 8), row 1's centre lies 3 above the corner centre at 4.5. The half-width
// there is about 1.80, so columns 3..5 are set. For RoundRect, the 4 by 4 corners give row 1
// columns 2..9.
TEST_F(ShapeTest, EllipseAndRoundRectHaveOnePixelOutlinesAroundTheirInside) {
  ASSERT_TRUE(Ellipse(dc_, 1, 1, 8, 8));
  EXPECT_EQ(Picture(), (Rows{
                           "............",
                           "...###......",
                           "..#rrr#.....",
                           ".#rrrrr#....",
                           ".#rrrrr#....",
                           ".#rrrrr#....",
                           "..#rrr#.....",
                           "...###......",
                           "............",
                       }));
  RECT all{0, 0, 12, 9};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(RoundRect(dc_, 1, 1, 11, 8, 4, 4));
  EXPECT_EQ(Picture(), (Rows{
                           "............",
                           "..########..",
                           ".#rrrrrrrr#.",
                           ".#rrrrrrrr#.",
                           ".#rrrrrrrr#.",
                           ".#rrrrrrrr#.",
                           ".#rrrrrrrr#.",
                           "..########..",
                           "............",
                       }));
}

// With the null pen, the polygon on the box's corners fills columns 1..5 and rows 1..3, the same
// as Rectangle's fill with the null pen.
TEST_F(ShapeTest, PolygonFillsWhatARectangleFillsAndOutlinesThroughEveryVertex) {
  SelectObject(dc_, GetStockObject(NULL_PEN));
  POINT box[] = {{1, 1}, {6, 1}, {6, 4}, {1, 4}};
  ASSERT_TRUE(Polygon(dc_, box, 4));
  EXPECT_EQ(Picture(0, 5), (Rows{"............", ".rrrrr......", ".rrrrr......", ".rrrrr......", "............"}));

  // The up arrow of the calendar strip: a closed outline around its brush.
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  RECT all{0, 0, 12, 9};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The last vertex repeats the first, so the closing segment has zero length and draws nothing.
  POINT arrow[] = {{5, 0}, {1, 4}, {3, 4}, {3, 8}, {7, 8}, {7, 4}, {9, 4}, {5, 0}};
  ASSERT_TRUE(Polygon(dc_, arrow, 8));
  EXPECT_EQ(Picture(), (Rows{
                           ".....#......",
                           "....#r#.....",
                           "...#rrr#....",
                           "..#rrrrr#...",
                           ".###rrr###..",
                           "...#rrr#....",
                           "...#rrr#....",
                           "...#rrr#....",
                           "...#####....",
                       }));
}

TEST_F(ShapeTest, DashedPenRunsItsPatternAcrossSegmentsAndFillsGapsWhenOpaque) {
  CanvasTest::legend_[ToPixel(RGB(0, 0, 255))] = 'b';
  HPEN dashed = CreatePen(PS_DASH, 0, RGB(0, 0, 0));
  SelectObject(dc_, dashed);
  SetBkColor(dc_, RGB(0, 0, 255));
  MoveToEx(dc_, 0, 1, nullptr);
  LineTo(dc_, 4, 1);  // the pattern goes on where the first segment stopped
  LineTo(dc_, 12, 1);
  SetBkMode(dc_, TRANSPARENT);
  MoveToEx(dc_, 11, 3, nullptr);  // a new start restarts the pattern
  LineTo(dc_, -1, 3);
  EXPECT_EQ(Picture(1, 4), (Rows{"######bbb###", "............", "###...######"}));
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  DeleteObject(dashed);
}

// Width 4 from (3,4) to (9,4) lies on pixel corners. Row 2 is 1.5 from the line, and its round
// ends reach about 1.32 past each end point, giving columns 2..9. Rows 3 and 4 reach columns
// 1..10.
TEST_F(ShapeTest, WidePenCoversItsWidthAcrossTheLineWithRoundEnds) {
  HPEN wide = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
  SelectObject(dc_, wide);
  MoveToEx(dc_, 3, 4, nullptr);
  LineTo(dc_, 9, 4);
  EXPECT_EQ(Picture(), (Rows{
                           "............",
                           "............",
                           "..########..",
                           ".##########.",
                           ".##########.",
                           "..########..",
                           "............",
                           "............",
                           "............",
                       }));
  // An odd width is centred on the pixels of the line.
  RECT all{0, 0, 12, 9};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN three = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  SelectObject(dc_, three);
  MoveToEx(dc_, 5, 2, nullptr);
  LineTo(dc_, 5, 6);
  // Width 3 is centred on column 5 and reaches 1.5 past each end, giving columns 4..6 and rows
  // 1..7. Unlike a thin line, the end row 6 is drawn, and the round end goes one row past it.
  EXPECT_EQ(Box(Ink()), Box(RECT{4, 1, 7, 8}));
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
  DeleteObject(three);
}

// R2_NOTXORPEN is how the graph's drag band is drawn and erased: every pixel
// of a primitive must be mixed exactly once, or the second drawing would not
// take the first away.
TEST_F(ShapeTest, NotXorPenMixesEveryPixelOnceSoDrawingTwiceRestores) {
  HPEN dashed = CreatePen(PS_DASH, 0, RGB(0, 0, 0));
  HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  POINT star[] = {{1, 1}, {10, 3}, {2, 7}, {6, 0}, {9, 8}};
  const std::pair<const char*, std::function<void(HDC)>> primitives[] = {
      {"rectangle", [](HDC dc) { Rectangle(dc, 1, 1, 10, 8); }},
      {"ellipse", [](HDC dc) { Ellipse(dc, 0, 0, 11, 9); }},
      {"round rectangle", [](HDC dc) { RoundRect(dc, 1, 0, 12, 9, 5, 6); }},
      {"polygon", [&](HDC dc) { Polygon(dc, star, 5); }},
      {"polyline", [&](HDC dc) { Polyline(dc, star, 5); }},
      {"dashed polyline", [&](HDC dc) { SelectObject(dc, dashed); Polyline(dc, star, 5); }},
      {"dashed ellipse", [&](HDC dc) { SelectObject(dc, dashed); Ellipse(dc, 0, 0, 11, 9); }},
      {"wide line", [&](HDC dc) { SelectObject(dc, wide); MoveToEx(dc, 1, 1, nullptr); LineTo(dc, 9, 6); }},
  };
  for (const auto& [name, draw] : primitives) {
    // Drawn once with copying, black on white...
    RECT all{0, 0, 12, 9};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(BLACK_BRUSH));
    SetROP2(dc_, R2_COPYPEN);
    draw(dc_);
    Rows copied = Picture();
    // ...and with NOT XOR: a pixel mixed twice would have turned white again.
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SetROP2(dc_, R2_NOTXORPEN);
    draw(dc_);
    EXPECT_EQ(Picture(), copied) << name;
    // The dashed and wide primitives select their own pen inside draw; the rest draw with this
    // black pen.
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    draw(dc_);
    // All 108 pixels must be white again.
    EXPECT_EQ(Count(RGB(255, 255, 255)), 12 * 9) << name << " not erased by the second drawing";
  }
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  DeleteObject(dashed);
  DeleteObject(wide);
}

TEST_F(ShapeTest, NotXorPenMixesEachChannel) {
  COLORREF under = RGB(0x12, 0x34, 0x56), pen = RGB(0xF0, 0x0F, 0xAA);
  SetPixel(dc_, 2, 2, under);
  HPEN p = CreatePen(PS_SOLID, 1, pen);
  SelectObject(dc_, p);
  SetROP2(dc_, R2_NOTXORPEN);
  MoveToEx(dc_, 2, 2, nullptr);
  // The line (2,2) to (3,2) sets only (2,2), so that one pixel gets NOT XOR of the pen and what
  // SetPixel put there.
  LineTo(dc_, 3, 2);
  EXPECT_EQ(GetPixel(dc_, 2, 2), ~(under ^ pen) & 0xFFFFFF);
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  DeleteObject(p);
}

// Nothing outside the clip is ever written, whatever the coordinates.
TEST(ClipTest, NothingOutsideTheClipChangesForAnyCoordinates) {
  Surface surface(24, 24, 0x123456);
  // A window at (4, 4) whose visible part is target columns and rows 2..19,
  // clipped further to its own (1, 1)..(9, 9).
  HDC dc = CreateSurfaceDC(&surface, POINT{4, 4}, RECT{2, 2, 20, 20});
  // The clip is given and reported in logical units. After the (4, 4) origin, logical 1..9 is
  // target 5..12.
  EXPECT_EQ(IntersectClipRect(dc, 1, 1, 9, 9), SIMPLEREGION);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(Box(box), Box(RECT{1, 1, 9, 9}));

  HPEN wide = CreatePen(PS_SOLID, 7, RGB(0, 0, 255));
  HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 255, 0));
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 30, 30);
  HGDIOBJ old = SelectObject(memory, bitmap);
  constexpr int lo = INT_MIN, hi = INT_MAX;
  // Vertices at the int limits drive polygon edges across the whole coordinate range.
  POINT far[] = {{lo, lo}, {hi, 3}, {5, hi}, {lo, hi}, {hi, lo}};
  const int coords[] = {lo, lo / 2, -100, -1, 0, 5, 100, hi / 2, hi};
  // Every ordered pair from coords, including the int limits, meets each primitive with the plain,
  // wide and dashed pens.
  for (int a : coords) {
    for (int b : coords) {
      for (HGDIOBJ pen : {GetStockObject(BLACK_PEN), static_cast<HGDIOBJ>(wide), static_cast<HGDIOBJ>(dashed)}) {
        SelectObject(dc, pen);
        MoveToEx(dc, a, b, nullptr);
        LineTo(dc, b, a);
        Rectangle(dc, a, b, b, a);
        Ellipse(dc, a, a, b, b);
        RoundRect(dc, a, b, b, a, a, b);
        Rectangle(dc, a, 3, b, 6);  // wide and low: the dashes are counted along it
        Ellipse(dc, 2, a, 7, b);
      }
      RECT r{a, b, b, a};
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      SetPixel(dc, a, b, RGB(1, 2, 3));
      ExtTextOutW(dc, a, b, ETO_OPAQUE, &r, u"Wg", 2, nullptr);
      DrawTextW(dc, u"a long line of text", -1, &r, DT_WORDBREAK | DT_CENTER);
      BitBlt(dc, a, b, b, a, memory, a, b, SRCCOPY);
      StretchBlt(dc, a, b, b, a, memory, b, a, a, b, SRCPAINT);
      StretchBlt(dc, 0, 0, 9, 9, memory, a, b, b, a, SRCAND);
      BitBlt(dc, a, b, b, a, dc, b, a, SRCCOPY);
    }
  }
  Polygon(dc, far, 5);
  Polyline(dc, far, 5);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DeleteObject(wide);
  DeleteObject(dashed);
  DestroySurfaceDC(dc);

  int changedInside = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      // The clip is target columns and rows 5..12.
      bool inside = x >= 5 && x < 13 && y >= 5 && y < 13;
      if (!inside) {
        ASSERT_EQ(surface.At(x, y), 0x123456u) << "written outside the clip at " << x << "," << y;
      } else {
        changedInside += surface.At(x, y) != 0x123456u;
      }
    }
  }
  // Some pixel inside must change, so the test cannot pass by drawing nothing.
  EXPECT_GT(changedInside, 0);
}

TEST(ClipTest, ClipRegionsAreCopiedAndCanBeRemoved) {
  Surface surface(8, 8);
  HDC dc = CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, 8, 8});
  HRGN region = CreateRectRgn(2, 2, 4, 4);
  EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
  DeleteObject(region);  // the context keeps its own copy
  RECT all{0, 0, 8, 8};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int black = 0;
  for (auto p : surface.pixels) black += p == 0;
  // Only the 2 by 2 region, columns and rows 2..3, is filled.
  EXPECT_EQ(black, 4);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);  // outside the clip
  // Removing the region makes the whole surface the clip again, so (0, 0), still white, can be
  // read.
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  // An inverted rectangle leaves an empty clip, so not even the pixel (4, 4) can be set.
  EXPECT_EQ(IntersectClipRect(dc, 5, 5, 3, 3), NULLREGION);
  EXPECT_EQ(SetPixel(dc, 4, 4, RGB(1, 2, 3)), CLR_INVALID);
  DestroySurfaceDC(dc);
}

TEST(ObjectTest, SelectObjectHandsBackThePreviousObjectStartingFromTheDefaults) {
  Surface surface(4, 4);
  HDC dc = CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, 4, 4});
  // A new context starts with the black pen, white brush and system font, and each SelectObject
  // returns what it replaced.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), pen);
  LOGPEN info{};
  ASSERT_EQ(GetObjectW(pen, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.lopnWidth.x, 2);
  EXPECT_EQ(info.lopnColor, RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));  // stale
  // A stale handle cannot be selected.
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  EXPECT_EQ(CreatePen(7, 1, 0), nullptr);  // not a style the program uses
  DestroySurfaceDC(dc);
}

TEST(ObjectTest, AnObjectDeletedWhileSelectedLivesUntilDeselected) {
  Surface surface(4, 4);
  HDC dc = CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, 4, 4});
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(dc, brush);
  // Deleting the selected brush succeeds and invalidates its handle at once. The context keeps the
  // object for drawing until another brush replaces it.
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), 0u);  // the handle is gone at once...
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 0, 3, 3);  // ...but the context still draws with the brush
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));  // and it dies here (ASan watches)
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  EXPECT_FALSE(DeleteDC(dc));  // a window's context is not the program's to delete
  DestroySurfaceDC(dc);
  // After DestroySurfaceDC, the context's handle is stale too.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
}

// The main frame lives in static storage and its pictures delete their
// bitmaps when the process ends, after anything made later is gone.
TEST(ObjectDeathTest, AnObjectMadeBeforeTheFirstHandleCanDeleteItsHandleAtExit) {
  // The threadsafe style runs the death test body in a fresh process, so the static holder and its
  // brush belong to that process alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        struct Holder {
          HBRUSH brush = nullptr;
          ~Holder() {
            // Exit code 2 would mean DeleteObject failed during static destruction; the test
            // expects a clean 0.
            if (!DeleteObject(brush)) std::_Exit(2);
          }
        };
        static Holder holder;
        holder.brush = CreateSolidBrush(RGB(1, 2, 3));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::gdi::testing
