// SPDX-License-Identifier: GPL-3.0-or-later
// Where the store sends the status text of a prediction ("Too few valid
// cycles for stable prediction. " and the like). The main window shows it in
// a warning box; a report or a test keeps it. The store is handed a sink with
// SetPredictionWarningSink and does not own it.
#pragma once

#include <memory>

#include "core/types.h"

class PredictionWarningSink {
 public:
  virtual ~PredictionWarningSink() = default;
  // text is zero-terminated and now the receiver's, who may keep it past the
  // call (the window shows it later, from its message loop).
  virtual void PostPredictionWarning(std::unique_ptr<WCHAR[]> text) = 0;
};
