#include "views/diary_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/wstr.h"
#include "platform/controls.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "views/view_settings.h"
#include "views/view_test_host.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);

class Recorder : public DiaryViewSink {
 public:
  void OnShowNotesChanged(DiaryView*, int shown) override { Log(0, shown); }
  void OnShowBleedingChanged(DiaryView*, int shown) override { Log(1, shown); }
  void OnShowPeriodChanged(DiaryView*, int shown) override { Log(2, shown); }
  void OnShowOvulationChanged(DiaryView*, int shown) override { Log(3, shown); }
  void OnShowPregnancyChanged(DiaryView*, int shown) override { Log(4, shown); }
  void Log(int item, int shown) { calls.push_back(std::to_string(item) + (shown != 0 ? "+" : "-")); }
  std::vector<std::string> calls;
};

// A row as the agenda would ask for it.
struct Row {
  AgendaRowQuery query{};
  AgendaCell cells[5]{};
};

class DiaryViewTest : public viewtest::ViewTest {
 protected:
  void Open(DWORD storedFlags = DIARY_SHOW_ALL) {
    WriteViewSetting(u"DiaryView_ShowFlags", storedFlags);
    ASSERT_TRUE(view_.Create(parent_, 0, 0, 240, 294));
    view_.AddSink(&recorder_);
    UpdateWindow(parent_);
  }
  void TearDown() override {
    view_.RemoveSink(&recorder_);
    ScreenTest::TearDown();
  }

  Row Ask(const SYSTEMTIME& date) {
    Row row;
    row.query.header = ControlNotify{view_.Agenda().Handle(), IDC_DIARY_AGENDA, CN_QUERY};
    row.query.rowIndex = DayDiff(date, view_.FirstDay());
    row.query.columnCount = view_.Agenda().Columns();
    row.query.cells = row.cells;
    SendMessageW(view_.Handle(), WM_NOTIFY, IDC_DIARY_AGENDA, reinterpret_cast<LPARAM>(&row.query));
    return row;
  }

  SCROLLINFO Scroll() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    GetScrollInfo(GetDlgItem(view_.Handle(), IDC_DIARY_SCROLLBAR), SB_CTL, &info);
    return info;
  }

  DiaryView view_{store_};
  Recorder recorder_;
};

// Cells are compared by their pictures' sizes and bits, as each load makes a new bitmap.
std::string Describe(HBITMAP picture) {
  if (picture == nullptr) return "none";
  BITMAP b{};
  GetObjectW(picture, sizeof b, &b);
  return std::to_string(b.bmWidth) + "x" + std::to_string(b.bmHeight);
}

