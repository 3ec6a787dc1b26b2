// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing the views and the notes dialog draw is cut at an edge or drawn over
// something else, on any day of a year: every line of text and every marker
// is watched as it is drawn (platform::SetDrawObserver) while today walks
// through the year. Run once per screen size (LUNETTA_SCREEN).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/unicode.h"
#include "core/wstr.h"
#include "framework/dialog.h"
#include "platform/surface.h"
#include "resources/program_resources.h"
#include "samples/sample_diary.h"
#include "tests/fits/test_drawn_faults.h"
#include "views/diary_view.h"
#include "views/graph_view.h"
#include "views/notes_dialog.h"
#include "views/view_settings.h"
#include "views/view_test_host.h"

namespace {

class DrawingFits : public fits::WatchedTest {
 protected:
  void SetToday(const SYSTEMTIME& day) {
    char clock[32];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT10:00", day.wYear, day.wMonth, day.wDay);
    setenv("LUNETTA_CLOCK", clock, 1);
    GetLocalTime(&today_);
    store_.SetCurrentDay(today_);
  }

  // A view over the whole backdrop, painted once from scratch.
  template <typename View>
  std::vector<std::string> Paint(const std::string& where) {
    RECT client{};
    GetClientRect(parent_, &client);
    View view(store_);
    drawn_.clear();
    EXPECT_TRUE(view.Create(parent_, 0, 0, client.right, client.bottom));
    PaintAll();
    std::vector<std::string> faults = Faults(where);
    DestroyWindow(view.Handle());
    return faults;
  }

  std::vector<std::string> PaintNotes(const std::string& where) {
    NotesDialog dialog(nullptr);
    dialog.date = today_;
    WcsCopy(dialog.text, u"Headache in the evening.");
    drawn_.clear();
    EXPECT_TRUE(Dialog::CreateModeless(&dialog, IDD_NOTES, nullptr));
    ShowWindow(dialog.Handle(), SW_SHOW);
    PaintAll();
    std::vector<std::string> faults = Faults(where);
    DestroyWindow(dialog.Handle());
    return faults;
  }

};

TEST_F(DrawingFits, EveryDayOfAYear) {
  const SYSTEMTIME first = FromDateKey(ToDateKey(SYSTEMTIME{2024, 1, 0, 1, 0, 0, 0, 0}));
  SetToday(AddDays(first, 365));
  samples::FillSampleDiary(store_, today_, 13);
  std::vector<std::string> faults;
  auto add = [&](std::vector<std::string> more) {
    // One of a kind is enough to see what is wrong; the rest would drown it.
    for (std::string& f : more) {
      if (faults.size() < 4000) faults.push_back(std::move(f));
    }
  };
  for (int k = 0; k < 366; ++k) {
    SetToday(AddDays(first, k));
    const std::string day = std::to_string(today_.wYear) + "-" + std::to_string(today_.wMonth) + "-" +
                            std::to_string(today_.wDay);
    WriteViewSetting(u"DiaryView_ShowFlags", DIARY_SHOW_ALL);
    Compute();
    add(Paint<DiaryView>("diary " + day));
    WriteViewSetting(u"GraphView_ShowFlags", GRAPH_TEMPERATURE);
    WriteViewSetting(u"TemperatureMeasure", k % 2 == 0 ? UNIT_CELSIUS : UNIT_FAHRENHEIT);
    add(Paint<GraphView>("graph temperature " + day));
    WriteViewSetting(u"GraphView_ShowFlags", GRAPH_BLEEDING);
    add(Paint<GraphView>("graph bleeding " + day));
    add(PaintNotes("notes " + day));
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
