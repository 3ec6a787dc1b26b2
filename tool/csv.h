// SPDX-License-Identifier: GPL-3.0-or-later
// Diaries in and out as CSV in the layout the open cycle trackers share: a
// header of dotted field paths (date, temperature.value, bleeding.value, ...)
// and one row per day. RFC 4180 quoting, UTF-8, LF line ends on output
// (CRLF read as well).
//
// Reading checks the whole file before anything is set, so that one bad row
// changes nothing; applying then goes through the store's setters as the
// diary's own views do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/date.h"
#include "core/types.h"

class UserStore;

namespace tool {

// The columns export writes, in this order.
inline constexpr std::string_view CSV_EXPORT_HEADER =
    "date,temperature.value,temperature.exclude,bleeding.value,bleeding.exclude,note.value,pain.cramps,mood.other,"
    "mood.note";

// The longest note the notes dialog keeps, in UTF-16 units (its buffer holds
// 128 with the terminator); longer notes are cut on import.
inline constexpr size_t CSV_NOTE_MAX_UNITS = 127;

// Plausible basal temperatures, in hundredths of a degree Fahrenheit: 25 and
// 45 degrees Celsius. Wider than the Graph view shows, so that an unusual
// reading still comes in; anything outside is taken for a wrong column or unit.
inline constexpr std::int32_t CSV_LOWEST_TEMPERATURE = 7700;
inline constexpr std::int32_t CSV_HIGHEST_TEMPERATURE = 11300;

// The rows of every day from..to (both included) that has a record in any
// table, in date order, header first.
std::string ExportCsv(UserStore& store, DateKey from, DateKey to);

// A stored temperature as export writes it: degrees Celsius with two
// decimals when they give back the same hundredths of a degree Fahrenheit,
// else three (which always do).
std::string CelsiusText(std::int32_t hundredthsFahrenheit);

// What one row asks of one day; an empty member leaves the diary's value.
struct CsvDay {
  SYSTEMTIME day;
  std::optional<std::int32_t> temperature;  // hundredths of a degree Fahrenheit
  std::optional<std::int32_t> bleeding;     // 1..3
  std::optional<bool> cramps;               // set or clear the Cramps mark
  std::optional<bool> pms;                  // set or clear the PMS mark
  std::optional<std::u16string> note;       // never empty
};

// What was not taken over, and why.
struct CsvSkipped {
  size_t spotting = 0;              // bleeding 0: the diary has no spotting
  size_t excludedBleeding = 0;      // bleeding.exclude true
  size_t excludedTemperature = 0;   // temperature.exclude true
  size_t cutNotes = 0;              // longer than CSV_NOTE_MAX_UNITS
  std::map<std::string, size_t> ignored;  // column -> values the diary has no place for
};

struct CsvImport {
  std::vector<CsvDay> days;  // in file order; a day may come twice, the later row wins
  size_t dayCount = 0;       // distinct days with something to set
  CsvSkipped skipped;
};

// Reads a whole CSV file. Rows that carry temperature or bleeding for a day
// after today are refused, as the diary refuses them. False, with
// "line N: why" in *error, at the first fault; *out is then unspecified.
bool ReadCsv(std::string_view text, const SYSTEMTIME& today, CsvImport* out, std::string* error);

// Sets every day through the store's setters, replacing the diary's values.
// False when the store refused a change (only a listener can); the store may
// then hold part of the import, so the caller must not save it.
bool ApplyCsv(const CsvImport& import, UserStore& store);

// The summary for standard error: days imported, then one line per kind of
// value skipped.
std::string CsvSummary(const CsvImport& import);

}  // namespace tool
