#include "controls/calendar_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <functional>
#include <vector>

#include "controls/control_test_screen.h"
#include "foundation/date.h"

namespace {

using controltest::PixelAt;
using controltest::PointsOf;
using controltest::SystemFontMetrics;

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

SYSTEMTIME Day(int year, int month, int day) { return FromDateKey(DateKey(year * 65536 + month * 256 + day)); }

// Records what the strip tells its owner and answers the band colours with
// the month table, or with `answer` when set.
struct Recorder : ControlSink {
  std::vector<MonthColorQuery> queries;
  std::vector<ControlClick> clicks;
  std::vector<Window*> callers;
  BOOL (*answer)(MonthColorQuery&) = nullptr;

  BOOL OnQuery(Window* control, ControlNotify* record) override {
    auto& query = *reinterpret_cast<MonthColorQuery*>(record);
    queries.push_back(query);
    callers.push_back(control);
    if (answer) return answer(query);
    query.color = MonthColor(query.date.wMonth);
    return TRUE;
  }
  BOOL OnAgendaClick(Window*, ControlNotify*) override {
    ADD_FAILURE() << "the strip never calls OnAgendaClick";
    return FALSE;
  }
  BOOL OnCalendarClick(Window* control, ControlNotify* record) override {
    clicks.push_back(*reinterpret_cast<ControlClick*>(record));
    callers.push_back(control);
    return TRUE;
  }
};

class CalendarTest : public controltest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    setenv("LUNETTA_CLOCK", "2030-06-15T12:00", 1);  // no arrow unless a test moves today
    calendar_.AddSink(&owner_);
  }

  // Horizontal strips are 15 cells of 10 pixels (plus extra pixels), vertical
  // ones 20 cells of 13 in 268 pixels, as the diary has them.
  void MakeHorizontal(int width = 150, int height = 60) {
    ASSERT_TRUE(calendar_.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent_, 3002));
    calendar_.SetDayCount(15);
  }
  void MakeVertical(int width = 48, int height = 268) {
    ASSERT_TRUE(
        calendar_.Create(u"CalendarCtrl", WS_CHILD | WS_VISIBLE | CCS_VERTICAL, 0, 0, width, height, parent_, 3002));
    calendar_.SetDayCount(20);
  }
  void Show(const SYSTEMTIME& first) {
    calendar_.SetFirstDay(first);
    owner_.queries.clear();
    Paint(calendar_.Handle());
  }
  COLORREF At(int x, int y) const { return PixelAt(calendar_.Handle(), x, y); }

  // The black pixels of `area` (client coordinates) outside skipColumns, on
  // the screen or as `draw` leaves them on a white canvas, to which it gets
  // the strip's cell font and the same font turned.
  using Drawing = std::function<void(HDC dc, HFONT plain, HFONT turned)>;
  std::vector<POINT> ExpectedInk(int cell, const RECT& area, const std::vector<int>& skipColumns,
                                 const Drawing& draw) const {
    platform::Surface canvas(area.right + 40, area.bottom + 40);
    HDC dc = platform::CreateSurfaceDC(&canvas, POINT{0, 0}, RECT{0, 0, canvas.width, canvas.height});
    LOGFONTW font{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    font = LOGFONTW{-cell, 0, 0, 0, FW_THIN, 0, 0, 0, font.lfCharSet, 0, 0, 0, font.lfPitchAndFamily, {}};
    GetTextFaceW(dc, LF_FACESIZE, font.lfFaceName);
    HFONT plain = CreateFontIndirectW(&font);
    font.lfEscapement = font.lfOrientation = 2700;
    HFONT turned = CreateFontIndirectW(&font);
    SetBkMode(dc, TRANSPARENT);
    draw(dc, plain, turned);
    platform::DestroySurfaceDC(dc);
    DeleteObject(plain);
    DeleteObject(turned);
    std::vector<POINT> ink;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (canvas.At(x, y) == 0 && !Skipped(skipColumns, x)) ink.push_back(POINT{x, y});
      }
    }
    return ink;
  }
  std::vector<POINT> ScreenInk(const RECT& area, const std::vector<int>& skipColumns) const {
    std::vector<POINT> ink;
    for (POINT p : PointsOf(calendar_.Handle(), area, BLACK)) {
      if (!Skipped(skipColumns, p.x)) ink.push_back(p);
    }
    return ink;
  }
  // Names the points that only one of the two has.
  static ::testing::AssertionResult SameInk(const std::vector<POINT>& screen, const std::vector<POINT>& expected) {
    auto missing = [](const std::vector<POINT>& a, const std::vector<POINT>& b) {
      ::testing::Message m;
      int n = 0;
      for (POINT p : a) {
        if (std::find(b.begin(), b.end(), p) == b.end() && n++ < 12) m << p << " ";
      }
      return n ? (m << "(" << n << ")").GetString() : std::string();
    };
    const std::string extra = missing(screen, expected), lost = missing(expected, screen);
    if (extra.empty() && lost.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "only on the screen: " << extra << "; only expected: " << lost;
  }
  static bool Skipped(const std::vector<int>& columns, int x) {
    return std::find(columns.begin(), columns.end(), x) != columns.end();
  }

  Recorder owner_;
  CalendarCtrl calendar_;
};