// Whether a picture is black at a point: tells the "x" (black at 5, 5) from
// the "Err" (black at 1, 5), which have the same size.
bool Black(HBITMAP picture, int x, int y) {
  if (picture == nullptr) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  const bool black = GetPixel(dc, x, y) == RGB(0, 0, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  return black;
}

TEST_F(DiaryViewTest, ColumnsFollowTheRulesOfTheirItems) {
  // A discarded one-day bleeding long ago, three regular periods, today in
  // none of them; a note with both marks, one with text only.
  Period(-120, {2});
  Period(-84, {3, 3, 2, 1, 1});
  Period(-56, {3, 3, 2, 1, 1});
  Period(-28, {3, 3, 2, 1, 1});
  store_.SetNoteMarks(NOTE_CRAMPS | NOTE_PMS, Day(-2));
  store_.SetNoteMarks(NOTE_PMS, Day(-3));
  store_.SetNoteMarks(NOTE_CRAMPS, Day(-4));
  store_.SetNoteText(u"headache", Day(-5));
  Compute();
  ASSERT_EQ(store_.IsBleedingCounted(Day(-120)), 0);
  Open();

  struct Case {
    int offset;
    int column;
    COLORREF color;
    const char* background;
    const char* mark;
  };
  const COLORREF heavy = BlendColor(RGB(0, 0, 255), WHITE, 3 * 0.33333334f);
  for (const Case& c : {
           Case{-2, 0, RGB(255, 0, 0), "none", "none"},
           Case{-3, 0, RGB(255, 64, 64), "none", "none"},
           Case{-4, 0, RGB(255, 128, 128), "none", "none"},
           Case{-5, 0, WHITE, "none", "12x12"},          // note text: the page mark
           Case{-28, 1, heavy, "12x12", "none"},         // recorded and counted: the drop alone
           Case{-120, 1, BlendColor(RGB(0, 0, 255), WHITE, 2 * 0.33333334f), "12x12", "10x10"},  // "Err"
           Case{-1, 1, WHITE, "none", "none"},
       }) {
    Row row = Ask(Day(c.offset));
    const AgendaCell& cell = row.cells[c.column];
    EXPECT_EQ(cell.color, c.color) << c.offset;
    EXPECT_EQ(Describe(cell.background), c.background) << c.offset;
    EXPECT_EQ(Describe(cell.mark), c.mark) << c.offset;
  }
  // The discarded day's mark is "Err" (black at column 1 of row 5), not the predicted "x".
  EXPECT_TRUE(Black(Ask(Day(-120)).cells[1].mark, 1, 5));
  EXPECT_FALSE(Black(Ask(Day(-120)).cells[1].mark, 5, 5));

  // The next period is predicted: its days are coloured and marked "x".
  const Row next = Ask(Day(1));
  EXPECT_NE(next.cells[2].color, WHITE);
  EXPECT_TRUE(Black(next.cells[2].mark, 5, 5));
}

TEST_F(DiaryViewTest, BubbleTextsFollowTheShowFlags) {
  Period(-84, {3, 3, 2, 1, 1});
  Period(-56, {3, 3, 2, 1, 1});
  Period(-28, {3, 3, 2, 1, 1});
  Compute();
  Open();
  // The first day of the last period has texts for bleeding; its bubble leads with the date line.
  const std::u16string all(Ask(Day(-28)).query.text);
  WCHAR label[16];
  FormatDayLabel(Day(-28), label, 16);
  ASSERT_EQ(all.substr(0, all.find(u'\n')), std::u16string(label));
  EXPECT_GT(all.size(), WcsLen(label) + 1);

  EXPECT_EQ(DiaryView::TextMask(DIARY_SHOW_NOTES), 0x1E00000u);
  EXPECT_EQ(DiaryView::TextMask(DIARY_SHOW_PERIOD), 0x1E001FFu);
  EXPECT_EQ(DiaryView::TextMask(DIARY_SHOW_OVULATION), 0x1E07E00u);
  EXPECT_EQ(DiaryView::TextMask(DIARY_SHOW_PREGNANCY), 0x1F1000u | 0x1E00000u);
  // With the notes alone no bleeding text is admitted: that day has no bubble.
  view_.SetShowBleeding(0);
  view_.SetShowPeriod(0);
  view_.SetShowOvulation(0);
  view_.SetShowPregnancy(0);
  EXPECT_EQ(view_.GetShowFlags(), DIARY_SHOW_NOTES);
  EXPECT_EQ(view_.Agenda().Columns(), 1);
  EXPECT_EQ(Ask(Day(-28)).query.text[0], 0);
}

TEST_F(DiaryViewTest, ShowFlagsAreReadKeptAndToldAndTheLastItemStays) {
  Open(0);  // a stored 0 is taken as it is: the agenda keeps its single column
  EXPECT_EQ(view_.GetShowFlags(), 0u);
  EXPECT_EQ(view_.Agenda().Columns(), 1);
  EXPECT_EQ(Ask(Day(0)).cells[0].color, WHITE);

  view_.SetShowBleeding(1);
  view_.SetShowBleeding(1);  // nothing changes, nobody is told
  view_.SetShowNotes(1);
  view_.SetShowNotes(0);
  view_.SetShowBleeding(0);  // the last shown item cannot be hidden
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"1+", "0+", "0-"}));
  EXPECT_EQ(view_.GetShowFlags(), DIARY_SHOW_BLEEDING);
  EXPECT_EQ(DiaryView::ItemOfColumn(DIARY_SHOW_BLEEDING | DIARY_SHOW_OVULATION, 1), 3);
  EXPECT_EQ(DiaryView::ItemOfColumn(DIARY_SHOW_BLEEDING, 1), -1);

  DestroyWindow(view_.Handle());  // the flags go to the registry at the end
  DWORD stored = 0;
  ASSERT_TRUE(ReadViewSetting(u"DiaryView_ShowFlags", 99, stored));
  EXPECT_EQ(stored, DIARY_SHOW_BLEEDING);
}

