// SPDX-License-Identifier: GPL-3.0-or-later
// The date picker's text and its keyboard editing: the date as month, day
// and year fields in the locale's order and with its separator ("3/7/06",
// the handheld's short date, in the US; "7.3.06" in Germany), one of them
// selected; editing starts on the first field shown.
//
// Up and Down step the selected field, wrapping day and month and stopping
// the year at the calendar's ends; a day that the new month or year does not
// have becomes its last day. Digits are typed as on a phone's date field: a
// month or day digit counts at once and a second digit may extend it ("1",
// then "2" is 12); a field that no further digit could extend is complete and
// the selection moves on. The year takes its two digits before it counts, so
// that no year in between is ever reported; leaving the field with one digit
// typed counts that one.
#pragma once

#include "core/types.h"

namespace platform::ctl {

class DateFields {
 public:
  enum Field { MONTH, DAY, YEAR };
  static constexpr int FIELD_COUNT = 3;
  // Longest text, terminator included: "12/31/99".
  static constexpr int TEXT_SIZE = 9;

  struct Span {
    int start;
    int length;
  };

  // `date` must be valid (IsValidDate). Two-digit years are read as the year
  // nearest before `currentYear` + 10 that ends in them.
  DateFields(const SYSTEMTIME& date, int currentYear);

  const SYSTEMTIME& Date() const { return date_; }
  Field Selected() const { return selected_; }

  // A new valid date from outside; half-typed digits are dropped. False (and
  // nothing changes) for a date that is not valid.
  bool SetDate(const SYSTEMTIME& date);

  // Each of these returns whether the date changed.
  bool Select(Field field);  // counts a half-typed year first
  bool MoveSelection(int delta);  // Left -1, Right +1, wrapping around
  bool Step(int delta);  // Up +1, Down -1
  bool TypeDigit(int digit);
  // Counts a half-typed year (when the picker loses the focus or drops down).
  bool Commit();

  // The text shown, and where each field stands in it (spans by Field).
  int Format(WCHAR (&text)[TEXT_SIZE], Span (&spans)[FIELD_COUNT]) const;

 private:
  int Maximum(Field field) const;
  // Sets one field, keeping the day inside its month.
  void Put(Field field, int value);
  int YearOf(int twoDigits) const;
  int PositionOf(Field field) const;

  SYSTEMTIME date_;
  int currentYear_;
  Field order_[FIELD_COUNT];  // as shown, from the locale
  WCHAR separator_;
  Field selected_;
  int typed_ = 0;       // digits typed into the selected field so far
  int typedValue_ = 0;  // their value
};

}  // namespace platform::ctl
