#include "controls/agenda_ctrl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/control_test_screen.h"
#include "platform/bitmap_resources.h"
#include "core/wstr.h"
#include "platform/surface.h"
#include "resources/diary_bitmaps.h"

namespace {

using controltest::PixelAt;
using controltest::PointsOf;

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF YELLOW = RGB(255, 255, 128);

// Answers rows with `fill` (rows it returns false for are not answered) and
// records taps.
struct Owner : ControlSink {
  std::function<bool(AgendaRowQuery&)> fill;
  std::vector<int> asked;
  std::vector<ControlClick> clicks;

  BOOL OnQuery(Window*, ControlNotify* record) override {
    auto& row = *reinterpret_cast<AgendaRowQuery*>(record);
    EXPECT_EQ(row.header.code, CN_QUERY);
    asked.push_back(row.rowIndex);
    return fill && fill(row) ? TRUE : FALSE;
  }
  BOOL OnAgendaClick(Window*, ControlNotify* record) override {
    clicks.push_back(*reinterpret_cast<ControlClick*>(record));
    return TRUE;
  }
  BOOL OnCalendarClick(Window*, ControlNotify*) override {
    ADD_FAILURE() << "the agenda never calls OnCalendarClick";
    return FALSE;
  }
};

// Rows of one height with a text each; every cell white and bare unless
// `cell` says otherwise.
std::function<bool(AgendaRowQuery&)> Rows(int height, std::vector<std::u16string> texts,
                                          std::function<void(int row, int column, AgendaCell&)> cell = nullptr) {
  return [=](AgendaRowQuery& row) {
    row.rowHeight = height;
    const std::u16string text = row.rowIndex < int(texts.size()) ? texts[size_t(row.rowIndex)] : u"";
    WcsNCopy(row.text, text.c_str(), AGENDA_TEXT_SIZE - 1);
    row.text[text.size()] = 0;
    for (int c = 0; c < row.columnCount; ++c) {
      row.cells[c] = AgendaCell{WHITE, nullptr, nullptr};
      if (cell) cell(row.rowIndex, c, row.cells[c]);
    }
    return true;
  };
}

class AgendaTest : public controltest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    agenda_.AddSink(&owner_);
    lineHeight_ = controltest::SystemFontMetrics(parent_).tmHeight;
    pad_ = lineHeight_ / 3;
  }
  void Make(int width, int height, int columns, int columnWidth) {
    ASSERT_TRUE(agenda_.Create(u"AgendaCtrl", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent_, 3001));
    ASSERT_TRUE(agenda_.SetColumns(columns, columnWidth));
  }
  void Show() {
    owner_.asked.clear();
    InvalidateRect(agenda_.Handle(), nullptr, TRUE);
    Paint(parent_);
  }
  COLORREF At(int x, int y) const { return PixelAt(agenda_.Handle(), x, y); }
  int Ink(const RECT& area) const { return int(PointsOf(agenda_.Handle(), area, BLACK).size()); }
  // The first yellow column of the row, -1 when there is none.
  int BubbleLeft(int y) const {
    for (int x = 0; x < 240; ++x) {
      if (At(x, y) == YELLOW) return x;
    }
    return -1;
  }

  Owner owner_;
  AgendaCtrl agenda_;
  int lineHeight_ = 0, pad_ = 0;
};

TEST_F(AgendaTest, ColumnsThenABubbleTwoColumnsRightWithAnArrowFromTheRow) {
  // Five columns of 13: the grid ends at 65 and bubbles start at 91.
  Make(240, 100, 5, 13);
  const COLORREF colours[5] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 128, 0), RGB(0, 255, 0), RGB(10, 20, 30)};
  owner_.fill = Rows(13, {u"Hi"}, [&](int, int c, AgendaCell& cell) { cell.color = colours[c]; });
  Show();
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(At(c * 13, 6), BLACK);
    EXPECT_EQ(At(c * 13 + 6, 6), colours[c]);
  }
  EXPECT_EQ(At(65, 6), BLACK) << "the last column's right edge";
  EXPECT_EQ(At(13 * 3 + 6, 13 * 5 + 6), colours[3]) << "every row";

  // The bubble: its box from textTop + pad, the text pad further in.
  const int middle = pad_ + (2 * pad_ + lineHeight_) / 2;
  EXPECT_EQ(BubbleLeft(middle), 91);
  EXPECT_EQ(At(91, pad_ - 1), WHITE);
  // The arrow runs from (65, 2 pad) to 5 pixels short of the text's corner,
  // with a white head 10 long.
  const int tipX = 91 + pad_ - 5, y = 2 * pad_;
  EXPECT_EQ(At(70, y), BLACK);
  EXPECT_EQ(At(tipX, y), BLACK);
  EXPECT_EQ(At(tipX - 4, y), WHITE) << "inside the head";
  EXPECT_EQ(At(tipX - 10, y - 4), BLACK);
  EXPECT_EQ(At(tipX - 10, y + 4), BLACK);
  EXPECT_EQ(owner_.asked.size(), size_t(100 / 13 + 1)) << "rows until the bottom is reached";
}

