#include "controls/calendar_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/control_test_screen.h"
#include "foundation/date.h"
#include "platform/surface.h"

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
      {0, 150, 60, 1, {15, 11}, {15, 18}},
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
  struct Label {
    int cell;
    const char16_t* text;
  };
  struct Band {
    int cells, width;
    const char16_t* name;
  };
  struct Case {
    SYSTEMTIME first;
    std::vector<Label> labels;
    std::vector<Band> bands;
  };
  const Case cases[] = {
      // 30 April is both the first cell and a multiple of 5, with 1 May
      // beside it; the last cell, 14 May, is labelled as its neighbour is not.
      {Day(2023, 4, 30),
       {{0, u"30"}, {1, u" 1"}, {5, u" 5"}, {10, u"10"}, {14, u"14"}},
       {{0, 1, u"Apr"}, {1, 14, u"May"}}},
      // 19 March gives way to 20 March, and 2 April, the last cell, to 1 April.
      {Day(2023, 3, 19), {{1, u"20"}, {6, u"25"}, {11, u"30"}, {13, u" 1"}}, {{0, 13, u"Mar"}, {13, 2, u"Apr"}}},
  };
  MakeHorizontal();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToDateKey(c.first));
    Show(c.first);
    const RECT area{0, 11, 150, 60};
    std::vector<int> edges;
    for (const Band& b : c.bands) edges.push_back(b.cells * 10);
    EXPECT_TRUE(SameInk(ScreenInk(area, edges), ExpectedInk(10, area, edges, [&](HDC dc, HFONT plain, HFONT) {
                          for (const Label& l : c.labels) Write(dc, plain, l.cell * 10, 11, l.text);
                          for (const Band& b : c.bands) {
                            // Each band covers what the one before wrote beyond it.
                            const RECT band{b.cells * 10 - 50, 0, b.cells * 10 + b.width * 10, 60};
                            // A band too short for its name shows none.
                            const SIZE size = Extent(dc, plain, b.name);
                            if (size.cx > b.width * 10) continue;
                            Write(dc, plain, b.cells * 10 + (b.width * 10 - size.cx) / 2, 60 - size.cy, b.name, &band);
                          }
                        })));
  }
}

TEST_F(CalendarTest, VerticalNumbersStandLeftOfTheirCellsAndMonthNamesRunDown) {
  // 20 cells of 13 in 268 pixels from 10 March: the partial cell, 30 March,
  // gets no number although 30 is a multiple of 5.
  MakeVertical();
  Show(Day(2024, 3, 10));
  const int yoff =
      SystemFontMetrics(calendar_.Handle()).tmDescent - SystemFontMetrics(calendar_.Handle()).tmInternalLeading - 1;
  const RECT bands{0, 1, 35, 268};
  const std::vector<int> edges{0, 35};
  EXPECT_TRUE(
      SameInk(ScreenInk(bands, edges), ExpectedInk(13, bands, edges, [yoff](HDC dc, HFONT plain, HFONT turned) {
                for (auto [cell, text] : {std::pair{0, u"10"}, {5, u"15"}, {10, u"20"}, {15, u"25"}, {19, u"29"}}) {
                  Write(dc, plain, 35 - Extent(dc, plain, text).cx - 1, cell * 13 + yoff, text);
                }
                // Off the numbers' rows: in the free stretch nearest the
                // middle, which ends where the row of 20 begins.
                const SIZE mar = Extent(dc, plain, u"Mar");
                Write(dc, turned, mar.cy, 10 * 13 - mar.cx, u"Mar");
              })));
  EXPECT_EQ(At(5, 267), MonthColor(3)) << "the band reaches the end";
  EXPECT_EQ(At(40, 260), BLACK) << "the partial cell is drawn";
}

