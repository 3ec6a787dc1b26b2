// SPDX-License-Identifier: GPL-3.0-or-later
// DiaryView: the diary as a vertical list of days.
//
// Along the left edge a scroll bar, beside it a vertical calendar strip with
// one cell per day, and filling the rest an agenda whose rows line up with
// the cells: one coloured column per item the user chose to see (Notes,
// Bleeding, Period, Ovulation, Pregnancy) and, for days the prediction has
// something to say about, a yellow bubble with the date and the texts. The
// view keeps no copy of the diary: every paint of a row asks the store again.
// It writes only a day's note marks and text, from the notes dialog that a
// tap on a Notes cell opens.
//
// With the focus, the keys act on the store's current day, which the view
// follows as it does for taps: Up and Down move it a day, Page Up and Page
// Down ten (never past today), Home goes to today, Enter opens the Notes
// dialog of the day, Left and Right move among the shown columns. The day's
// cell in that column carries the focus mark while the view has the focus.
#pragma once

#include <cstdint>

#include "controls/agenda_ctrl.h"
#include "controls/calendar_ctrl.h"
#include "foundation/sink_list.h"
#include "framework/bitmap.h"
#include "framework/window.h"
#include "prediction/user_data.h"
#include "views/view_scrolling.h"

class DiaryView;

// Control ids inside the view.
inline constexpr UINT IDC_DIARY_AGENDA = 3001;
inline constexpr UINT IDC_DIARY_CALENDAR = 3002;
inline constexpr UINT IDC_DIARY_SCROLLBAR = 3003;

// Show flags, one bit per item; stored as "DiaryView_ShowFlags".
inline constexpr DWORD DIARY_SHOW_NOTES = 0x01;
inline constexpr DWORD DIARY_SHOW_BLEEDING = 0x02;
inline constexpr DWORD DIARY_SHOW_PERIOD = 0x04;
inline constexpr DWORD DIARY_SHOW_OVULATION = 0x08;
inline constexpr DWORD DIARY_SHOW_PREGNANCY = 0x10;
inline constexpr DWORD DIARY_SHOW_ALL = 0x1F;

// Told when an item is shown or hidden, so that the frame's menu and buttons
// follow; `shown` is 0 or 1. A refused change is not told.
class DiaryViewSink {
 public:
  virtual void OnShowNotesChanged(DiaryView* view, int shown) = 0;
  virtual void OnShowBleedingChanged(DiaryView* view, int shown) = 0;
  virtual void OnShowPeriodChanged(DiaryView* view, int shown) = 0;
  virtual void OnShowOvulationChanged(DiaryView* view, int shown) = 0;
  virtual void OnShowPregnancyChanged(DiaryView* view, int shown) = 0;

 protected:
  ~DiaryViewSink() = default;
};

class DiaryView : public Window, public UserDataListener {
 public:
  // The store must outlive the view.
  explicit DiaryView(UserData& store);
  ~DiaryView() override;

  // A child window with the text "Diary view".
  BOOL Create(HWND parent, int x, int y, int width, int height);

  BOOL AddSink(DiaryViewSink* sink) { return sinks_.Add(sink) ? TRUE : FALSE; }
  BOOL RemoveSink(DiaryViewSink* sink) { return sinks_.Remove(sink) ? TRUE : FALSE; }

  DWORD GetShowFlags() const { return showFlags_; }
  // Show (1) or hide (0) one item. Hiding the last shown item is refused
  // silently; a change that changes nothing does nothing.
  void SetShowNotes(int shown) { SetShowFlag(0, shown); }
  void SetShowBleeding(int shown) { SetShowFlag(1, shown); }
  void SetShowPeriod(int shown) { SetShowFlag(2, shown); }
  void SetShowOvulation(int shown) { SetShowFlag(3, shown); }
  void SetShowPregnancy(int shown) { SetShowFlag(4, shown); }

  // Makes date the top row, moving the scroll bar with it.
  void SetFirstDay(const SYSTEMTIME& date);
  const SYSTEMTIME& FirstDay() const { return firstDay_; }
  // Repaints everything from the store (after its data were replaced).
  void Refresh();

  int RowHeight() const { return rowHeight_; }
  AgendaCtrl& Agenda() { return agenda_; }
  CalendarCtrl& Calendar() { return calendar_; }

  // The item column c stands for: the (c + 1)-th set bit among bits 0..4 of
  // flags, or -1 for a column that stands for nothing.
  static int ItemOfColumn(DWORD flags, int column);
  // The explanatory texts the bubbles show for these show flags (bit i
  // admits day text i).
  static std::uint32_t TextMask(DWORD flags);

  // UserDataListener: the view follows the current day.
  void OnDayChanged(UserStore* store, const SYSTEMTIME* previous, const SYSTEMTIME* current) override;

 protected:
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // The agenda's sink; the calendar's only asks for month colours.
  class AgendaSink : public ControlSink {
   public:
    explicit AgendaSink(DiaryView& view) : view_(view) {}
    BOOL OnQuery(Window* control, ControlNotify* record) override;
    BOOL OnAgendaClick(Window* control, ControlNotify* record) override;
    BOOL OnCalendarClick(Window*, ControlNotify*) override { return FALSE; }

   private:
    DiaryView& view_;
  };

  void OnCreate();
  // Places the scroll bar, the calendar strip and the agenda in the client area.
  void PlaceChildren();
  // The tallest row the client's width allows: the handheld's, and a 15th
  // of the width where that is narrower than the handheld's.
  static int RowLimit(const RECT& client);
  // The strip shows its days in cells of at most that height, at least 20 of
  // them; the agenda's rows match them.
  void FitRows();
  void OnDestroy();
  void OnVScroll(int code, HWND bar);
  void OnKeyDown(UINT key);
  // The agenda's focus mark on the current day's cell, while the view has the focus.
  void ShowFocusMark();
  void SetShowFlag(int bit, int shown);
  void UpdateColumns();
  BOOL FillRow(AgendaRowQuery& row);
  void OpenNotes(const POINT& agendaPoint);
  void OpenNotesOf(const SYSTEMTIME& date);
  HWND ScrollBar() const;

  UserData& store_;
  views::MonthColorSink calendarSink_;
  AgendaSink agendaSink_{*this};
  SinkList<DiaryViewSink> sinks_;
  CalendarCtrl calendar_;
  AgendaCtrl agenda_;
  int rowHeight_ = 10;
  DWORD showFlags_ = DIARY_SHOW_ALL;
  int focusColumn_ = 0;  // where Left and Right have put the keyboard among the shown columns
  bool focused_ = false;
  Bitmap predicted_;
  Bitmap drop_;
  Bitmap discarded_;
  Bitmap note_;
  SYSTEMTIME firstDay_{};
};