TEST_F(AgendaTest, BackgroundsShowTheBoxColourThroughThePictureAndMarksOnlyAddBlack) {
  RegisterDiaryBitmaps();
  HBITMAP drop = LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_DROP));
  HBITMAP mark = LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_MARK_PREDICTED));
  ASSERT_TRUE(drop && mark);
  Make(240, 100, 2, 16);
  const COLORREF blue = RGB(0, 0, 255), orange = RGB(255, 191, 127);
  // Every row alike; the second comes after a bubble, whose colour must not
  // tint the pictures.
  owner_.fill = Rows(16, {u"Bubble"}, [&](int, int c, AgendaCell& cell) {
    cell = c == 0 ? AgendaCell{blue, drop, mark} : AgendaCell{orange, nullptr, mark};
  });
  Show();

  // Pictures stand centred one pixel right of and below the box's middle.
  auto picture = [](UINT id, int x, int y) {
    const platform::BitmapResource* r = platform::FindBitmapResource(id);
    return [=](int px, int py) {
      const int u = px - x, v = py - y;
      if (u < 0 || v < 0 || u >= r->width || v >= r->height) return 0;
      return static_cast<const char*>(r->data)[v * r->width + u] == '#' ? 1 : -1;
    };
  };
  auto dropAt = picture(IDB_DROP, 3, 19);
  auto markInFirst = picture(IDB_MARK_PREDICTED, 4, 20);
  auto markInSecond = picture(IDB_MARK_PREDICTED, 20, 20);
  for (int y = 17; y < 32; ++y) {
    for (int x = 1; x < 16; ++x) {
      SCOPED_TRACE(::testing::Message() << "first box (" << x << ", " << y << ")");
      const COLORREF expected = markInFirst(x, y) == 1 ? BLACK : dropAt(x, y) == 1 ? blue : WHITE;
      ASSERT_EQ(At(x, y), expected);
    }
    for (int x = 17; x < 32; ++x) {
      SCOPED_TRACE(::testing::Message() << "second box (" << x << ", " << y << ")");
      ASSERT_EQ(At(x, y), markInSecond(x, y) == 1 ? BLACK : orange);
    }
  }
  DeleteObject(drop);
  DeleteObject(mark);
}

TEST_F(AgendaTest, APictureWiderThanItsBoxShowsFromAColumnPastTheRightEdge) {
  // Column 4 starts at 52, beyond the 40 pixels shown; its 48-pixel mark
  // stands from 36 and covers the right of column 2.
  const unsigned char black[6 * 8] = {};
  HBITMAP wide = CreateBitmap(48, 8, 1, 1, black);
  ASSERT_TRUE(wide);
  Make(40, 60, 5, 13);
  const COLORREF blue = RGB(0, 0, 255);
  owner_.fill = Rows(20, {}, [&](int, int c, AgendaCell& cell) {
    cell = AgendaCell{blue, nullptr, c == 4 ? wide : nullptr};
  });
  Show();
  EXPECT_EQ(At(37, 3), blue);
  EXPECT_EQ(At(37, 10), BLACK) << "the mark, rows 7 to 14 of the row";
  EXPECT_EQ(At(35, 10), blue);
  DeleteObject(wide);
}

