#include "views/graph_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/registry.h"
#include "core/test_locale.h"
#include "framework/settings.h"
#include "platform/controls.h"
#include "platform/datetime.h"
#include "platform/scrollbar.h"
#include "platform/test_host.h"
#include "platform/updown.h"
#include "views/view_settings.h"
#include "views/view_test_host.h"

namespace {

class Recorder : public GraphViewSink {
 public:
  void OnBleedingModeSet(GraphView*, int v) override { calls.push_back("bleeding " + std::to_string(v)); }
  void OnTemperatureModeSet(GraphView*, int v) override { calls.push_back("temperature " + std::to_string(v)); }
  void OnTemperatureUnitChanged(GraphView*, int v) override { calls.push_back("unit " + std::to_string(v)); }
  std::vector<std::string> calls;
};

class GraphViewTest : public viewtest::ViewTest {
 protected:
  void Open(DWORD mode = GRAPH_TEMPERATURE, DWORD unit = UNIT_FAHRENHEIT) {
    WriteViewSetting(u"GraphView_ShowFlags", mode);
    WriteViewSetting(u"TemperatureMeasure", unit);
    ASSERT_TRUE(view_.Create(parent_, 0, 0, 240, 294));
    view_.AddSink(&recorder_);
    UpdateWindow(parent_);
  }
  void TearDown() override {
    view_.RemoveSink(&recorder_);
    ScreenTest::TearDown();
  }

