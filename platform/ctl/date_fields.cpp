/*
 * Keeps a date edited as three numeric fields in the locale's short-date order, with one field
 * selected. TypeDigit gathers one or two digits per field and moves the selection on once a field
 * is complete; a year's two digits stay pending in typed_ and typedValue_ until Commit turns them
 * into a full year, which Select, MoveSelection and Step each do first. Put writes one field,
 * clamps the day to its month and refreshes the day of the week; Format lays the fields out with
 * separators and records each one's span.
 */
#include "platform/ctl/date_fields.h"

#include <algorithm>

#include "core/host_locale.h"
#include "platform/ctl/month_grid.h"

namespace platform::ctl {

DateFields::DateFields(const SYSTEMTIME& date, int currentYear)
    : date_(WithDayOfWeek(date)), currentYear_(currentYear), separator_(DateSeparator()) {
  // The rows are chosen by ShortDateOrder's value; the first field shown starts selected.
  static constexpr Field ORDERS[][FIELD_COUNT] = {{MONTH, DAY, YEAR}, {DAY, MONTH, YEAR}, {YEAR, MONTH, DAY}};
  const Field* order = ORDERS[static_cast<int>(ShortDateOrder())];
  std::copy(order, order + FIELD_COUNT, order_);
  selected_ = order_[0];
}

int DateFields::PositionOf(Field field) const {
  return static_cast<int>(std::find(order_, order_ + FIELD_COUNT, field) - order_);
}

bool DateFields::SetDate(const SYSTEMTIME& date) {
  if (!IsValidDate(date)) return false;
  date_ = WithDayOfWeek(date);
  typed_ = 0;
  return true;
}

bool DateFields::Select(Field field) {
  bool changed = Commit();
  selected_ = field;
  return changed;
}

bool DateFields::MoveSelection(int delta) {
  // Wraps both ways: position 0 with delta -1 gives (-1 % 3 + 3) % 3 = 2, the last field.
  int next = ((PositionOf(selected_) + delta) % FIELD_COUNT + FIELD_COUNT) % FIELD_COUNT;
  return Select(order_[next]);
}

bool DateFields::Step(int delta) {
  bool changed = Commit();
  SYSTEMTIME before = date_;
  if (selected_ == YEAR) {
    // The year is clamped to the range instead of wrapping.
    Put(YEAR, std::clamp(date_.wYear + delta, FIRST_YEAR, LAST_YEAR));
  } else {
    int field = selected_ == MONTH ? date_.wMonth : date_.wDay;
    int maximum = Maximum(selected_);
    // Month and day wrap inside 1..maximum: month 12 plus 1 gives (11 + 1) % 12 + 1 = 1; day 1
    // minus 1 in a 30-day month gives 30.
    Put(selected_, ((field - 1 + delta) % maximum + maximum) % maximum + 1);
  }
  return changed || date_.wYear != before.wYear || date_.wMonth != before.wMonth || date_.wDay != before.wDay;
}

bool DateFields::TypeDigit(int digit) {
  if (digit < 0 || digit > 9) return false;
  if (selected_ == YEAR) {
    // Year digits accumulate; nothing is written until the second one.
    typedValue_ = typed_ == 0 ? digit : typedValue_ * 10 + digit;
    ++typed_;
    if (typed_ < 2) return false;
    bool changed = Commit();
    // Where the year comes first, its two digits lead on to the month.
    if (PositionOf(YEAR) + 1 < FIELD_COUNT) selected_ = order_[PositionOf(YEAR) + 1];
    return changed;
  }
  int maximum = Maximum(selected_);
  int value = typed_ == 1 ? typedValue_ * 10 + digit : digit;
  // E.g. month with 1 pending and 5 typed: 15 is over 12, so the 5 starts the field afresh.
  if (typed_ == 1 && (value < 1 || value > maximum)) value = digit;  // a fresh start, as if the field were new
  bool extended = typed_ == 1 && value == typedValue_ * 10 + digit;
  typed_ = 0;
  if (value == 0) {
    // A leading zero counts for nothing yet: "0", "7" is 7.
    typed_ = 1;
    typedValue_ = 0;
    return false;
  }
  SYSTEMTIME before = date_;
  Put(selected_, value);
  // Moves on when the field cannot take another digit: month 2 moves on since 20 > 12; month 1
  // stays with 1 pending, as 10 to 12 are still possible.
  if (extended || value * 10 > maximum) {
    // The last field shown stays selected: nothing follows it.
    if (PositionOf(selected_) + 1 < FIELD_COUNT) selected_ = order_[PositionOf(selected_) + 1];
  } else {
    typed_ = 1;
    typedValue_ = value;
  }
  // The year is not written here, so only month and day are compared.
  return date_.wMonth != before.wMonth || date_.wDay != before.wDay;
}

bool DateFields::Commit() {
  bool yearTyped = selected_ == YEAR && typed_ > 0;
  int value = typedValue_;
  typed_ = 0;
  // Month and day digits were written as typed, so only a pending year has anything to commit;
  // clearing typed_ ends any two-digit run either way.
  if (!yearTyped) return false;
  int year = YearOf(value);
  if (year == date_.wYear) return false;
  Put(YEAR, year);
  return true;
}

int DateFields::Format(WCHAR (&text)[TEXT_SIZE], Span (&spans)[FIELD_COUNT]) const {
  bool yearTyped = selected_ == YEAR && typed_ > 0;
  // While a year is being typed, its pending digit shows; otherwise the year's last two digits,
  // padded to two.
  const int values[FIELD_COUNT] = {date_.wMonth, date_.wDay, yearTyped ? typedValue_ : date_.wYear % 100};
  const int digits[FIELD_COUNT] = {1, 1, yearTyped ? 1 : 2};
  int length = 0;
  for (int position = 0; position < FIELD_COUNT; ++position) {
    int i = order_[position];
    // A separator goes before every field but the first shown.
    if (position > 0) text[length++] = separator_;
    spans[i].start = length;
    // Every value here has at most two digits.
    if (values[i] >= 10 || digits[i] == 2) text[length++] = static_cast<WCHAR>(u'0' + values[i] / 10 % 10);
    text[length++] = static_cast<WCHAR>(u'0' + values[i] % 10);
    spans[i].length = length - spans[i].start;
  }
  text[length] = 0;
  return length;
}

int DateFields::Maximum(Field field) const {
  return field == MONTH ? 12 : DaysInMonth(date_.wYear, date_.wMonth);
}

void DateFields::Put(Field field, int value) {
  if (field == MONTH) date_.wMonth = static_cast<WORD>(value);
  if (field == DAY) date_.wDay = static_cast<WORD>(value);
  if (field == YEAR) date_.wYear = static_cast<WORD>(value);
  // Any change clamps the day, e.g. day 31 with the month set to a 30-day month becomes 30.
  date_.wDay = static_cast<WORD>(std::min<int>(date_.wDay, DaysInMonth(date_.wYear, date_.wMonth)));
  date_ = WithDayOfWeek(date_);
}

int DateFields::YearOf(int twoDigits) const {
  int latest = currentYear_ + 9;
  // Picks the year ending in those two digits within the 100 years up to latest: if latest ends in
  // 09, the digits 05 give latest minus 4 and 15 give latest minus 94.
  int year = latest - ((latest - twoDigits) % 100 + 100) % 100;
  return std::clamp(year, FIRST_YEAR, LAST_YEAR);
}

}  // namespace platform::ctl