TEST_F(AgendaTest, ABubbleTooWideMovesLeftButNeverOntoTheGridAndBreaksWhatStillDoesNotFit) {
  // Five columns of 13: the grid ends at 65, bubbles start at 91. A word a
  // little wider than the room there moves its bubble left, only as far as it
  // must; one wider than all the room beside the arrow stops the bubble 4
  // pixels right of the grid at the nearest and is broken onto more lines.
  Make(120, 200, 5, 13);
  HDC dc = GetDC(agenda_.Handle());
  SIZE word{};
  GetTextExtentPoint32W(dc, u"Ovulation", 9, &word);
  ReleaseDC(agenda_.Handle(), dc);
  const int middle = pad_ + (2 * pad_ + lineHeight_) / 2;
  const int roomWidth = 120 - 69 - 2 * (pad_ + 1);
  ASSERT_GT(word.cx, roomWidth) << "the word must be too wide for the test";

  owner_.fill = Rows(100, {u"Ovul"});
  Show();
  SIZE part{};
  dc = GetDC(agenda_.Handle());
  GetTextExtentPoint32W(dc, u"Ovul", 4, &part);
  ReleaseDC(agenda_.Handle(), dc);
  EXPECT_EQ(BubbleLeft(middle), std::min(91, 120 - 2 * (pad_ + 1) - static_cast<int>(part.cx)));

  owner_.fill = Rows(100, {u"Ovulation"});
  Show();
  const int left = BubbleLeft(middle);
  EXPECT_GE(left, 69);
  EXPECT_LT(left, 91) << "moved left";
  EXPECT_EQ(At(left + 1, middle + lineHeight_), YELLOW) << "a second line";
  for (int y = 0; y < 100; ++y) ASSERT_NE(At(64, y), YELLOW) << y;
  EXPECT_GT(Ink(RECT{left, middle + lineHeight_ / 2, 120, middle + 3 * lineHeight_ / 2}), 0) << "the word's rest";
}

TEST_F(AgendaTest, BubblesStackBelowTheOneBeforeWhenItReachesFurther) {
  // Three rows of three lines: each bubble starts 4 lines below the one
  // before, not at its own row.
  Make(240, 200, 2, 13);
  owner_.fill = Rows(13, {u"a\nb\nc", u"d\ne\nf", u"g\nh\ni"});
  Show();
  const int x = 4 * 13 + pad_ + 2;  // inside every bubble, right of its corner
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int top = i * 4 * lineHeight_ + pad_;
    EXPECT_EQ(At(x, top), YELLOW);
    EXPECT_NE(At(x, top - 1), YELLOW);
  }
}

// Black pixels of one line of text in the context's font, or bold.
int TextInk(const char16_t* text, bool bold) {
  platform::Surface canvas(200, 40);
  HDC dc = platform::CreateSurfaceDC(&canvas, POINT{0, 0}, RECT{0, 0, 200, 40});
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  LOGFONTW font{};
  font.lfHeight = metrics.tmHeight;
  font.lfWeight = FW_BOLD;
  GetTextFaceW(dc, LF_FACESIZE, font.lfFaceName);
  HFONT made = CreateFontIndirectW(&font);
  if (bold) SelectObject(dc, made);
  ExtTextOutW(dc, 0, 0, 0, nullptr, text, UINT(WcsLen(text)), nullptr);
  platform::DestroySurfaceDC(dc);
  DeleteObject(made);
  int ink = 0;
  for (std::uint32_t p : canvas.pixels) ink += p == 0;
  return ink;
}

TEST_F(AgendaTest, OnlyTheFirstLineOfATextWithALineFeedIsBold) {
  Make(240, 120, 1, 13);
  // The bold line is drawn into the box measured in the regular font, so a
  // longer second line keeps it whole here. Row 1 writes a shorter text over
  // row 0's without clearing it: the second line feed left behind its
  // terminator does not count.
  owner_.fill = [&](AgendaRowQuery& row) {
    row.rowHeight = 13;
    row.cells[0] = AgendaCell{WHITE, nullptr, nullptr};
    if (row.rowIndex == 0) WcsCopy(row.text, u"Mar\nMayday\nx");
    if (row.rowIndex == 1) WcsCopy(row.text, u"Ma");
    if (row.rowIndex >= 2) row.text[0] = 0;
    return true;
  };
  Show();
  const int left = 3 * 13 + pad_;
  const int top0 = 2 * pad_, top1 = 4 * lineHeight_ + 2 * pad_;  // three lines and one more below
  EXPECT_EQ(Ink(RECT{left, top0, 240, top0 + lineHeight_}), TextInk(u"Mar", true));
  EXPECT_EQ(Ink(RECT{left, top0 + lineHeight_, 240, top0 + 2 * lineHeight_}), TextInk(u"Mayday", false));
  EXPECT_EQ(Ink(RECT{left, top1, 240, top1 + lineHeight_}), TextInk(u"Ma", false));
}

