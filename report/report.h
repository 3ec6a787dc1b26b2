// SPDX-License-Identifier: GPL-3.0-or-later
// The report for a doctor: a summary of the cycles, a table of them, one
// temperature chart per cycle and the notes of a range of days, as a PDF.
//
// Every number comes from the prediction (prediction/cycle_summary.h), which
// the report computes as on its today; nothing is counted a second way. The
// file is written to a temporary file beside its target and renamed over it,
// so a failure leaves no half report and the old file, if any, as it was.
#pragma once

#include <string>

#include "core/types.h"
#include "prediction/user_data.h"

namespace report {

enum class Paper { A4, Letter };
enum class TemperatureUnit { Fahrenheit, Celsius };

struct ReportOptions {
  std::u16string user;  // as the report names her
  SYSTEMTIME from{};    // the range, both days included
  SYSTEMTIME to{};
  SYSTEMTIME today{};   // the prediction's today
  Paper paper = Paper::A4;
  TemperatureUnit unit = TemperatureUnit::Fahrenheit;
};

// Recomputes the store's prediction as on options.today and writes the report
// to hostPath. False, with the last-error code set and hostPath untouched,
// when the drawing or the file fails.
bool WriteReport(UserData& store, const ReportOptions& options, const std::string& hostPath);

// The first day of the default range ending on to: twelve months, to included.
SYSTEMTIME DefaultFrom(const SYSTEMTIME& to);

// US Letter where the locale's paper (LC_PAPER) is Letter, else A4.
Paper PaperFromLocale();

// The unit the diary shows temperatures in (its "TemperatureMeasure" setting;
// the locale's when none is stored, as the Graph view opens in).
TemperatureUnit StoredTemperatureUnit();

}  // namespace report

namespace report {

// Where the diary saves reports: XDG_DOCUMENTS_DIR (from the environment, else
// from the user's user-dirs.dirs) when that folder exists, else the home
// folder. A host path without a trailing slash.
std::string DocumentsFolder();

// "Lunetta report <user> <YYYY-MM-DD>.pdf": a report made again on the same day
// replaces the earlier one.
std::string ReportFileName(const std::u16string& user, const SYSTEMTIME& day);

}  // namespace report
