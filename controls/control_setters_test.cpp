// SPDX-License-Identifier: GPL-3.0-or-later
// What every control's setters share: a value it already has changes
// nothing, not even the picture; a new one asks for a repaint.
#include <gtest/gtest.h>

#include <functional>

#include "controls/agenda_ctrl.h"
#include "controls/calendar_ctrl.h"
#include "controls/control_test_screen.h"
#include "controls/graph_ctrl.h"
#include "controls/toggle_button.h"

namespace {

class ControlSettersTest : public controltest::ScreenTest {
 protected:
  // Paints everything, runs `set`, and says whether the control waits for a paint.
  static bool Repaints(HWND control, const std::function<void()>& set) {
    // Painting the parent first clears what earlier steps left invalid, so the update region
    // checked next comes from set alone.
    UpdateWindow(GetParent(control));
    set();
    // A null rectangle only asks whether an update region is waiting; FALSE keeps the check from
    // erasing anything.
    return GetUpdateRect(control, nullptr, FALSE) != 0;
  }
};

TEST_F(ControlSettersTest, TheValueAControlHasChangesNothingAndANewOneRepaints) {
  CalendarCtrl calendar;
  AgendaCtrl agenda;
  GraphControl graph;
  ToggleButton button;
  ASSERT_TRUE(calendar.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 60, parent_, 1));
  ASSERT_TRUE(agenda.Create(u"", WS_CHILD | WS_VISIBLE, 0, 60, 150, 60, parent_, 2));
  ASSERT_TRUE(graph.Create(u"", WS_CHILD | WS_VISIBLE, 0, 120, 150, 60, parent_, 3));
  ASSERT_TRUE(button.Create(u"°C", 0, 180, 40, 30, parent_, 4));
  const SYSTEMTIME first = calendar.FirstDay();
  SYSTEMTIME next = first;
  // Day 1 becomes 2 and any other day becomes 1, so next always differs from first.
  next.wDay = first.wDay == 1 ? 2 : 1;

  const struct {
    const char* what;
    HWND control;
    std::function<void()> same, changed;
  } cases[] = {
      {"first day", calendar.Handle(), [&] { calendar.SetFirstDay(first); }, [&] { calendar.SetFirstDay(next); }},
      {"day count", calendar.Handle(), [&] { calendar.SetDayCount(calendar.DayCount()); },
       [&] { calendar.SetDayCount(calendar.DayCount() + 1); }},
      {"columns", agenda.Handle(), [&] { EXPECT_TRUE(agenda.SetColumns(1, 10)); },
       [&] { EXPECT_TRUE(agenda.SetColumns(2, 10)); }},
      {"margin", graph.Handle(), [&] { graph.SetMargin(25); }, [&] { graph.SetMargin(30); }},
      {"check", button.Handle(), [&] { SendMessageW(button.Handle(), BM_SETCHECK, 7, 0); },
       [&] { SendMessageW(button.Handle(), BM_SETCHECK, BST_CHECKED, 0); }},
  };
  // The check case starts from indeterminate: 7 is not a check state and must leave it alone,
  // while BST_CHECKED is a real change.
  button.SetCheck(BST_INDETERMINATE);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each same runs before its changed, so it still sees the control's current value.
    EXPECT_FALSE(Repaints(c.control, c.same));
    EXPECT_TRUE(Repaints(c.control, c.changed));
  }

  // The selection paints at once: a new one is seen asking for the points.
  int painted = 0;
  // GetData hands back no points, so FetchData fails and every paint asks again: the count is the
  // number of paints.
  struct Counter : GraphListener {
    int* painted;
    explicit Counter(int* p) : painted(p) {}
    int GetScales(GraphControl*, GraphScaleQuery*) override { return 0; }
    int GetLabel(GraphControl*, GraphLabelQuery*) override { return 0; }
    int GetData(GraphControl*, GraphDataQuery*) override { return ++*painted, 0; }
    int OnPointChanging(GraphControl*, GraphPointChange*) override { return 0; }
    int OnPointChanged(GraphControl*, GraphPointChange*) override { return 0; }
    void GetRange(GraphControl*, std::int32_t&, std::int32_t&) override {}
  } counter(&painted);
  graph.AddListener(&counter);
  // -1 equals the initial selected_, so SetSelection neither invalidates nor paints.
  graph.SetSelection(-1);
  EXPECT_EQ(painted, 0) << "-1 is the selection it starts with";
  // A new index is kept even though no point exists, and UpdateWindow paints at once, which calls
  // GetData once.
  graph.SetSelection(2);
  EXPECT_EQ(painted, 1);
  graph.SetSelection(2);
  EXPECT_EQ(painted, 1);
  // Removed while counter is still alive, because the graph keeps only the pointer.
  graph.RemoveListener(&counter);
}

}  // namespace