TEST_F(AgendaTest, UnansweredRowEndsThePaintAndLeavesTheRestAlone) {
  Make(240, 120, 3, 13);
  owner_.fill = [inner = Rows(13, {})](AgendaRowQuery& row) { return row.rowIndex < 3 && inner(row); };
  Show();
  EXPECT_EQ(owner_.asked, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(At(0, 39), BLACK) << "the third row's bottom edge";
  EXPECT_EQ(Ink(RECT{0, 40, 40, 120}), 0);
}

TEST_F(AgendaTest, BrokenOwnerAnswersAreSurvived) {
  Make(240, 60, 2, 13);
  // Heights below 1 count as 1, so the paint still ends at the bottom; a text
  // without a terminator is cut at the record's end.
  for (LONG height : {0, -5}) {
    owner_.fill = [height](AgendaRowQuery& row) {
      row.rowHeight = height;
      std::fill(std::begin(row.text), std::end(row.text), u'W');
      for (int c = 0; c < row.columnCount; ++c) row.cells[c] = AgendaCell{WHITE, nullptr, nullptr};
      return true;
    };
    Show();
    EXPECT_EQ(owner_.asked.size(), 60u);
  }

  // An owner that changes the columns while it is asked: the paint under way
  // keeps the record it allocated, the change shows at the next paint.
  std::vector<LONG> counts;
  owner_.fill = [&, inner = Rows(13, {})](AgendaRowQuery& row) {
    counts.push_back(row.columnCount);
    if (row.rowIndex == 0 && agenda_.Columns() == 2) agenda_.SetColumns(6, 13);
    return inner(row);
  };
  Show();
  EXPECT_EQ(counts, std::vector<LONG>(5, 2));
  counts.clear();
  Show();
  EXPECT_EQ(counts, std::vector<LONG>(5, 6));
}

TEST_F(AgendaTest, HitTestNamesTheColumnAndSetColumnsRefusesWhatCannotBeDrawn) {
  Make(240, 100, 5, 13);
  struct Case {
    POINT pt;
    int result;
    LONG column;
  };
  for (Case c : {Case{{0, 5}, ACHT_COLUMN, 0},
                 {{13, 5}, ACHT_COLUMN, 1},
                 {{64, 99}, ACHT_COLUMN, 4},
                 {{65, 5}, ACHT_BEYOND, -1},
                 {{-1, 5}, ACHT_OUTSIDE, -1},
                 {{10, 100}, ACHT_OUTSIDE, -1}}) {
    SCOPED_TRACE(::testing::Message() << c.pt);
    AgendaHitTest hit{c.pt, -1};
    EXPECT_EQ(SendMessageW(agenda_.Handle(), ACM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.result);
    EXPECT_EQ(hit.column, c.column);
  }

  struct Columns {
    int count, width;
  };
  for (Columns c : {Columns{0, 13}, {5, 0}, {-2, 13}, {5, -1}, {100000, 13}, {2, 20000}}) {
    SCOPED_TRACE(::testing::Message() << c.count << " x " << c.width);
    EXPECT_EQ(SendMessageW(agenda_.Handle(), ACM_SETCOLUMNS, static_cast<WPARAM>(c.count), c.width), 0);
    EXPECT_EQ(agenda_.Columns(), 5);
    EXPECT_EQ(agenda_.ColumnWidth(), 13);
  }
  EXPECT_EQ(SendMessageW(agenda_.Handle(), ACM_SETCOLUMNS, 3, 20), 1);
  EXPECT_EQ(agenda_.Columns(), 3);
  EXPECT_EQ(agenda_.ColumnWidth(), 20);

  SendMessageW(agenda_.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(30, -2));
  ASSERT_EQ(owner_.clicks.size(), 1u);
  EXPECT_EQ(owner_.clicks[0].header.hwndFrom, agenda_.Handle());
  EXPECT_EQ(owner_.clicks[0].header.idFrom, 3001u);
  EXPECT_EQ(owner_.clicks[0].header.code, CN_AGENDACLICK);
  EXPECT_EQ(owner_.clicks[0].x, 30);
  EXPECT_EQ(owner_.clicks[0].y, -2);
}

}  // namespace
