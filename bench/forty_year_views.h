// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' 40-year diary made ready for the views: the program's
// pictures and the date and up-down controls registered, the diary filled up
// to today, made once per benchmark program.
#pragma once

#include <string>

#include "core/clock.h"
#include "platform/common_controls.h"
#include "prediction/user_data.h"
#include "resources/program_resources.h"
#include "samples/sample_diary.h"

inline UserData& FortyYearsForViews() {
  static UserData store;
  static const bool filled = [] {
    std::string error;
    RegisterProgramResources(DefaultBitmapFolder(), &error);
    const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&common);
    SYSTEMTIME today{};
    GetLocalTime(&today);
    samples::FillSampleDiary(store, today, 40 * 12);
    store.SetCurrentDay(today);
    return true;
  }();
  (void)filled;
  return store;
}
