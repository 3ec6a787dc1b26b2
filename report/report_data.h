// SPDX-License-Identifier: GPL-3.0-or-later
// What the report shows, gathered from the store once its prediction is
// computed; the drawing (report_pdf.cpp) reads only this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/date.h"
#include "prediction/cycle_summary.h"
#include "prediction/user_data.h"

namespace report {

// One recognised period that begins within the range.
struct CycleRow {
  DateKey start = 0;
  PeriodFate fate = PeriodFate::Counted;
  bool running = false;           // the last kept period: its cycle has not ended
  std::int32_t cycleLength = 0;   // as the prediction has it; not shown for a running or discarded one
  std::int32_t periodLength = 0;
  std::int32_t strongest = 0;     // highest recorded intensity of the period, 1 to 3
  std::int32_t crampsDays = 0;    // days of the cycle with the mark (of the period, for a discarded one)
  std::int32_t pmsDays = 0;
};

// The days of one kept cycle, day 1 being its start.
struct CycleChart {
  DateKey start = 0;
  bool running = false;
  std::vector<std::int32_t> temperature;  // 1/100 degree Fahrenheit, NO_TEMPERATURE for none
  std::vector<std::int32_t> bleeding;     // intensity, 0 for none
};

struct NoteRow {
  DateKey day = 0;
  std::uint32_t marks = 0;
  std::u16string text;
};

struct ReportData {
  std::u16string user;
  DateKey from = 0, to = 0, today = 0;
  // Whether the range holds any bleeding, temperature or note.
  bool hasData = false;

  CycleSummary summary;
  std::u16string status;     // the prediction's status text, "" when it has none
  std::u16string leftOut;    // the prediction's words for the periods and cycles left out
  DateKey lastPeriodStart = 0;  // 0: none
  DayRun nextPeriod;
  DayRun fertileDays;

  std::vector<CycleRow> cycles;
  std::vector<CycleChart> charts;
  std::vector<NoteRow> notes;
};

// Computes the prediction as on today (also when the store holds one) and
// gathers what the report of the range from..to shows.
ReportData GatherReport(UserData& store, const std::u16string& user, const SYSTEMTIME& from, const SYSTEMTIME& to,
                        const SYSTEMTIME& today);

}  // namespace report