  HWND Child(UINT id) { return GetDlgItem(view_.Handle(), static_cast<int>(id)); }
  std::u16string ValueText() {
    WCHAR text[32] = {};
    GetWindowTextW(Child(IDC_GRAPH_VALUE), text, 32);
    return text;
  }
  int UpDownPos() { return LOWORD(SendMessageW(Child(IDC_GRAPH_UPDOWN), UDM_GETPOS, 0, 0)); }
  // The up-down control moved to a position, as its parent hears it.
  void UpDownTo(int position) {
    SendMessageW(view_.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                 reinterpret_cast<LPARAM>(Child(IDC_GRAPH_UPDOWN)));
  }
  // The picker reporting a picked date.
  void Pick(const SYSTEMTIME& date) {
    NMDATETIMECHANGE change{};
    change.hdr = NMHDR{Child(IDC_GRAPH_DATE), IDC_GRAPH_DATE, static_cast<UINT>(DTN_DATETIMECHANGE)};
    change.dwFlags = GDT_VALID;
    change.st = date;
    SendMessageW(view_.Handle(), WM_NOTIFY, IDC_GRAPH_DATE, reinterpret_cast<LPARAM>(&change));
  }
  SYSTEMTIME PickerDate() {
    SYSTEMTIME shown{};
    SendMessageW(Child(IDC_GRAPH_DATE), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    return shown;
  }

  GraphView view_{store_};
  Recorder recorder_;
};

TEST(TemperatureConversion, RoundsToTenthsBothWays) {
  struct Case {
    std::int32_t from;
    std::int32_t to;
  };
  for (const Case& c : {Case{9750, 3640}, Case{9500, 3500}, Case{10000, 3780}, Case{-100, -1820}}) {
    EXPECT_EQ(FahrenheitToCelsius(c.from), c.to) << c.from;
  }
  for (const Case& c : {Case{3640, 9750}, Case{3650, 9770}, Case{3780, 10000}}) {
    EXPECT_EQ(CelsiusToFahrenheit(c.from), c.to) << c.from;
  }
}

// 36.4 °C is 97.5 °F, the value the files keep for "no temperature": a
// measured one is kept all the same, the value box tells it from none, and
// removing the day's temperature is a step of its own.
TEST_F(GraphViewTest, CelsiusEntryStoresFahrenheitAndA975IsKept) {
  Open(GRAPH_TEMPERATURE, UNIT_CELSIUS);
  EXPECT_EQ(ValueText(), u"\u2013");  // nothing taken yet
  UpDownTo(366);  // 36.6 degrees
  EXPECT_EQ(store_.GetTemperature(today_), CelsiusToFahrenheit(3660));
  EXPECT_EQ(ValueText(), u"36.6");
  UpDownTo(364);
  EXPECT_EQ(store_.GetTemperature(today_), MEASURED_97_5_F);
  EXPECT_EQ(ValueText(), u"36.4");
  view_.OnClicked(&view_, &view_.FahrenheitButton());
  EXPECT_EQ(ValueText(), u"97.5");
  UpDownTo(976);
  UpDownTo(975);  // in Fahrenheit too
  EXPECT_EQ(store_.GetTemperature(today_), MEASURED_97_5_F);

  // A tap on the value box offers the removal; the keys choose it.
  {
    platform::ScriptedHost host;
    host.Then([] { QueueKeys({VK_DOWN, VK_RETURN}); });
    SendMessageW(Child(IDC_GRAPH_VALUE), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  EXPECT_EQ(store_.TemperatureTable.Find(ToDateKey(today_)), -1);
  EXPECT_EQ(ValueText(), u"\u2013");
  EXPECT_EQ(UpDownPos(), 975);  // the arrows start from the middle of the scale
  view_.SetBleedingMode(1);
  UpDownTo(2);
  view_.RemoveValue();
  EXPECT_EQ(store_.GetBleeding(today_), 0);
}

TEST_F(GraphViewTest, SwitchingUnitsShowsTheStoredValueInTheOtherUnit) {
  store_.SetTemperature(MEASURED_97_5_F);
  Open(GRAPH_TEMPERATURE, UNIT_FAHRENHEIT);
  EXPECT_EQ(ValueText(), u"97.5");
  EXPECT_EQ(SendMessageW(view_.FahrenheitButton().Handle(), BM_GETCHECK, 0, 0), 1);

  view_.OnClicked(&view_, &view_.CelsiusButton());
  EXPECT_EQ(ValueText(), u"36.4");
  EXPECT_EQ(UpDownPos(), 364);
  const LRESULT range = SendMessageW(Child(IDC_GRAPH_UPDOWN), UDM_GETRANGE, 0, 0);
  EXPECT_EQ(HIWORD(range), 350);  // lower
  EXPECT_EQ(LOWORD(range), 378);  // upper
  EXPECT_EQ(SendMessageW(view_.CelsiusButton().Handle(), BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessageW(view_.FahrenheitButton().Handle(), BM_GETCHECK, 0, 0), 0);

  view_.OnClicked(&view_, &view_.CelsiusButton());  // pressed already: nothing
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"unit 1"});
  view_.OnClicked(&view_, &view_.FahrenheitButton());
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"unit 1", "unit 0"}));
  EXPECT_EQ(ValueText(), u"97.5");
}

TEST_F(GraphViewTest, PagingKeepsTheCurrentDaysPointAndTheDatePickerRefusesTomorrow) {
  Open();
  const int selected = view_.Graph().Selected();
  EXPECT_EQ(selected, 8);  // the current day is the eighth of the fifteen days
  SendMessageW(view_.Handle(), WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(Child(IDC_GRAPH_SCROLLBAR)));
  EXPECT_EQ(view_.Graph().Selected(), selected - 10);
  EXPECT_TRUE(IsSameDay(store_.GetCurrentDay(), today_));

  Pick(Day(1));
  EXPECT_TRUE(IsSameDay(store_.GetCurrentDay(), today_));
  EXPECT_TRUE(IsSameDay(PickerDate(), today_));
  Pick(Day(-3));
  EXPECT_TRUE(IsSameDay(store_.GetCurrentDay(), Day(-3)));
  EXPECT_TRUE(IsSameDay(PickerDate(), Day(-3)));
}

