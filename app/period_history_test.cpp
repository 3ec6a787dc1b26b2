/*
 * Checks the intensity curves against a table, AddPeriod against a UserData store with a listener
 * that refuses a chosen day or value, and the dialog end to end through RunPeriodHistory. The
 * dialog tests queue steps with host_.Then that read the controls or send taps, arrow presses and
 * keys while the dialog is open. Read gathers what the controls show into one Shown value, so that
 * each step is compared whole.
 */
#include "app/period_history.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/test_device_root.h"
#include "foundation/date.h"
#include "framework/test_dialog_input.h"
#include "platform/datetime.h"
#include "prediction/user_data.h"
#include "resources/strings/string_table.h"

using namespace dialogtest;

namespace {

TEST(FillPeriodIntensities, NormalAndHeavyCurvesForEveryLength) {
  struct Case {
    std::int32_t n;
    std::vector<std::int32_t> normal, heavy;
  } cases[] = {
      {2, {2, 2}, {3, 2}},
      {3, {2, 2, 1}, {3, 3, 2}},
      {4, {2, 2, 2, 1}, {3, 3, 2, 1}},
      {5, {2, 2, 2, 1, 1}, {3, 3, 2, 2, 1}},
      {6, {2, 2, 2, 2, 1, 1}, {3, 3, 3, 2, 2, 1}},
      {7, {2, 2, 2, 2, 1, 1, 1}, {3, 3, 3, 2, 2, 1, 1}},
  };
  for (const Case& c : cases) {
    // -7 marks every slot, so the third call, with kind 2, can be seen to write nothing.
    std::vector<std::int32_t> normal(c.n), heavy(c.n), other(c.n, -7);
    FillPeriodIntensities(PERIOD_NORMAL, c.n, normal.data());
    FillPeriodIntensities(PERIOD_HEAVY, c.n, heavy.data());
    FillPeriodIntensities(2, c.n, other.data());
    EXPECT_EQ(normal, c.normal) << c.n;
    EXPECT_EQ(heavy, c.heavy) << c.n;
    EXPECT_EQ(other, std::vector<std::int32_t>(c.n, -7)) << "another kind fills nothing";
  }
}

SYSTEMTIME Today() {
  SYSTEMTIME today;
  GetLocalTime(&today);
  return today;
}

std::vector<std::int32_t> BleedingFrom(UserStore& store, const SYSTEMTIME& start, int days) {
  std::vector<std::int32_t> values;
  for (int i = 0; i < days; ++i) values.push_back(store.GetBleeding(AddDays(start, i)));
  return values;
}

// Refuses moving to one day, or any bleeding value from the n-th on.
class Refusing : public UserDataListener {
 public:
  std::optional<DateKey> day;
  int valuesAllowed = 100;
  bool OnDayChanging(UserStore*, const SYSTEMTIME*, const SYSTEMTIME* next) override {
    // Compares whole days through DateKey; with no day set every move is allowed.
    return !day || *day != ToDateKey(*next);
  }
  // Post-decrement: with valuesAllowed 1 the first value passes (1 > 0) and every later one is
  // refused (0 > 0 fails).
  bool OnBleedingChanging(UserStore*, std::int32_t, std::int32_t) override { return valuesAllowed-- > 0; }
};

class AddPeriodTest : public ::testing::Test {
 protected:
  platform::TestDeviceRoot root_;
  UserData store_;
  // Twenty days back, so a seven-day period ends well before today.
  SYSTEMTIME start_ = AddDays(Today(), -20);
};

TEST_F(AddPeriodTest, AHeavyPeriodOfFiveDaysEndsOnItsLastDay) {
  // Set to 1 first, so the test sees AddPeriod clearing it through the store.
  store_.PredictionValid = 1;
  ASSERT_EQ(AddPeriod(store_, start_, 5, PERIOD_HEAVY), 1);
  // One day on each side is read to show the neighbours stay 0; the middle is the heavy curve for
  // five days.
  EXPECT_EQ(BleedingFrom(store_, AddDays(start_, -1), 7), (std::vector<std::int32_t>{0, 3, 3, 2, 2, 1, 0}));
  // The current day is left on the period's last day, start + 4.
  EXPECT_TRUE(IsSameDay(store_.GetCurrentDay(), AddDays(start_, 4)));
  EXPECT_EQ(store_.PredictionValid, 0);
}

TEST_F(AddPeriodTest, ADayWithBleedingOrAfterTodayRefusesThePeriodBeforeAnythingIsWritten) {
  store_.SetCurrentDay(AddDays(start_, 3));
  store_.SetBleeding(1);
  EXPECT_EQ(AddPeriod(store_, start_, 5, PERIOD_NORMAL), 0);
  EXPECT_EQ(GetLastError(), IDS_BLEEDING_ENTRY_EXISTS);
  EXPECT_EQ(BleedingFrom(store_, start_, 5), (std::vector<std::int32_t>{0, 0, 0, 1, 0}));

  // A period from today with length 2 reaches tomorrow, which the store answers with non-zero
  // bleeding, so it is refused with the same code and today stays empty.
  EXPECT_EQ(AddPeriod(store_, Today(), 2, PERIOD_NORMAL), 0) << "tomorrow has no bleeding to add to";
  EXPECT_EQ(GetLastError(), IDS_BLEEDING_ENTRY_EXISTS);
  EXPECT_EQ(store_.GetBleeding(Today()), 0);
}

TEST_F(AddPeriodTest, ARefusedDayOrValueStopsWithItsCodeAndKeepsTheDaysBefore) {
  Refusing refusing;
  store_.AddListener(&refusing);
  refusing.day = ToDateKey(AddDays(start_, 2));
  EXPECT_EQ(AddPeriod(store_, start_, 4, PERIOD_NORMAL), 0);
  EXPECT_EQ(GetLastError(), IDS_FAILED_TO_CHANGE_DATE);
  // A normal four-day period is {2,2,2,1}; the day start + 2 is refused, so only the first two
  // values were written.
  EXPECT_EQ(BleedingFrom(store_, start_, 4), (std::vector<std::int32_t>{2, 2, 0, 0}));

  refusing.day.reset();
  refusing.valuesAllowed = 1;
  SYSTEMTIME later = AddDays(start_, 10);
  EXPECT_EQ(AddPeriod(store_, later, 3, PERIOD_HEAVY), 0);
  EXPECT_EQ(GetLastError(), IDS_FAILED_TO_CHANGE_VALUE);
  // Heavy for three days is {3,3,2}; only the first value was allowed.
  EXPECT_EQ(BleedingFrom(store_, later, 3), (std::vector<std::int32_t>{3, 0, 0}));
  store_.RemoveListener(&refusing);
}

// The main frame as the dialog sees it: a window and the view buttons.
class TestFrame : public DialogHost {
 public:
  TestFrame() { owner.Create(0, nullptr, u"Lunetta", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr); }
  Window* DialogOwner() override { return &owner; }
  // Records each call, so a test can check that the view buttons are hidden (0) and shown again
  // (1) around each run.
  void ShowViewButtons(int show) override { viewButtons.push_back(show); }