TEST_F(DiaryViewTest, ScrollingMovesTheFirstDayAndWidensTheRangeAtItsEnds) {
  Open();
  const SYSTEMTIME newYearsEve{2023, 12, 0, 31, 0, 0, 0, 0};
  view_.SetFirstDay(newYearsEve);
  const int before = Scroll().nPos;
  HWND bar = GetDlgItem(view_.Handle(), IDC_DIARY_SCROLLBAR);
  SendMessageW(view_.Handle(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(view_.FirstDay().wYear, 2024);
  EXPECT_EQ(view_.FirstDay().wMonth, 1);
  EXPECT_EQ(view_.FirstDay().wDay, 1);
  EXPECT_EQ(Scroll().nPos, before + 1);

  // From the top of the range a page up widens it instead of stopping.
  view_.SetFirstDay(AddDays(view_.FirstDay(), -Scroll().nPos));
  ASSERT_EQ(Scroll().nPos, 0);
  const int maximum = Scroll().nMax;
  const SYSTEMTIME top = view_.FirstDay();
  SendMessageW(view_.Handle(), WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(DayDiff(top, view_.FirstDay()), 10);
  EXPECT_EQ(Scroll().nPos, 0);
  EXPECT_EQ(Scroll().nMax, maximum + 10);
}

TEST_F(DiaryViewTest, AFirstDataDayCenturiesAgoKeepsTheScrollRangeSound) {
  store_.BleedingTable.Set(ToDateKey(SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0}), 2);
  Open();
  const SCROLLINFO info = Scroll();
  EXPECT_EQ(info.nMin, 0);
  // The position of the first data day's distance, less the ten rows above today.
  const int d = DayDiff(today_, SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0});
  EXPECT_EQ(info.nPos, d - 10);
  EXPECT_EQ(info.nMax, d + 365);
  // A jump to the latest day the calendar holds stays within the bar's numbers.
  view_.SetFirstDay(SYSTEMTIME{30827, 12, 0, 1, 0, 0, 0, 0});
  EXPECT_GE(Scroll().nPos, 0);
  EXPECT_GE(Scroll().nMax, Scroll().nPos);
}

TEST_F(DiaryViewTest, TheCurrentDayIsFollowedIntoTheSecondLastOrTheThirdRow) {
  Open();
  RECT agenda;
  GetClientRect(view_.Agenda().Handle(), &agenda);
  const int rows = (agenda.bottom + view_.RowHeight() - 1) / view_.RowHeight();
  // Two rows below the last visible row.
  const SYSTEMTIME below = AddDays(view_.FirstDay(), rows + 1);
  setenv("LUNETTA_CLOCK", "2024-06-01T10:00", 1);  // so the day is not in the future
  ASSERT_TRUE(store_.SetCurrentDay(below));
  EXPECT_EQ(DayDiff(below, view_.FirstDay()), rows - 2);
  const SYSTEMTIME above = AddDays(view_.FirstDay(), -5);
  ASSERT_TRUE(store_.SetCurrentDay(above));
  EXPECT_EQ(DayDiff(above, view_.FirstDay()), 2);
}

// The view's keys, each from where the one before left the current day.
TEST_F(DiaryViewTest, KeysMoveTheCurrentDayWhichTheViewFollows) {
  Open();
  SetFocus(view_.Handle());
  struct Case {
    UINT key;
    int day;  // the current day, from today
  } const cases[] = {
      {VK_UP, -1},   {VK_PRIOR, -11}, {VK_DOWN, -10}, {VK_NEXT, 0},
      {VK_NEXT, 0},  // not past today
      {VK_UP, -1},   {VK_UP, -2},     {VK_NEXT, 0},    // ten on from two days back stops at today
      {VK_PRIOR, -10}, {VK_PRIOR, -20}, {VK_PRIOR, -30}, {VK_HOME, 0},
  };
  for (const Case& c : cases) {
    QueueKeys({c.key});
    wmtest::Pump();
    EXPECT_EQ(DayDiff(store_.GetCurrentDay(), today_), c.day) << "key " << c.key;
    EXPECT_TRUE(view_.Calendar().IsDateShown(store_.GetCurrentDay())) << "key " << c.key;
    EXPECT_EQ(view_.Agenda().FocusRow(), DayDiff(store_.GetCurrentDay(), view_.FirstDay())) << "key " << c.key;
  }
}

TEST_F(DiaryViewTest, LeftAndRightMoveAmongTheShownColumnsAndEnterOpensTheDaysNote) {
  Open();
  SetFocus(view_.Handle());
  EXPECT_EQ(view_.Agenda().FocusColumn(), 0);
  QueueKeys({VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT});
  wmtest::Pump();
  EXPECT_EQ(view_.Agenda().FocusColumn(), 4) << "the last of the five columns";
  view_.SetShowPregnancy(0);
  view_.SetShowOvulation(0);
  EXPECT_EQ(view_.Agenda().FocusColumn(), 2) << "kept among the columns still shown";
  SetFocus(nullptr);
  EXPECT_LT(view_.Agenda().FocusRow(), 0) << "the mark shows only with the focus";
  SetFocus(view_.Handle());

  // Enter on yesterday: its note, PMS ticked and OK (Enter on the box presses the default button).
  QueueKeys({VK_UP, VK_RETURN, VK_SPACE, VK_RETURN});
  wmtest::Pump();
  EXPECT_EQ(store_.GetNoteMarks(Day(-1)), NOTE_PMS);
}

TEST_F(DiaryViewTest, ATapOnANotesCellEditsThatDaysNote) {
  store_.SetNoteMarks(NOTE_PMS, Day(-1));
  store_.SetNoteText(u"old", Day(-1));
  Open();
  // The row of yesterday, in the Notes column (the first).
  const int y = DayDiff(Day(-1), view_.FirstDay()) * view_.RowHeight() + view_.RowHeight() / 2;
  const int x = view_.RowHeight() / 2;

  // Cancel after ticking a box: the marks stay, the text is stored as it was.
  QueueTap(view_.Agenda().Handle(), x, y);
  QueueKeys({VK_SPACE, VK_ESCAPE});  // ticks the first tab stop, "PMS", then cancels
  wmtest::Pump();
  EXPECT_EQ(store_.GetNoteMarks(Day(-1)), NOTE_PMS);
  EXPECT_EQ(std::u16string(store_.GetNoteText(Day(-1)).get()), u"old");

  // OK after ticking "Cramps" and typing: both marks, the new text.
  QueueTap(view_.Agenda().Handle(), x, y);
  QueueKeys({VK_TAB, VK_SPACE, VK_TAB, VK_END});
  for (WCHAR c : std::u16string(u" and new")) platform::input::Char(c);
  QueueKeys({VK_TAB, VK_SPACE});  // to OK, and press it
  QueueKeys({VK_ESCAPE});         // should OK not end it, the dialog ends all the same
  wmtest::Pump();
  EXPECT_EQ(store_.GetNoteMarks(Day(-1)), NOTE_PMS | NOTE_CRAMPS);
  EXPECT_EQ(std::u16string(store_.GetNoteText(Day(-1)).get()), u"old and new");

  // A tap right of the last column opens nothing: the key after it is left for the view.
  const int beyond = view_.Agenda().Columns() * view_.RowHeight() + 5;
  QueueTap(view_.Agenda().Handle(), beyond, y);
  wmtest::Pump();
  EXPECT_EQ(GetActiveWindow(), parent_);
}

}  // namespace