TEST_F(GraphViewTest, ThePointsStandAboveTheirDaysAndFutureDaysHaveNoValue) {
  store_.SetTemperature(9820);
  Open();
  GraphDataQuery query{};
  view_.GetData(&view_.Graph(), &query);
  ASSERT_EQ(query.count, view_.VisibleDays() + 2);
  const int current = DayDiff(today_, view_.FirstDay()) + 1;
  EXPECT_EQ(query.points[current].value, 9820);
  EXPECT_EQ(query.points[current - 1].value, 9750);  // no record: the default
  EXPECT_LT(query.points[current + 1].value, 0);     // tomorrow
  EXPECT_EQ(query.points[1].x, view_.LeftMargin() - view_.DayWidth() / 2 + view_.DayWidth());
  std::free(query.points);
}

TEST_F(GraphViewTest, ModesAreExclusiveAndABleedingEntryIsStored) {
  Open(GRAPH_BLEEDING);
  EXPECT_EQ(view_.GetShowFlags(), GRAPH_BLEEDING);
  EXPECT_FALSE(IsWindowVisible(view_.FahrenheitButton().Handle()));
  UpDownTo(2);
  EXPECT_EQ(store_.GetBleeding(today_), 2);
  EXPECT_EQ(ValueText(), u"Norm");
  view_.SetBleedingMode(1);  // already: nothing told
  view_.SetTemperatureMode(1);
  EXPECT_EQ(view_.GetShowFlags(), GRAPH_TEMPERATURE);
  EXPECT_TRUE(IsWindowVisible(view_.FahrenheitButton().Handle()));
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"temperature 1"});
}

// The view's keys, each from where the one before left the diary.
TEST_F(GraphViewTest, KeysMoveTheDayAndStepItsValueAsTheStylusWould) {
  Open();
  SetFocus(view_.Handle());
  EXPECT_TRUE(view_.Graph().HasFocusMark());
  struct Case {
    std::vector<UINT> keys;
    int day;                  // the current day, from today
    std::int32_t yesterday;   // yesterday's stored temperature
  } const cases[] = {
      {{VK_LEFT}, -1, NO_TEMPERATURE},
      {{VK_UP}, -1, 9760},             // a tenth above the 97.5 that a day without a value shows
      {{VK_UP, VK_UP, VK_DOWN}, -1, 9770},
      {{VK_DELETE}, -1, NO_TEMPERATURE},
      {{VK_RIGHT, VK_RIGHT}, 0, NO_TEMPERATURE},  // not past today
      {{VK_LEFT, VK_LEFT, VK_HOME}, 0, NO_TEMPERATURE},
      {{VK_LEFT, VK_DOWN}, -1, 9740},
  };
  for (const Case& c : cases) {
    for (UINT key : c.keys) QueueKeys({key});
    wmtest::Pump();
    EXPECT_EQ(DayDiff(store_.GetCurrentDay(), today_), c.day) << "first key " << c.keys[0];
    EXPECT_EQ(store_.GetTemperature(Day(-1)), c.yesterday) << "first key " << c.keys[0];
  }
  EXPECT_EQ(ValueText(), u"97.4");
  EXPECT_EQ(view_.Graph().Selected(), DayDiff(Day(-1), view_.FirstDay()) + 1) << "the point follows";

  // Bleeding goes by intensities, no further than "Heavy" and "None".
  view_.SetBleedingMode(1);
  QueueKeys({VK_UP, VK_UP, VK_UP, VK_UP});
  wmtest::Pump();
  EXPECT_EQ(store_.GetBleeding(Day(-1)), 3);
  QueueKeys({VK_DOWN});
  wmtest::Pump();
  EXPECT_EQ(ValueText(), u"Norm");
  QueueKeys({VK_DOWN, VK_DOWN, VK_DOWN});
  wmtest::Pump();
  EXPECT_EQ(store_.GetBleeding(Day(-1)), 0);
}

