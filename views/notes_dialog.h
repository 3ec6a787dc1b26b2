// SPDX-License-Identifier: GPL-3.0-or-later
// NotesDialog: a day's note and its two marks, "Cramps" and "PMS".
//
// The opener presets the members, runs the dialog modally and reads them back;
// the dialog never touches the store. It runs full screen with the input
// panel raised while it is open, and leaves the panel down however it ends.
#pragma once

#include <cstdint>

#include "framework/dialog.h"
#include "resources/program_resources.h"

// Units of a note text, terminator included.
inline constexpr int NOTE_TEXT_CHARS = 128;

class NotesDialog : public Dialog {
 public:
  explicit NotesDialog(Window* parent);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void ExchangeData(DataExchange& exchange) override;
  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

  // "Sun Feb, 29": weekday, month and day in the locale's words and order;
  // cut to 31 units with the terminator.
  static void FormatDateLabel(const SYSTEMTIME& date, LPWSTR buffer, int size);

  int cramps = 0;
  int pms = 0;
  WCHAR text[NOTE_TEXT_CHARS] = {};
  SYSTEMTIME date{};
};
