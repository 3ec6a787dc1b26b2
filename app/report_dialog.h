// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Report...: the range asked for with two date pickers (dialog 125),
// then the report written into the documents folder, told and opened.
#pragma once

#include <string>

#include "core/types.h"
#include "framework/dialog.h"
#include "prediction/user_data.h"
#include "report/report.h"

// Modal. Starts on the last twelve months; OK refuses a first day after the
// last one and keeps the dialog open.
class ReportDialog : public Dialog {
 public:
  explicit ReportDialog(Window* parent);

  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  SYSTEMTIME From{};
  SYSTEMTIME To{};
};

// The whole command for the logged-in user's store as it is in memory
// (unsaved changes included). Returns the report's host path, "" when
// cancelled or when it could not be written (that is told).
std::string RunReportCommand(Window* owner, UserData& store, LPCWSTR user, report::TemperatureUnit unit);