  struct Owner : Window {
  } owner;
  std::vector<int> viewButtons;
};

class PeriodHistoryTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The date pickers and up-down controls need their classes registered before the dialog is
    // created.
    InitCommonControlsEx(&controls_);
    today_ = Today();
    frame_.emplace();
  }
  void TearDown() override {
    // The frame goes before the base teardown, so its window is gone before the next test.
    frame_.reset();
    DialogTest::TearDown();
  }

  static HWND Dialog() { return GetActiveWindow(); }
  static HWND Item(int id) { return GetDlgItem(Dialog(), id); }
  static SYSTEMTIME PickerDate(int id) {
    SYSTEMTIME date{};
    SendMessageW(Item(id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    return date;
  }
  // Start, end, length and kind as the controls show them.
  struct Shown {
    std::int32_t startDaysAgo, endDaysAgo;
    std::u16string length, kind;
    bool addEnabled;
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& s, std::ostream* os) {
      *os << "{start -" << s.startDaysAgo << ", end -" << s.endDaysAgo << ", length "
          << std::string(s.length.begin(), s.length.end()) << ", " << std::string(s.kind.begin(), s.kind.end())
          << (s.addEnabled ? ", Add" : ", no Add") << "}";
    }
  };
  Shown Read() const {
    // Dates as days before today_: a picker on today - 5 reads 5.
    return {DayDiff(today_, PickerDate(IDC_START_DATE)), DayDiff(today_, PickerDate(IDC_END_DATE)),
            ItemText(Dialog(), IDC_PERIOD_LENGTH), ItemText(Dialog(), IDC_BLEEDING_KIND),
            IsWindowEnabled(Item(IDOK)) != 0};
  }
  // An arrow of an up-down control.
  static void Arrow(int id, bool up) {
    RECT r{};
    GetWindowRect(Item(id), &r);
    // Two pixels below the top hits the up arrow, three above the bottom the down arrow.
    int x = (r.left + r.right) / 2, y = up ? r.top + 2 : r.bottom - 3;
    platform::input::StylusDown(x, y);
    platform::input::StylusUp(x, y);
  }

  INITCOMMONCONTROLSEX controls_{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  SYSTEMTIME today_{};
  UserData store_;
  std::optional<TestFrame> frame_;  // made after the windows of earlier tests are gone
};

TEST_F(PeriodHistoryTest, TheSelectedDayStartsThePeriodUnlessItWouldReachPastToday) {
  struct Case {
    int selectedDaysAgo;
    Shown shown;
  } cases[] = {{3, {5, 0, u"5", u"Normal", true}}, {10, {10, 5, u"5", u"Normal", true}}};
  for (const Case& c : cases) {
    store_.SetCurrentDay(AddDays(today_, -c.selectedDaysAgo));
    store_.PredictionValid = 0;
    std::optional<Shown> shown;
    bool ownerEnabled = true;
    host_.Then([&] {
      shown = Read();
      // Read inside the run: the owner is disabled while the dialog is up and enabled again once
      // it is gone.
      ownerEnabled = IsWindowEnabled(frame_->owner.Handle());
      Tap(Item(IDCANCEL));
    });
    RunPeriodHistory(*frame_, store_);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, c.shown) << c.selectedDaysAgo;
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(frame_->owner.Handle()));
    EXPECT_EQ(store_.PredictionValid, 1) << "Close recomputes the prediction";
  }
  EXPECT_EQ(frame_->viewButtons, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(PeriodHistoryTest, AddWritesAHeavyPeriodAndStaysDisabledUntilAFieldChanges) {
  store_.SetCurrentDay(AddDays(today_, -10));
  std::vector<Shown> shown;
  host_.Then([&] { Arrow(IDC_KIND_UPDOWN, true); });
  host_.Then([&] {
    shown.push_back(Read());
    Tap(Item(IDOK));
  });
  host_.Then([&] {
    shown.push_back(Read());
    Tap(Item(IDOK));
    Key(VK_RETURN);  // nor does the default button's key add again
  });
  host_.Then([&] { Arrow(IDC_LENGTH_UPDOWN, false); });
  host_.Then([&] {
    shown.push_back(Read());
    Key(VK_ESCAPE);
  });
  RunPeriodHistory(*frame_, store_);
  // Add is on before the tap and off after it; one step down of the length moves the end from five
  // to six days ago and turns Add on again.
  EXPECT_EQ(shown, (std::vector<Shown>{{10, 5, u"5", u"Heavy", true},
                                       {10, 5, u"5", u"Heavy", false},
                                       {10, 6, u"4", u"Heavy", true}}));
  // Exactly one heavy five-day period from ten days ago, so neither the second tap nor Enter added
  // another.
  EXPECT_EQ(BleedingFrom(store_, AddDays(today_, -11), 7), (std::vector<std::int32_t>{0, 3, 3, 2, 2, 1, 0}));
  EXPECT_EQ(host_.DryWaits(), 0) << "no message came up";
  EXPECT_EQ(store_.PredictionValid, 1);
}

TEST_F(PeriodHistoryTest, AddOverBleedingSaysSoAndTheDialogGoesOn) {
  store_.SetCurrentDay(AddDays(today_, -8));
  store_.SetBleeding(1);
  // The day with bleeding is the third day of the period that would start ten days ago.
  store_.SetCurrentDay(AddDays(today_, -10));
  ShownBox box;
  bool stillOpen = false;
  host_.Then([&] { Tap(Item(IDOK)); });
  host_.Then([&] { box = AnswerBox(); });
  host_.Then([&] {
    stillOpen = IsWindowVisible(Item(IDOK));
    Key(VK_ESCAPE);
  });
  RunPeriodHistory(*frame_, store_);
  EXPECT_EQ(box.caption, u"Warning");
  EXPECT_EQ(box.text, u"Bleeding entry for the period exists!");
  EXPECT_TRUE(stillOpen);
  // The refused Add wrote nothing: only the 1 set above is there.
  EXPECT_EQ(BleedingFrom(store_, AddDays(today_, -10), 5), (std::vector<std::int32_t>{0, 0, 1, 0, 0}));
}

TEST_F(PeriodHistoryTest, DatesThatBreakTheRulesSnapBackAndAllowedOnesMoveTheOtherFields) {
  // Late in a month, so that a day field stepped up stays in it.
  store_.SetCurrentDay(AddDays(today_, -12));
  ASSERT_LE(AddDays(today_, -11).wDay, 27);
  std::vector<Shown> shown;
  // The start picker has the focus, its month field selected.
  host_.Then([&] { Key(VK_UP); });  // a month later: the period would end after today
  host_.Then([&] {
    shown.push_back(Read());
    Key(VK_RIGHT);
    Key(VK_UP);  // a day later
  });
  host_.Then([&] {
    shown.push_back(Read());
    Key(VK_TAB);
    Key(VK_DOWN);  // the end a month earlier, before the start
  });
  host_.Then([&] {
    shown.push_back(Read());
    Key(VK_RIGHT);
    for (int i = 0; i < 4; ++i) Key(VK_UP);  // lengths 6 and 7, then 8 refused
  });
  host_.Then([&] {
    shown.push_back(Read());
    Key(VK_ESCAPE);
  });
  RunPeriodHistory(*frame_, store_);
  // The month step and the earlier end snap back and leave the fields as they were; the day step
  // moves start and end together, and stepping the end leaves it four days ago with length 7.
  EXPECT_EQ(shown, (std::vector<Shown>{{12, 7, u"5", u"Normal", true},
                                       {11, 6, u"5", u"Normal", true},
                                       {11, 6, u"5", u"Normal", true},
                                       {11, 4, u"7", u"Normal", true}}));
}

TEST_F(PeriodHistoryTest, TheLengthMayReachTodayButNotPassIt) {
  struct Case {
    int startDaysAgo;
    std::vector<std::u16string> lengths;  // after up, up, down
  } cases[] = {{7, {u"6", u"7", u"6"}}, {6, {u"6", u"6", u"5"}}};
  for (const Case& c : cases) {
    store_.SetCurrentDay(AddDays(today_, -c.startDaysAgo));
    std::vector<std::u16string> lengths;
    for (bool up : {true, true, false}) {
      host_.Then([up] { Arrow(IDC_LENGTH_UPDOWN, up); });
      host_.Then([&] { lengths.push_back(ItemText(Dialog(), IDC_PERIOD_LENGTH)); });
    }
    host_.Then([] { Key(VK_ESCAPE); });
    RunPeriodHistory(*frame_, store_);
    EXPECT_EQ(lengths, c.lengths) << c.startDaysAgo;
  }
}

TEST_F(PeriodHistoryTest, AQuitRequestEndsTheDialogWithoutComputing) {
  host_.Then([] { PostQuitMessage(0); });
  RunPeriodHistory(*frame_, store_);
  // A quit request skips the recomputation, so PredictionValid stays 0, though the view buttons
  // are still shown again.
  EXPECT_EQ(store_.PredictionValid, 0);
  EXPECT_EQ(frame_->viewButtons, (std::vector<int>{0, 1}));
}

}  // namespace