TEST_F(GraphViewTest, TabGoesRoundTheViewAndItsFieldsAndTheFocusShows) {
  Open();
  HWND date = Child(IDC_GRAPH_DATE), value = Child(IDC_GRAPH_VALUE);
  HWND f = view_.FahrenheitButton().Handle(), c = view_.CelsiusButton().Handle();
  SetFocus(view_.Handle());
  for (HWND next : {date, value, f, c, view_.Handle(), date}) {
    ASSERT_TRUE(view_.MoveFocus(false));
    EXPECT_EQ(GetFocus(), next);
  }
  EXPECT_FALSE(view_.Graph().HasFocusMark()) << "only while the view itself has the focus";
  for (HWND next : {view_.Handle(), c}) {
    ASSERT_TRUE(view_.MoveFocus(true));
    EXPECT_EQ(GetFocus(), next);
  }
  // The °C button with the focus: Space presses it, the °F button then Enter.
  QueueKeys({VK_SPACE});
  wmtest::Pump();
  EXPECT_EQ(view_.Unit(), UNIT_CELSIUS);
  view_.MoveFocus(true);
  QueueKeys({VK_RETURN});
  wmtest::Pump();
  EXPECT_EQ(view_.Unit(), UNIT_FAHRENHEIT);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"unit 1", "unit 0"}));

  // In bleeding mode the unit buttons are hidden, and passed over.
  view_.SetBleedingMode(1);
  SetFocus(value);
  ASSERT_TRUE(view_.MoveFocus(false));
  EXPECT_EQ(GetFocus(), view_.Handle());
  EXPECT_TRUE(view_.Graph().HasFocusMark());
}

// Switching the mode or the unit replaces the value label: its pixels are
// those of a view made in the state switched to, whatever was there before.
TEST_F(GraphViewTest, TheValueLabelIsReplacedNotDrawnOver) {
  // What the switch leaves of the old label where it is not erased (as a
  // host's window may be repainted): stale ink, then the view's own paint.
  auto label = [&] {
    UpdateWindow(GetDesktopWindow());
    const RECT r = view_.ValueLabelRect();
    HDC dc = GetDC(view_.Handle());
    RECT stale{r.left, r.top, r.left + 6, r.bottom};
    FillRect(dc, &stale, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(view_.Handle(), dc);
    InvalidateRect(view_.Handle(), &r, FALSE);
    UpdateWindow(GetDesktopWindow());
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) pixels.push_back(controltest::PixelAt(view_.Handle(), x, y));
    }
    return pixels;
  };
  struct State {
    DWORD mode, unit;
  };
  const State fahrenheit{GRAPH_TEMPERATURE, UNIT_FAHRENHEIT}, celsius{GRAPH_TEMPERATURE, UNIT_CELSIUS},
      bleeding{GRAPH_BLEEDING, UNIT_CELSIUS};
  auto fresh = [&](const State& s) {
    GraphView other(store_);
    WriteViewSetting(u"GraphView_ShowFlags", s.mode);
    WriteViewSetting(u"TemperatureMeasure", s.unit);
    EXPECT_TRUE(other.Create(parent_, 0, 0, 240, 294));
    UpdateWindow(parent_);
    const RECT r = other.ValueLabelRect();
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) pixels.push_back(controltest::PixelAt(other.Handle(), x, y));
    }
    DestroyWindow(other.Handle());
    return pixels;
  };
  const auto f = fresh(fahrenheit), c = fresh(celsius), b = fresh(bleeding);
  Open(GRAPH_TEMPERATURE, UNIT_FAHRENHEIT);
  ASSERT_EQ(label(), f);
  view_.SetUnit(UNIT_CELSIUS);
  EXPECT_EQ(label(), c) << "F to C";
  view_.SetBleedingMode(1);
  EXPECT_EQ(label(), b) << "temperature to bleeding";
  view_.SetTemperatureMode(1);
  EXPECT_EQ(label(), c) << "bleeding to temperature";
  view_.SetUnit(UNIT_FAHRENHEIT);
  EXPECT_EQ(label(), f) << "C to F";
}

