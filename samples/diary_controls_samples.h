// SPDX-License-Identifier: GPL-3.0-or-later
// Small owners for the calendar strip and the agenda, shared by the picture
// program and the benchmarks: month colours from the table, and rows of a
// made-up 28-day cycle with the diary's five columns, its pictures and a few
// bubbles.
#pragma once

#include <algorithm>

#include "controls/agenda_ctrl.h"
#include "controls/calendar_ctrl.h"
#include "core/wstr.h"
#include "foundation/date.h"
#include "platform/gdi.h"
#include "resources/diary_bitmaps.h"

namespace samples {

class MonthColours : public ControlSink {
 public:
  BOOL OnQuery(Window*, ControlNotify* record) override {
    auto* query = reinterpret_cast<MonthColorQuery*>(record);
    query->color = MonthColor(query->date.wMonth);
    return TRUE;
  }
  BOOL OnAgendaClick(Window*, ControlNotify*) override { return FALSE; }
  BOOL OnCalendarClick(Window*, ControlNotify*) override { return FALSE; }
};

// Rows from firstDay on, in a cycle that starts at cycleStart: five days of
// bleeding, the fertile days around day 14, notes on a few days.
class SampleRows : public ControlSink {
 public:
  SampleRows(const SYSTEMTIME& firstDay, const SYSTEMTIME& cycleStart, int rowHeight)
      : firstDay_(firstDay), cycleStart_(cycleStart), rowHeight_(rowHeight) {
    RegisterDiaryBitmaps();
    predicted_ = LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_MARK_PREDICTED));
    drop_ = LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_DROP));
    discarded_ = LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_MARK_DISCARDED));
    note_ = LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_NOTE));
  }
  ~SampleRows() {
    for (HBITMAP b : {predicted_, drop_, discarded_, note_}) DeleteObject(b);
  }
  SampleRows(const SampleRows&) = delete;
  SampleRows& operator=(const SampleRows&) = delete;

  BOOL OnQuery(Window*, ControlNotify* record) override {
    auto* row = reinterpret_cast<AgendaRowQuery*>(record);
    const SYSTEMTIME day = AddDays(firstDay_, row->rowIndex);
    const int k = ((DayDiff(day, cycleStart_) % 28) + 28) % 28;  // day of the cycle, 0 first
    const bool future = DayDiff(day, cycleStart_) >= 28;

    row->rowHeight = rowHeight_;
    constexpr COLORREF white = RGB(255, 255, 255);
    COLORREF colours[5] = {white, white, white, white, white};
    HBITMAP marks[5] = {};
    static constexpr int kIntensity[5] = {3, 3, 2, 1, 1};
    if (k % 9 == 4) colours[0] = k % 2 ? RGB(255, 128, 128) : RGB(255, 0, 0);
    if (k < 5) {
      colours[1] = BlendColor(RGB(0, 0, 255), white, kIntensity[k] * 0.33333334f);
      colours[2] = BlendColor(RGB(0, 0, 255), white, 1.0f - 0.15f * float(k));
      marks[1] = marks[2] = future ? predicted_ : nullptr;
    }
    if (k >= 10 && k <= 17) {
      const float chance = 1.0f - float(std::abs(k - 14)) * 0.25f;
      colours[3] = BlendColor(RGB(255, 128, 0), white, std::max(chance, 0.1f));
      colours[4] = BlendColor(RGB(0, 255, 0), white, std::max(chance * 0.8f, 0.1f));
      marks[3] = marks[4] = predicted_;
    }
    if (k == 24) marks[1] = discarded_;
    for (int c = 0; c < row->columnCount; ++c) {
      AgendaCell& cell = row->cells[c];
      const int item = c % 5;
      cell.color = colours[item];
      cell.background = item == 1 && colours[1] != white ? drop_ : nullptr;
      cell.mark = item == 0 && k % 9 == 4 ? note_ : marks[item];
    }

    const WCHAR* text = k == 0    ? u"Cycle start. Bleeding 1st day. "
                        : k == 4  ? u"Bleeding end. "
                        : k == 10 ? u"1st day ovulation possible. Pregnancy possible. "
                        : k == 14 ? u"Ovulation. "
                        : k == 17 ? u"Last day ovulation possible. "
                                  : nullptr;
    row->text[0] = 0;
    if (text) {
      WCHAR label[16];
      FormatDayLabel(day, label, 16);
      WcsFormat(row->text, AGENDA_TEXT_SIZE, u"%s\n%s", label, text);
    }
    return TRUE;
  }
  BOOL OnAgendaClick(Window*, ControlNotify*) override { return FALSE; }
  BOOL OnCalendarClick(Window*, ControlNotify*) override { return FALSE; }

 private:
  SYSTEMTIME firstDay_, cycleStart_;
  int rowHeight_;
  HBITMAP predicted_, drop_, discarded_, note_;
};

}  // namespace samples