TEST_F(CalendarTest, HitTestNamesTheAreaTheDayAndItsCellClampingPointsOutside) {
  struct Case {
    DWORD style;
    POINT pt;
    int result;
    int dayOffset;
    RECT cell;
  };
  const Case cases[] = {
      {CCS_VERTICAL, {5, 5}, CCHT_BANDS, 0, {35, 0, 48, 13}},
      {CCS_VERTICAL, {40, 30}, CCHT_DAYCELLS, 2, {35, 26, 48, 39}},
      {CCS_VERTICAL, {48, 30}, CCHT_OUTSIDE, 2, {35, 26, 48, 39}},      // right edge is outside
      {CCS_VERTICAL, {40, 300}, CCHT_OUTSIDE, 20, {35, 260, 48, 273}},  // below: the partial cell
      {CCS_VERTICAL, {-7, -40}, CCHT_OUTSIDE, 0, {35, 0, 48, 13}},
      {0, {25, 5}, CCHT_DAYCELLS, 2, {20, 0, 30, 10}},
      {0, {25, 10}, CCHT_BANDS, 2, {20, 0, 30, 10}},
      {0, {200, 90}, CCHT_OUTSIDE, 15, {150, 0, 160, 10}},  // x is clamped, y is not looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.style ? "vertical " : "horizontal ") << c.pt);
    CalendarCtrl calendar;
    ASSERT_TRUE(calendar.Create(u"", WS_CHILD | WS_VISIBLE | c.style, 0, 0, c.style ? 48 : 150, c.style ? 268 : 60,
                                parent_, 1));
    calendar.SetDayCount(c.style ? 20 : 15);
    calendar.SetFirstDay(Day(2024, 3, 10));
    CalendarHitTest hit{c.pt, {}, {}};
    EXPECT_EQ(SendMessageW(calendar.Handle(), CCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.result);
    EXPECT_EQ(ToDateKey(hit.date), ToDateKey(AddDays(Day(2024, 3, 10), c.dayOffset)));
    EXPECT_EQ(hit.cell.left, c.cell.left);
    EXPECT_EQ(hit.cell.top, c.cell.top);
    EXPECT_EQ(hit.cell.right, c.cell.right);
    EXPECT_EQ(hit.cell.bottom, c.cell.bottom);
    DestroyWindow(calendar.Handle());
  }
}

TEST_F(CalendarTest, DayCountFillsTheLengthWithWholeCellsAndNeverEmptiesThem) {
  struct Case {
    int length, requested, count, cell;
  };
  const Case cases[] = {
      {268, 20, 20, 13}, {300, 20, 20, 15}, {299, 20, 21, 14},  // as many 14-pixel cells as fit
      {10, 0, 1, 10},    {10, -3, 1, 10},   {10, 50, 10, 1},    // refused counts taken into 1..length
  };
  MakeVertical();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.requested << " on " << c.length);
    MoveWindow(calendar_.Handle(), 0, 0, 48, c.length, TRUE);
    SendMessageW(calendar_.Handle(), CCM_SETDAYCOUNT, static_cast<WPARAM>(c.requested), 0);
    EXPECT_EQ(calendar_.DayCount(), c.count);
    CalendarHitTest origin{{0, 0}, {}, {}};
    calendar_.HitTest(&origin);
    EXPECT_EQ(origin.cell.bottom - origin.cell.top, c.cell);
  }

  // A strip that shrinks below its day count, or to nothing, keeps one-pixel
  // cells: painting ends and the hit test divides by no zero.
  calendar_.SetDayCount(20);
  for (int height : {5, 0}) {
    MoveWindow(calendar_.Handle(), 0, 0, 48, height, TRUE);
    Paint(calendar_.Handle());
    CalendarHitTest hit{{40, 3}, {}, {}};
    calendar_.HitTest(&hit);
    EXPECT_EQ(hit.cell.bottom - hit.cell.top, 1);
  }
}