// A day without bleeding stands on "None": its point and the current day's
// square are drawn whole, above the bottom edge of the graph.
TEST_F(GraphViewTest, TheSquareAtNoneIsWhole) {
  Open(GRAPH_BLEEDING);
  UpdateWindow(parent_);
  HWND graph = view_.Graph().Handle();
  RECT client{};
  GetClientRect(graph, &client);
  EXPECT_EQ(view_.Graph().Lowest(), -1);  // one unlabelled step below "None"
  const int x = view_.LeftMargin() - view_.DayWidth() / 2 + view_.Graph().Selected() * view_.DayWidth();
  auto edge = [&](int y) {
    for (int dx = -5; dx <= 5; ++dx) {
      if (controltest::PixelAt(graph, x + dx, y) != RGB(0, 0, 0)) return false;
    }
    return true;
  };
  int bottom = -1;
  for (int y = client.bottom - 1; y >= client.top && bottom < 0; --y) {
    if (edge(y)) bottom = y;
  }
  ASSERT_GE(bottom, 10);
  EXPECT_TRUE(edge(bottom - 10)) << "the square's top edge, 11 pixels above its bottom edge at row " << bottom;
  EXPECT_LT(bottom, client.bottom - 1) << "the square stands above the edge";
}

TEST_F(GraphViewTest, RefreshShowsTheValueOfTheDiaryPutInPlaceUnderIt) {
  Open(GRAPH_BLEEDING);
  UpDownTo(3);
  ASSERT_EQ(ValueText(), u"Heavy");
  // A restore replaces the files and opens them again; no listener hears of it.
  store_.BleedingTable.Set(ToDateKey(today_), 1);
  view_.Refresh();
  EXPECT_EQ(ValueText(), u"Slight");
  EXPECT_EQ(UpDownPos(), 1);
}

TEST_F(GraphViewTest, AStoredModeOtherThanTheTwoIsTakenAsBleeding) {
  Open(7, 5);
  EXPECT_EQ(view_.GetShowFlags(), GRAPH_BLEEDING);
  EXPECT_EQ(view_.Unit(), UNIT_FAHRENHEIT);
}

TEST_F(GraphViewTest, WithNoUnitStoredTheLocalesMeasurementChoosesItAndAStoredOneWins) {
  struct Case {
    const char* locale;
    bool stored;
    DWORD storedUnit;
    int unit;
  } cases[] = {
      {"C", false, 0, UNIT_FAHRENHEIT},  // as the handheld always began
      {"en_US.UTF-8", false, 0, UNIT_FAHRENHEIT},
      {"de_DE.UTF-8", false, 0, UNIT_CELSIUS},
      {"de_DE.UTF-8", true, UNIT_FAHRENHEIT, UNIT_FAHRENHEIT},
      {"en_US.UTF-8", true, UNIT_CELSIUS, UNIT_CELSIUS},
  };
  for (const Case& c : cases) {
    if (!platform::TestLocale::Installed(c.locale)) {
      std::printf("%s is not generated here: skipped\n", c.locale);
      continue;
    }
    platform::TestLocale locale(c.locale);
    WriteViewSetting(u"GraphView_ShowFlags", GRAPH_TEMPERATURE);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegDeleteValueW(key, u"TemperatureMeasure");
    RegCloseKey(key);
    if (c.stored) WriteViewSetting(u"TemperatureMeasure", c.storedUnit);
    GraphView view{store_};
    ASSERT_TRUE(view.Create(parent_, 0, 0, 240, 294));
    EXPECT_EQ(view.Unit(), c.unit) << c.locale << (c.stored ? " stored" : "");
    DestroyWindow(view.Handle());
  }
}

