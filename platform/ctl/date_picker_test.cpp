/*
 * Runs the date picker as a window under the test window system. It sits on a parent whose hook
 * records every WM_NOTIFY code and each reported date, and it is driven by taps, key presses and
 * typed characters, with its painted pixels read back to see what it shows. LUNETTA_CLOCK fixes
 * today at 10 March 2006, and the fixture's picker starts on 7 March 2006 at 14:30. A test can set
 * answer to act as the parent inside a date-change notification, either setting another date back
 * or destroying the picker. The last test puts a picker in a dialog to check which keys reach the
 * calendar.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <tuple>
#include <vector>

#include "core/last_error.h"
#include "platform/ctl/ctl_test_support.h"
#include "platform/ctl/month_drop_down.h"
#include "platform/datetime.h"
#include "platform/dialog.h"

using namespace ctltest;
using platform::ctl::MonthGrid;
using platform::ctl::MonthLayout;
using wmtest::Hooks;

namespace {

// The hook checks that each notification carries this id, both in its header and in wParam.
constexpr int PICKER_ID = 3006;

SYSTEMTIME Day(int year, int month, int day, int hour = 0, int minute = 0) {
  return SYSTEMTIME{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day),
                    static_cast<WORD>(hour), static_cast<WORD>(minute), 0, 0};
}

std::tuple<int, int, int> Ymd(const SYSTEMTIME& d) { return {d.wYear, d.wMonth, d.wDay}; }

// Registers the date picker class; the fixture and the dialog test both need it before creating a
// picker.
bool InitDateClasses() {
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
  return InitCommonControlsEx(&init) != FALSE;
}

// A picker on a parent that keeps every notification it gets and may answer
// the date changes as the views do.
class DatePickerTest : public ControlTest {
 protected:
  void SetUp() override {
    // The clock is set before any picker exists, so each new picker's today comes from it.
    setenv("LUNETTA_CLOCK", "2006-03-10T09:00", 1);  // today: Friday, 10 March 2006
    ControlTest::SetUp();
    ASSERT_TRUE(InitDateClasses());
    picker = Create(DATETIMEPICK_CLASSW, u"", WS_TABSTOP, 48, 280, 67, 22, PICKER_ID);
    ASSERT_NE(picker, nullptr);
    SYSTEMTIME start = Day(2006, 3, 7, 14, 30);
    // The start date is set before the hook is installed, and setting a date from outside is never
    // reported anyway.
    ASSERT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start)));
    // The lambda captures this, so it compares against whatever picker holds at the moment. Tests
    // that recreate the picker under the same id keep passing these checks. The answer runs while
    // the picker is still inside its notification call.
    Hooks()[parent] = [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != WM_NOTIFY) return std::nullopt;
      const NMHDR* header = platform::NotifyRecord<NMHDR>(lParam);
      EXPECT_EQ(header->hwndFrom, picker);
      EXPECT_EQ(header->idFrom, static_cast<UINT>(PICKER_ID));
      EXPECT_EQ(wParam, static_cast<WPARAM>(PICKER_ID));
      codes.push_back(header->code);
      if (header->code == DTN_DATETIMECHANGE) {
        const auto* change = platform::NotifyRecord<NMDATETIMECHANGE>(lParam);
        EXPECT_EQ(change->dwFlags, GDT_VALID);
        changes.push_back(change->st);
        if (answer) answer(change->st);
      }
      return 0;
    };
    Pump();
  }
  void TearDown() override {
    ControlTest::TearDown();
    // The clock variable is cleared only after the base tear-down, so it stays set while the
    // windows go away.
    unsetenv("LUNETTA_CLOCK");
  }

  // A picker always holds a date, so reading it must give GDT_VALID.
  SYSTEMTIME Date() {
    SYSTEMTIME d{};
    EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&d)),
              static_cast<LRESULT>(GDT_VALID));
    return d;
  }

  // Finds the calendar by its window class; it is null while none is down.
  static HWND DropDown() { return FindWindowW(platform::ctl::MONTH_DROP_DOWN_CLASS, nullptr); }

  // Taps the calendar's cell of a day of the month it shows.
  void TapDay(int year, int month, int day) {
    HWND dropDown = DropDown();
    ASSERT_NE(dropDown, nullptr);
    // Measured with the system font, just as the picker sizes the calendar, so the cell rectangles
    // match what it draws.
    MonthLayout layout = MonthLayout::Measure(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    // The grid is that of the day's own month, so the caller must have that month shown; a
    // negative cell means the day has no place in it.
    int cell = MonthGrid(year, month).CellOf(year, month, day);
    ASSERT_GE(cell, 0);
    RECT box = layout.Cell(cell);
    Tap(dropDown, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  }

  void TapArrow(bool next) {
    MonthLayout layout = MonthLayout::Measure(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    // Taps the middle of the next-month or previous-month arrow, using the same measured layout.
    RECT box = next ? layout.Next() : layout.Previous();
    Tap(DropDown(), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  }

  // The picker's pixels, to tell what it shows.
  std::vector<std::uint32_t> Picture() {
    RECT r;
    GetClientRect(picker, &r);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < r.bottom; ++y) {
      for (int x = 0; x < r.right; ++x) pixels.push_back(PixelAt(picker, x, y));
    }
    return pixels;
  }

  HWND picker = nullptr;
  std::vector<UINT> codes;
  std::vector<SYSTEMTIME> changes;
  std::function<void(const SYSTEMTIME&)> answer;
};

TEST(CommonControlsTest, InitCheckWhatItIsAsked) {
  INITCOMMONCONTROLSEX good{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  EXPECT_TRUE(InitCommonControlsEx(&good));
  WNDCLASSW info{};
  EXPECT_TRUE(GetClassInfoW(nullptr, DATETIMEPICK_CLASSW, &info));

  INITCOMMONCONTROLSEX wrongSize{sizeof(INITCOMMONCONTROLSEX) + 4, ICC_DATE_CLASSES};
  INITCOMMONCONTROLSEX unknown{sizeof(INITCOMMONCONTROLSEX), 0x80000000};
  const INITCOMMONCONTROLSEX* bads[] = {nullptr, &wrongSize, &unknown};
  // The bad inputs are a null pointer, a size 4 bytes too large, and an unknown flag bit.
  for (const INITCOMMONCONTROLSEX* bad : bads) {
    // The last error is cleared first, so the ERROR_INVALID_PARAMETER read afterwards can only
    // come from this call.
    SetLastError(0);
    EXPECT_FALSE(InitCommonControlsEx(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST_F(DatePickerTest, StartsOnTodayAndTakesOnlyRealDates) {
  HWND fresh = Create(DATETIMEPICK_CLASSW, u"", 0, 10, 10, 80, 22, 7);
  SYSTEMTIME today{};
  ASSERT_EQ(SendMessageW(fresh, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&today)),
            static_cast<LRESULT>(GDT_VALID));
  // A picker whose date was never set shows today, taken from the fixed clock.
  EXPECT_EQ(Ymd(today), std::make_tuple(2006, 3, 10));
  // A null buffer gives GDT_ERROR.
  EXPECT_EQ(SendMessageW(fresh, DTM_GETSYSTEMTIME, 0, 0), static_cast<LRESULT>(GDT_ERROR));

  SYSTEMTIME set = Day(2004, 2, 29, 14, 30);
  set.wDayOfWeek = 6;  // wrong on purpose
  EXPECT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&set)));
  SYSTEMTIME got = Date();
  EXPECT_EQ(Ymd(got), std::make_tuple(2004, 2, 29));
  // 29 February 2004 was a Sunday, weekday 0, whatever weekday was passed in.
  EXPECT_EQ(got.wDayOfWeek, 0) << "the weekday of the date, as IsSameDay needs it";
  EXPECT_EQ(std::make_pair(got.wHour, got.wMinute), std::make_pair(WORD{14}, WORD{30}));

  // 29 February 2005 does not exist, and 1600 lies before the dates the picker takes; both are
  // refused, as are GDT_NONE and a null date.
  SYSTEMTIME notADay = Day(2005, 2, 29), tooEarly = Day(1600, 12, 31);
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&notADay)));
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&tooEarly)));
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0)) << "it always holds a date";
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, 0));
  EXPECT_EQ(Ymd(Date()), std::make_tuple(2004, 2, 29));
  // The check covers every set above, accepted or refused.
  EXPECT_TRUE(codes.empty()) << "what the parent sets is not reported back to it";
}

TEST_F(DatePickerTest, ATapDropsTheCalendarDownAndATappedDayIsPickedAndReported) {
  Tap(picker, 20, 10);
  HWND dropDown = DropDown();
  ASSERT_NE(dropDown, nullptr);
  EXPECT_TRUE(IsWindowVisible(dropDown));
  // Opening reports only DTN_DROPDOWN: with no digit half typed, the commit done first changes no
  // date.
  EXPECT_EQ(codes, std::vector<UINT>{DTN_DROPDOWN});
  EXPECT_EQ(GetActiveWindow(), parent) << "the dialog stays active";
  EXPECT_EQ(GetFocus(), picker);
  RECT calendar, field;
  GetWindowRect(dropDown, &calendar);
  GetWindowRect(picker, &field);
  EXPECT_EQ(calendar.bottom, field.top) << "no room below the picker: the calendar opens above it";
  // The calendar fits across from the picker's left edge, so it lines up with it.
  EXPECT_EQ(calendar.left, field.left);

  // The next arrow moves from March to April. Picking 5 April closes the calendar before the
  // change is told, so DTN_CLOSEUP comes before DTN_DATETIMECHANGE.
  TapArrow(true);
  TapDay(2006, 4, 5);
  EXPECT_EQ(DropDown(), nullptr);
  ASSERT_EQ(codes, (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP, DTN_DATETIMECHANGE}));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(Ymd(changes[0]), std::make_tuple(2006, 4, 5));
  // 5 April 2006 was a Wednesday, weekday 3.
  EXPECT_EQ(changes[0].wDayOfWeek, 3);
  EXPECT_EQ(changes[0].wHour, 14) << "the time of day set earlier stays";
  EXPECT_EQ(Ymd(Date()), std::make_tuple(2006, 4, 5));

  Tap(picker, 20, 10);
  TapArrow(false);
  TapArrow(false);
  TapDay(2006, 2, 28);  // a day of the month before shown in the grey lead
  EXPECT_EQ(Ymd(Date()), std::make_tuple(2006, 2, 28));
}

TEST_F(DatePickerTest, TheCalendarFramesTodayAndMarksThePickersDate) {
  // The colours asserted are the selection highlight, the frame around today, and the text of days
  // from other months.
  const std::uint32_t highlight = 0x000080, todayRed = 0xD00000, grey = 0x808080;
  RECT client;
  GetClientRect(picker, &client);
  EXPECT_EQ(CountPixels(picker, client, highlight), 0) << "no field marked without the focus";
  SetFocus(picker);
  Pump();
  EXPECT_GT(CountPixels(picker, client, highlight), 0) << "the field the keys edit";

  Tap(picker, 20, 10);
  HWND dropDown = DropDown();
  ASSERT_NE(dropDown, nullptr);
  // While the calendar is down, the picker paints no selection mark.
  EXPECT_EQ(CountPixels(picker, client, highlight), 0) << "the calendar has the keys now";
  MonthLayout layout = MonthLayout::Measure(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  MonthGrid march(2006, 3);
  RECT marked = layout.Cell(march.CellOf(2006, 3, 7)), today = layout.Cell(march.CellOf(2006, 3, 10));
  RECT neighbour = layout.Cell(march.CellOf(2006, 2, 26)), plain = layout.Cell(march.CellOf(2006, 3, 8));
  // The picker's date, 7 March, fills more than half of its cell with highlight.
  EXPECT_GT(CountPixels(dropDown, marked, highlight), (marked.right - marked.left) * (marked.bottom - marked.top) / 2);
  // Today's cell has a one-pixel frame. A cell w by h pixels has 2*(w+h)-4 border pixels, counting
  // each corner once: 32 for a cell 10 by 8.
  EXPECT_EQ(CountPixels(dropDown, today, todayRed), 2 * (today.right - today.left + today.bottom - today.top) - 4);
  // 26 February shows in the March grid as a lead day, grey and with no black.
  EXPECT_GT(CountPixels(dropDown, neighbour, grey), 0) << "February's days in grey";
  EXPECT_EQ(CountPixels(dropDown, neighbour, 0x000000), 0);
  EXPECT_GT(CountPixels(dropDown, plain, 0x000000), 0);
  EXPECT_EQ(CountPixels(dropDown, plain, highlight) + CountPixels(dropDown, plain, todayRed), 0);
}

TEST_F(DatePickerTest, TheCalendarClosesWithoutAPick) {
  struct Case {
    const char* name;
    std::function<void()> close;
  } cases[] = {
      {"a tap outside", [this] { Tap(parent, 200, 20); }},
      {"a tap on the picker", [this] { Tap(picker, 20, 10); }},
      {"Escape", [] { Key(VK_ESCAPE); }},
      {"F4", [] { Key(0x73); }},
      {"the picker losing the focus", [this] { SetFocus(parent); }},
      {"the picker disabled", [this] { EnableWindow(picker, FALSE); }},
      {"the picker hidden", [this] { ShowWindow(picker, SW_HIDE); }},
      {"a request to cancel modes", [this] { SendMessageW(picker, WM_CANCELMODE, 0, 0); }},
  };
  for (const Case& c : cases) {
    // Each case opens the calendar afresh. The picker is enabled and shown again first, since
    // earlier cases disable or hide it.
    EnableWindow(picker, TRUE);
    ShowWindow(picker, SW_SHOW);
    Tap(picker, 20, 10);
    ASSERT_NE(DropDown(), nullptr) << c.name;
    // The codes and the message log are cleared, so only what the closing step causes is checked:
    // one DTN_CLOSEUP, an unchanged date, and no WM_LBUTTONDOWN in the log.
    codes.clear();
    wmtest::Log().clear();
    c.close();
    Pump();
    EXPECT_EQ(DropDown(), nullptr) << c.name;
    EXPECT_EQ(codes, std::vector<UINT>{DTN_CLOSEUP}) << c.name;
    EXPECT_EQ(Ymd(Date()), std::make_tuple(2006, 3, 7)) << c.name;
    EXPECT_TRUE(wmtest::Only(WM_LBUTTONDOWN).empty()) << c.name << ": the closing tap reaches nothing else";
  }
}

TEST_F(DatePickerTest, KeysEditTheFieldsAndReportEachChange) {
  struct Case {
    const char* name;
    std::vector<UINT> keys;  // virtual keys, or digits as characters
    std::vector<std::tuple<int, int, int>> reported;
  } cases[] = {
      {"up on the month", {VK_UP}, {{2006, 4, 7}}},
      {"right to the day, down", {VK_RIGHT, VK_DOWN, VK_DOWN}, {{2006, 3, 6}, {2006, 3, 5}}},
      {"left wraps to the year", {VK_LEFT, VK_UP}, {{2007, 3, 7}}},
      {"typed month and day", {'1', '2', '2', '5'}, {{2006, 1, 7}, {2006, 12, 7}, {2006, 12, 2}, {2006, 12, 25}}},
      {"a year is told once whole", {VK_LEFT, '0', '4'}, {{2004, 3, 7}}},
      {"the calendar by keys", {0x73, VK_RIGHT, VK_DOWN, VK_RETURN}, {{2006, 3, 15}}},
      {"the calendar a month on", {0x73, VK_NEXT, VK_RETURN}, {{2006, 4, 7}}},
      // Typed while the calendar is down: it closes, and the digits count.
      {"digits over the calendar", {0x73, '1', '2'}, {{2006, 1, 7}, {2006, 12, 7}}},
  };
  for (const Case& c : cases) {
    DestroyWindow(picker);  // each case starts on a fresh picker, the month selected
    picker = Create(DATETIMEPICK_CLASSW, u"", WS_TABSTOP, 48, 280, 67, 22, PICKER_ID);
    SYSTEMTIME start = Day(2006, 3, 7, 14, 30);
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
    SetFocus(picker);
    changes.clear();
    // Digits are sent as characters and all other keys as key presses.
    for (UINT k : c.keys) {
      if (k >= '0' && k <= '9') {
        Type(std::u16string(1, static_cast<char16_t>(k)));
      } else {
        Key(k);
      }
    }
    std::vector<std::tuple<int, int, int>> reported;
    for (const SYSTEMTIME& d : changes) reported.push_back(Ymd(d));
    // Every digit that changes the date is reported. For "1225", the 1 gives January, the first 2
    // makes 12 and moves on to the day, then come 2 and 25. For "04" in the year, the 0 alone is
    // held back and the 4 completes 2004. With the calendar down, the 15th picked by Right, Down
    // and Enter is one day on and one week on from the 7th, and Page Down moves a whole month.
    EXPECT_EQ(reported, c.reported) << c.name;
    // Every case ends with the calendar closed, since Enter picks and closes it and a typed digit
    // closes it too.
    EXPECT_EQ(DropDown(), nullptr) << c.name;
  }
}

TEST_F(DatePickerTest, AHalfTypedYearCountsWhenThePickerLosesTheFocus) {
  SetFocus(picker);
  // Left wraps from the month to the year. The 9 alone reports nothing until the focus leaves,
  // when the commit counts it as 2009.
  Key(VK_LEFT);
  Type(u"9");
  EXPECT_TRUE(changes.empty());
  SetFocus(parent);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(Ymd(changes[0]), std::make_tuple(2009, 3, 7));
}

TEST_F(DatePickerTest, AParentThatRefusesADayIsShownAtOnce) {
  // This picture is taken with the picker unfocused on 7 March, to compare with the one taken
  // after it is unfocused again.
  std::vector<std::uint32_t> before = Picture();
  // As the graph view does: no day after today; a refused day is set back.
  SYSTEMTIME accepted = Date();
  // Refuses any day after today, 10 March, by setting the last accepted date back from inside the
  // notification; any other day is remembered as accepted.
  answer = [&](const SYSTEMTIME& picked) {
    if (std::make_tuple(picked.wYear, picked.wMonth, picked.wDay) > std::make_tuple(2006, 3, 10)) {
      SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&accepted));
    } else {
      accepted = picked;
    }
  };
  Tap(picker, 20, 10);
  TapDay(2006, 3, 11);
  // The refused 11th is still reported once; then the picker holds the 7th that was set back.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(Ymd(Date()), std::make_tuple(2006, 3, 7));
  SetFocus(parent);
  Pump();
  EXPECT_EQ(Picture(), before) << "the picker shows the date it was set back to";

  SetFocus(picker);
  Key(VK_RIGHT);
  for (int i = 0; i < 4; ++i) Key(VK_UP);  // 8, 9, 10, and the 11th is refused
  EXPECT_EQ(Ymd(Date()), std::make_tuple(2006, 3, 10));
  Key(VK_DOWN);
  EXPECT_EQ(Ymd(Date()), std::make_tuple(2006, 3, 9)) << "editing goes on from the date set back";
}

TEST_F(DatePickerTest, TheWidestDateFitsThePickerOfTheGraphViewsLabelRow) {
  // The graph view lays its label row out from the system font's metrics:
  // "Date: " from the left edge plus 10, the picker up to 5 before the middle.
  HDC dc = GetDC(parent);
  TEXTMETRICW metrics{};
  SIZE label{};
  ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
  ASSERT_TRUE(GetTextExtentPoint32W(dc, u"Date: ", 6, &label));
  ReleaseDC(parent, dc);
  // If "Date: " measures 30 pixels, the picker starts at 40 and is 240/2 - 5 - 40 = 75 pixels
  // wide. Its height is the font's height plus 8.
  int left = 10 + label.cx, width = 240 / 2 - 5 - left, height = metrics.tmHeight + 8;
  DestroyWindow(picker);
  picker = CreateWindowExW(WS_EX_STATICEDGE, DATETIMEPICK_CLASSW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, left,
                           280, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(PICKER_ID)), nullptr, nullptr);
  SYSTEMTIME widest = Day(2006, 12, 31);
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&widest));
  Pump();
  RECT client;
  GetClientRect(picker, &client);
  // The text beside the drop-down button, which takes the right end.
  client.right -= std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right / 3);
  int firstInk = -1, lastInk = -1, inkRows = 0;
  // Finds the first and last columns left of the button that hold black ink. The first must be
  // past column 0 and the last before the final column, or the text would be cut at a side.
  for (int x = 0; x < client.right; ++x) {
    if (CountPixels(picker, {x, 0, x + 1, client.bottom}, 0x000000) == 0) continue;
    if (firstInk < 0) firstInk = x;
    lastInk = x;
  }
  // Counts the rows that hold ink. At least half the ascent shows text was drawn, and clean top
  // and bottom rows show it is not cut there.
  for (int y = 0; y < client.bottom; ++y) inkRows += CountPixels(picker, {0, y, client.right, y + 1}, 0x000000) > 0;
  EXPECT_GT(firstInk, 0);
  EXPECT_LT(lastInk, client.right - 1) << "\"12/31/06\" is not cut at the right, nor under the button";
  EXPECT_GE(inkRows, metrics.tmAscent / 2) << "the text is there";
  EXPECT_EQ(CountPixels(picker, {0, 0, client.right, 1}, 0x000000), 0) << "nor at the top";
  EXPECT_EQ(CountPixels(picker, {0, client.bottom - 1, client.right, client.bottom}, 0x000000), 0);
}

TEST_F(DatePickerTest, APickerThatGoesAwayTakesItsCalendarAlong) {
  Tap(picker, 20, 10);
  ASSERT_NE(DropDown(), nullptr);
  // Destroying the picker also closes its calendar.
  DestroyWindow(picker);
  EXPECT_EQ(DropDown(), nullptr);

  // At y 20 there is room below, unlike the fixture picker near the bottom.
  picker = Create(DATETIMEPICK_CLASSW, u"", 0, 48, 20, 67, 22, PICKER_ID);
  // The parent destroys the picker inside the change notification for the tapped day. The picker
  // closes its calendar before telling the parent, so nothing is left open when the parent
  // destroys it.
  answer = [this](const SYSTEMTIME&) { DestroyWindow(picker); };
  Tap(picker, 20, 10);
  RECT calendar, field;
  GetWindowRect(DropDown(), &calendar);
  GetWindowRect(picker, &field);
  EXPECT_EQ(calendar.top, field.bottom) << "with room below, the calendar opens there";
  TapDay(2006, 3, 2);
  EXPECT_FALSE(IsWindow(picker)) << "a parent may destroy the picker while told";
  EXPECT_EQ(DropDown(), nullptr);

  // This picker lives on a separate top-level window, not on the fixture's parent.
  HWND other = wmtest::Make(nullptr, 0, 0, 240, 320);
  picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 67, 22, other,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(PICKER_ID)), nullptr, nullptr);
  Tap(picker, 20, 10);
  ASSERT_NE(DropDown(), nullptr);
  DestroyWindow(other);  // the calendar, owned by the picker's window, goes first
  EXPECT_EQ(DropDown(), nullptr);
}

// In a dialog, as the period history has its pickers: the dialog's own keys
// (Enter for the default button, Escape for Cancel) belong to the calendar
// while it is down.
std::vector<int> dialogCommands;

INT_PTR RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) dialogCommands.push_back(LOWORD(wParam));
  return message == WM_INITDIALOG || message == WM_COMMAND;
}

TEST(DatePickerDialogTest, EnterAndEscapeServeTheCalendarWhileItIsDown) {
  // This is no fixture test, so it sets the clock, resets the window system and registers the
  // class itself, then undoes all of this at the end.
  setenv("LUNETTA_CLOCK", "2006-03-10T09:00", 1);
  wmtest::Reset();
  ASSERT_TRUE(InitDateClasses());
  // The picker has id 1019. Add is the default button with id 1, which is IDOK, and Close has id
  // 2, IDCANCEL.
  static const platform::DialogItem items[] = {
      {1019, DATETIMEPICK_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 65, 7, 66, 15},
      {1, u"button", u"Add", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 13, 88, 50, 14},
      {2, u"button", u"Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 73, 88, 50, 14},
  };
  static const platform::DialogTemplate history{u"History", WS_POPUP | WS_CAPTION | WS_VISIBLE, 138, 109,
                                                nullptr, 0, items};
  HWND owner = wmtest::Make(nullptr, 0, 0, 240, 320);
  HWND dialog = CreateDialogIndirectParamW(nullptr, &history, owner, RecordingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND picker = GetDlgItem(dialog, 1019);
  auto loop = [dialog] { wmtest::PumpDialog(dialog); };
  // Keys go through the dialog helper rather than straight to the picker, so the dialog's own
  // handling of Enter and Escape gets its chance.
  auto key = [dialog](UINT k) { ctltest::DialogKey(dialog, k); };
  SYSTEMTIME start = Day(2006, 3, 7);
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
  SetFocus(picker);
  loop();
  // Commands sent while the dialog was being created and focused are dropped before the checks.
  dialogCommands.clear();

  // F4 opens the calendar. While it is down the picker asks for all keys, so this Escape closes
  // only the calendar.
  key(0x73);
  ASSERT_NE(FindWindowW(platform::ctl::MONTH_DROP_DOWN_CLASS, nullptr), nullptr);
  key(VK_ESCAPE);
  EXPECT_EQ(FindWindowW(platform::ctl::MONTH_DROP_DOWN_CLASS, nullptr), nullptr);
  EXPECT_TRUE(dialogCommands.empty()) << "Escape closed the calendar, not the dialog";

  key(0x73);
  // Left moves the calendar's day from the 7th to the 6th, and Enter picks it.
  key(VK_LEFT);
  key(VK_RETURN);
  SYSTEMTIME picked{};
  SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&picked));
  EXPECT_EQ(Ymd(picked), std::make_tuple(2006, 3, 6));
  EXPECT_TRUE(dialogCommands.empty()) << "Enter picked the day, it did not press Add";

  // With the calendar closed, Enter presses the default button, giving IDOK, and Escape gives
  // IDCANCEL.
  key(VK_RETURN);
  key(VK_ESCAPE);
  EXPECT_EQ(dialogCommands, (std::vector<int>{IDOK, IDCANCEL})) << "with the calendar closed, the keys are the dialog's";
  DestroyWindow(dialog);
  wmtest::Reset();
  unsetenv("LUNETTA_CLOCK");
}

}  // namespace