// Rows keep the handheld's height at most, 16 pixels at 96 DPI, and a 15th of
// a narrower view's width: a taller view shows more days, never taller rows,
// and the grid leaves the bubbles their room. The bubbles never reach onto the
// grid, however little room there is beside it. The scroll bar is a tap
// (7 mm, 27 pixels) wide only off the handheld's screen where the bubbles keep
// their room.
TEST_F(DiaryViewTest, RowsKeepTheHandheldsHeightAndBubblesStayOffTheGrid) {
  Period(-28, {3, 3, 2, 1, 1});
  Compute();
  struct Case {
    int width, height;
    int row, days;
    int barWidth;
  };
  const int thin = GetSystemMetrics(SM_CXVSCROLL);
  for (const Case& c : {Case{240, 320, 16, 20, thin}, Case{240, 268, 13, 20, thin}, Case{240, 640, 16, 40, thin},
                        Case{150, 320, 10, 32, thin}, Case{480, 320, 16, 20, 27}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    DiaryView view(store_);
    ASSERT_TRUE(view.Create(parent_, 0, 0, c.width, c.height));
    view.SetFirstDay(Day(-30));
    UpdateWindow(parent_);
    EXPECT_EQ(view.RowHeight(), c.row);
    EXPECT_EQ(view.Calendar().DayCount(), c.days);
    RECT bar{};
    GetClientRect(GetDlgItem(view.Handle(), IDC_DIARY_SCROLLBAR), &bar);
    EXPECT_EQ(bar.right, c.barWidth);
    // Only a bubble is yellow; the grid is as wide as its columns. Looked at
    // where the screen shows the agenda.
    RECT agenda{};
    GetClientRect(view.Agenda().Handle(), &agenda);
    POINT origin{0, 0};
    ClientToScreen(view.Agenda().Handle(), &origin);
    const LONG right = std::min<LONG>(agenda.right, platform::Screen().width - origin.x);
    const LONG bottom = std::min<LONG>(agenda.bottom, platform::Screen().height - origin.y);
    const int gridRight = view.Agenda().Columns() * view.Agenda().ColumnWidth();
    const RECT grid{0, 0, gridRight + 1, bottom};
    const RECT beside{gridRight + 1, 0, right, bottom};
    EXPECT_TRUE(controltest::PointsOf(view.Agenda().Handle(), grid, RGB(255, 255, 128)).empty());
    EXPECT_FALSE(controltest::PointsOf(view.Agenda().Handle(), beside, RGB(255, 255, 128)).empty()) << "no bubble";
    DestroyWindow(view.Handle());
  }
}
