// SPDX-License-Identifier: GPL-3.0-or-later
// For tests: a store listener that writes down every call it gets, one line
// each ("a: TemperatureChanging 9750>9800"), in a log that several listeners
// may share so that their order shows, and refuses every change while told to.
#pragma once

#include <string>
#include <vector>

#include "core/unicode.h"
#include "storage/user_store.h"

namespace storetest {

class RecordingListener : public UserDataListener {
 public:
  RecordingListener(std::vector<std::string>* log, const char* name) : log_(log), name_(name) {}
  bool refuse = false;

  bool OnDayChanging(UserStore*, const SYSTEMTIME* current, const SYSTEMTIME* next) override {
    return Ask("DayChanging " + std::to_string(ToDateKey(*current)) + ">" + std::to_string(ToDateKey(*next)));
  }
  // The day it is told of is the store's own, the previous one a copy.
  void OnDayChanged(UserStore* store, const SYSTEMTIME* previous, const SYSTEMTIME* current) override {
    Log("DayChanged " + std::to_string(ToDateKey(*previous)) + ">" + std::to_string(ToDateKey(*current)) +
        (current == &store->CurrentDay ? " live" : " copy"));
  }
  bool OnTemperatureChanging(UserStore*, std::int32_t o, std::int32_t n) override {
    return Ask("TemperatureChanging " + std::to_string(o) + ">" + std::to_string(n));
  }
  void OnTemperatureChanged(UserStore*, std::int32_t n) override { Log("TemperatureChanged " + std::to_string(n)); }
  bool OnBleedingChanging(UserStore*, std::int32_t o, std::int32_t n) override {
    return Ask("BleedingChanging " + std::to_string(o) + ">" + std::to_string(n));
  }
  void OnBleedingChanged(UserStore*, std::int32_t n) override { Log("BleedingChanged " + std::to_string(n)); }
  bool OnNoteMarksChanging(UserStore*, std::uint32_t o, std::uint32_t n) override {
    return Ask("NoteMarksChanging " + std::to_string(o) + ">" + std::to_string(n));
  }
  void OnNoteMarksChanged(UserStore*, std::uint32_t n) override { Log("NoteMarksChanged " + std::to_string(n)); }
  bool OnNoteTextChanging(UserStore*, LPCWSTR o, LPCWSTR n) override {
    return Ask("NoteTextChanging " + Text(o) + ">" + Text(n));
  }
  void OnNoteTextChanged(UserStore*, LPCWSTR n) override { Log("NoteTextChanged " + Text(n)); }

 private:
  static std::string Text(LPCWSTR text) { return text ? platform::ToUtf8(text) : "(null)"; }
  void Log(const std::string& s) { log_->push_back(name_ + ": " + s); }
  bool Ask(const std::string& s) {
    Log(s);
    return !refuse;
  }
  std::vector<std::string>* log_;
  std::string name_;
};

}  // namespace storetest