TEST_F(CalendarTest, FirstBandHoldsTheRestOfFebruaryLeapYearsByTheCalendar) {
  MakeHorizontal();
  struct Case {
    SYSTEMTIME first;
    int februaryCells;
  };
  for (Case c : {Case{Day(2024, 2, 28), 2}, Case{Day(2023, 2, 28), 1}, Case{Day(2100, 2, 28), 1}}) {
    SCOPED_TRACE(c.first.wYear);
    Show(c.first);
    ASSERT_EQ(owner_.queries.size(), 2u) << "March is cut at the strip's end";
    EXPECT_EQ(owner_.queries[0].date.wMonth, 2);
    EXPECT_EQ(owner_.queries[1].date.wMonth, 3);
    EXPECT_EQ(owner_.queries[1].date.wYear, c.first.wYear);
    EXPECT_EQ(owner_.queries[1].date.wDay, 28) << "fields other than year and month are the first day's";
    const int edge = c.februaryCells * 10;
    EXPECT_EQ(At(edge - 5, 35), MonthColor(2));
    EXPECT_EQ(At(edge, 35), BLACK);
    EXPECT_EQ(At(edge + 5, 35), MonthColor(3));
    EXPECT_EQ(At(149, 35), MonthColor(3));
  }
}

TEST_F(CalendarTest, TodaysArrowStandsHalfACellIntoItsDayAndOnlyInsideABand) {
  struct Case {
    DWORD style;
    int width, height;
    int todayOffset;  // from the first day
    POINT tip;        // {-1, -1}: no arrow
    POINT inside;     // a pixel of the arrow's body
  };
  const Case cases[] = {
      {0, 150, 60, -1, {-1, -1}, {}},
      {0, 150, 60, 0, {5, 11}, {5, 18}},
      {0, 157, 60, 15, {155, 11}, {155, 18}},  // dayCount days on: over the leftover pixels
      {0, 150, 60, 15, {-1, -1}, {}},          // the same day beyond the last band
      {CCS_VERTICAL, 48, 268, 3, {34, 45}, {27, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " today +" << c.todayOffset);
    wmtest::Reset();
    SetUp();
    CalendarCtrl calendar;
    calendar.AddSink(&owner_);
    ASSERT_TRUE(calendar.Create(u"", WS_CHILD | WS_VISIBLE | c.style, 0, 0, c.width, c.height, parent_, 1));
    calendar.SetDayCount(c.style ? 20 : 15);
    const SYSTEMTIME first = Day(2024, 3, 10);
    const SYSTEMTIME today = AddDays(first, c.todayOffset);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT09:00", today.wYear, today.wMonth, today.wDay);
    setenv("LUNETTA_CLOCK", clock, 1);
    calendar.SetFirstDay(first);
    Paint(calendar.Handle());

    // The bands are March's colour; only the arrow's body is white there.
    const RECT bands = c.style ? RECT{1, 0, c.width - 13, c.height} : RECT{0, 11, c.width, c.height};
    const std::vector<POINT> white = PointsOf(calendar.Handle(), bands, WHITE);
    if (c.tip.x < 0) {
      EXPECT_TRUE(white.empty()) << white.front();
      continue;
    }
    EXPECT_EQ(PixelAt(calendar.Handle(), c.tip.x, c.tip.y), BLACK);
    EXPECT_EQ(PixelAt(calendar.Handle(), c.inside.x, c.inside.y), WHITE) << "the context's brush, not the band's";
    EXPECT_FALSE(white.empty());
  }
}

// Text is written with a font as high as a cell. Where each text goes, per
// layout: the whole band area is compared with the texts drawn alone.
void Write(HDC dc, HFONT font, int x, int y, const char16_t* text, const RECT* clip = nullptr) {
  HGDIOBJ old = SelectObject(dc, font);
  UINT n = 0;
  while (text[n]) ++n;
  ExtTextOutW(dc, x, y, clip ? ETO_CLIPPED : 0, clip, text, n, nullptr);
  SelectObject(dc, old);
}
SIZE Extent(HDC dc, HFONT font, const char16_t* text) {
  HGDIOBJ old = SelectObject(dc, font);
  int n = 0;
  while (text[n]) ++n;
  SIZE size{};
  GetTextExtentPoint32W(dc, text, n, &size);
  SelectObject(dc, old);
  return size;
}

TEST_F(CalendarTest, HorizontalNumbersHangBelowFivesFirstsAndTheEndCells) {
  // 30 April is both the first cell and a multiple of 5, with 1 May beside
  // it; the last cell, 14 May, is labelled as its neighbour is not. April's
  // band is one cell, May's the other fourteen.
  MakeHorizontal();
  Show(Day(2023, 4, 30));
  const RECT bands{0, 11, 150, 60};
  const std::vector<int> bandEdges{0, 10};
  EXPECT_TRUE(SameInk(ScreenInk(bands, bandEdges), ExpectedInk(10, bands, bandEdges, [](HDC dc, HFONT plain, HFONT) {
              for (auto [x, text] : {std::pair{0, u"30"}, {10, u" 1"}, {50, u" 5"}, {100, u"10"}, {140, u"14"}}) {
                Write(dc, plain, x, 11, text);
              }
              const SIZE apr = Extent(dc, plain, u"Apr"), may = Extent(dc, plain, u"May");
              const RECT april{-50, 0, 10, 60};  // May's band covers what sticks out
              Write(dc, plain, (10 - apr.cx) / 2, 60 - apr.cy, u"Apr", &april);
              Write(dc, plain, 10 + (140 - may.cx) / 2, 60 - may.cy, u"May");
            })));
}

TEST_F(CalendarTest, VerticalNumbersStandLeftOfTheirCellsAndMonthNamesRunDown) {
  // 20 cells of 13 in 268 pixels from 10 March: the partial cell, 30 March,
  // gets no number although 30 is a multiple of 5.
  MakeVertical();
  Show(Day(2024, 3, 10));
  const int yoff = SystemFontMetrics(calendar_.Handle()).tmDescent -
                   SystemFontMetrics(calendar_.Handle()).tmInternalLeading - 1;
  const RECT bands{0, 1, 35, 268};
  const std::vector<int> edges{0, 35};
  EXPECT_TRUE(SameInk(ScreenInk(bands, edges), ExpectedInk(13, bands, edges, [yoff](HDC dc, HFONT plain, HFONT turned) {
              for (auto [cell, text] : {std::pair{0, u"10"}, {5, u"15"}, {10, u"20"}, {15, u"25"}, {19, u"29"}}) {
                Write(dc, plain, 35 - Extent(dc, plain, text).cx - 1, cell * 13 + yoff, text);
              }
              const SIZE mar = Extent(dc, plain, u"Mar");
              Write(dc, turned, mar.cy, (268 - mar.cx) / 2, u"Mar");
            })));
  EXPECT_EQ(At(5, 267), MonthColor(3)) << "the band reaches the end";
  EXPECT_EQ(At(40, 260), BLACK) << "the partial cell is drawn";
}

}  // namespace