TEST_F(GraphViewTest, DraggingAPointOfAnotherDayMovesTheCurrentDayAndStoresTheValue) {
  Open();
  const int k = DayDiff(Day(-2), view_.FirstDay()) + 1;
  GraphPointChange change{};
  change.index = k;
  change.value = 9800;
  EXPECT_EQ(view_.OnPointChanging(&view_.Graph(), &change), 0);
  EXPECT_TRUE(IsSameDay(store_.GetCurrentDay(), Day(-2)));
  change.value = 10100;  // beyond the unit's range
  EXPECT_NE(view_.OnPointChanging(&view_.Graph(), &change), 0);
  change.value = 9800;
  view_.OnPointChanged(&view_.Graph(), &change);
  EXPECT_EQ(store_.GetTemperature(Day(-2)), 9800);
  change.index = DayDiff(Day(1), view_.FirstDay()) + 1;  // tomorrow
  EXPECT_NE(view_.OnPointChanging(&view_.Graph(), &change), 0);
}

}  // namespace

// The strip keeps the handheld's day width, 13 pixels at 96 DPI, whatever the
// view's width: a wider view shows more days, a narrower one fewer.
TEST_F(GraphViewTest, AWiderViewShowsMoreDaysNotWiderOnes) {
  int before = 0;
  for (int width : {160, 240, 480, 960}) {
    SCOPED_TRACE(width);
    GraphView view(store_);
    ASSERT_TRUE(view.Create(parent_, 0, 0, width, 294));
    EXPECT_GE(view.DayWidth(), 13);
    EXPECT_LT(view.DayWidth(), 15);
    EXPECT_GT(view.VisibleDays(), before);
    before = view.VisibleDays();
    DestroyWindow(view.Handle());
  }
}

// The date picker and the value box share a row while each holds its widest
// text, as on the handheld; narrower, each has a row of its own. Off the
// handheld's 96-DPI screen, what a finger taps is at least 7 mm (27 pixels).
TEST_F(GraphViewTest, FieldsTakeARowEachWhereNarrowAndATapsSizeOffTheHandheld) {
  struct Case {
    int width;
    bool oneRow;
    int leastTap;  // 0: the handheld's own measures
  };
  const int line = controltest::SystemFontMetrics(parent_).tmHeight;
  for (const Case& c : {Case{240, true, 0}, Case{160, false, 0}, Case{480, true, 27}}) {
    SCOPED_TRACE(c.width);
    GraphView view(store_);
    ASSERT_TRUE(view.Create(parent_, 0, 0, c.width, 294));
    auto rect = [&](UINT id) {
      RECT r{};
      GetWindowRect(GetDlgItem(view.Handle(), static_cast<int>(id)), &r);
      MapWindowPoints(nullptr, view.Handle(), reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    const RECT picker = rect(IDC_GRAPH_DATE), value = rect(IDC_GRAPH_VALUE), spin = rect(IDC_GRAPH_UPDOWN);
    const RECT bar = rect(IDC_GRAPH_SCROLLBAR), strip = rect(IDC_GRAPH_CALENDAR), unit = rect(IDC_GRAPH_CELSIUS);
    EXPECT_EQ(picker.top == value.top, c.oneRow);
    if (!c.oneRow) {
      EXPECT_LE(picker.bottom, value.top);
    }
    for (const RECT& r : {picker, value, spin}) {
      EXPECT_GE(r.left, 0);
      EXPECT_LE(r.right, c.width);
      EXPECT_LE(r.bottom, 294);
      EXPECT_GE(r.top, bar.bottom) << "below the scroll bar";
      EXPECT_EQ(r.bottom - r.top, c.leastTap == 0 ? line + 8 : std::max(line + 8, c.leastTap));
    }
    EXPECT_LE(picker.right, c.oneRow ? value.left : c.width);
    EXPECT_EQ(strip.bottom, bar.top);
    EXPECT_EQ(bar.bottom - bar.top, std::max(GetSystemMetrics(SM_CYHSCROLL), c.leastTap));
    EXPECT_GE(spin.right - spin.left, c.leastTap);
    EXPECT_GE(unit.bottom - unit.top, c.leastTap);
    EXPECT_GE(unit.right - unit.left, c.leastTap);
    DestroyWindow(view.Handle());
  }
}