TEST_F(CalendarTest, ShownDaysHaveTheirCellsAndTheDayAfterCountsAsShown) {
  MakeHorizontal();
  const SYSTEMTIME first = Day(2024, 3, 10);
  SendMessageW(calendar_.Handle(), CCM_SETFIRSTDAY, 0, reinterpret_cast<LPARAM>(&first));
  DayRectQuery query{Day(2024, 3, 12), {}};
  EXPECT_EQ(SendMessageW(calendar_.Handle(), CCM_GETDAYRECT, 0, reinterpret_cast<LPARAM>(&query)), 1);
  EXPECT_EQ(query.cell.left, 20);
  EXPECT_EQ(query.cell.top, 0);
  EXPECT_EQ(query.cell.right, 31);
  EXPECT_EQ(query.cell.bottom, 11);
  DayRectQuery beyond{Day(2024, 3, 25), {1, 2, 3, 4}};
  EXPECT_EQ(calendar_.GetDayRect(&beyond), FALSE);
  EXPECT_EQ(beyond.cell.right, 3) << "left untouched";

  EXPECT_FALSE(calendar_.IsDateShown(Day(2024, 3, 9)));
  EXPECT_TRUE(calendar_.IsDateShown(Day(2024, 3, 10)));
  EXPECT_TRUE(calendar_.IsDateShown(Day(2024, 3, 25)));
  EXPECT_FALSE(calendar_.IsDateShown(Day(2024, 3, 26)));

  // A date that is no calendar day is the day it counts as.
  const SYSTEMTIME thirtiethFebruary{2023, 2, 0, 30, 0, 0, 0, 0};
  SendMessageW(calendar_.Handle(), CCM_SETFIRSTDAY, 0, reinterpret_cast<LPARAM>(&thirtiethFebruary));
  EXPECT_EQ(ToDateKey(calendar_.FirstDay()), ToDateKey(Day(2023, 3, 2)));
  EXPECT_EQ(calendar_.FirstDay().wDayOfWeek, Day(2023, 3, 2).wDayOfWeek);
}

TEST_F(CalendarTest, OwnersHearOfBandsAndTapsAndUnansweredBandsKeepTheColourBefore) {
  MakeHorizontal();
  // Two sinks: the first answers January only, the second nothing; February
  // keeps January's colour.
  Recorder second;
  owner_.answer = [](MonthColorQuery& q) {
    q.color = RGB(200, 0, 0);
    return q.date.wMonth == 1 ? TRUE : FALSE;
  };
  second.answer = [](MonthColorQuery&) { return FALSE; };
  calendar_.AddSink(&second);
  Show(Day(2024, 1, 25));  // 7 cells of January, 8 of February
  ASSERT_EQ(owner_.queries.size(), 2u);
  ASSERT_EQ(second.queries.size(), 2u) << "every sink is asked";
  const MonthColorQuery& q = owner_.queries[0];
  EXPECT_EQ(q.header.hwndFrom, calendar_.Handle());
  EXPECT_EQ(q.header.idFrom, 3002u);
  EXPECT_EQ(q.header.code, CN_QUERY);
  EXPECT_EQ(owner_.callers[0], &calendar_);
  EXPECT_EQ(second.queries[0].color, RGB(200, 0, 0)) << "a later sink sees the answer so far";
  EXPECT_EQ(At(30, 35), RGB(200, 0, 0));
  EXPECT_EQ(At(100, 35), RGB(200, 0, 0));

  // With no answer at all the bands start white.
  owner_.answer = second.answer;
  Show(Day(2024, 3, 1));
  EXPECT_EQ(At(30, 35), WHITE);

  // A tap reaches every sink with its signed client point.
  SendMessageW(calendar_.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(12, -3));
  ASSERT_EQ(owner_.clicks.size(), 1u);
  ASSERT_EQ(second.clicks.size(), 1u);
  const ControlClick& click = owner_.clicks[0];
  EXPECT_EQ(click.header.hwndFrom, calendar_.Handle());
  EXPECT_EQ(click.header.idFrom, 3002u);
  EXPECT_EQ(click.header.code, CN_CALENDARCLICK);
  EXPECT_EQ(click.x, 12);
  EXPECT_EQ(click.y, -3);
  calendar_.RemoveSink(&second);  // the strip outlives this sink
}

}  // namespace
