// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool predict: the prediction of a user's diary as on one day, in a
// report that other programs read (tab-separated lines, or one JSON document).
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "foundation/date.h"
#include "prediction/day_flags.h"
#include "prediction/day_text.h"
#include "prediction/prediction_warning_sink.h"
#include "prediction/user_data.h"
#include "resources/strings/string_table.h"
#include "tool/tool.h"

namespace tool {
namespace {

// Keeps the status text that the store posts.
struct StatusText : PredictionWarningSink {
  // The store hands over the buffer and it is freed when posted goes out of scope, so only the
  // copy in text is kept; each later post replaces the earlier one, and the last status wins.
  void PostPredictionWarning(std::unique_ptr<WCHAR[]> posted) override { text = posted.get(); }
  std::u16string text;
};

// Everything the report says about one day.
struct DayReport {
  DateKey day;
  // Points at the value inside the store's own table, not a copy, so a DayReport is only read
  // while its store still exists, as in PredictCommand.
  const float* values[4];  // intensity, bleeding, ovulation, pregnancy; null: no record
  std::uint32_t flags;
  // The day's values that its flags' texts insert, read from DayValues starting at the day's
  // index.
  std::vector<std::int32_t> inserted;
  std::int32_t discarded;
  std::u16string text;  // empty: no text
};

// --today YYYY-MM-DD and --json, from what the common parser left over.
bool ParsePredictOptions(const std::vector<std::string>& rest, SYSTEMTIME* today, bool* json) {
  // Words are taken in order: a later --today replaces an earlier one, and --json may be given any
  // number of times.
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == "--json") {
      *json = true;
      continue;
    }
    std::string value;
    // The separate form consumes the next word; "--today" as the last word falls through to the
    // message about the missing value.
    if (rest[i] == "--today" && i + 1 < rest.size()) {
      value = rest[++i];
    } else if (rest[i].rfind("--today=", 0) == 0) {
      // 8 is the length of "--today=", so value is everything after the equals sign.
      value = rest[i].substr(8);
    } else {
      // Anything else left over, an unknown option included, ends the command here.
      PrintError(rest[i] == "--today" ? Format(platform::Tr("option %s needs a value"), "--today")
                                      : Format(platform::Tr("unexpected argument '%s'"), rest[i].c_str()));
      return false;
    }
    // The length test demands exactly YYYY-MM-DD, so a month or day without its leading zero is
    // refused even if the clock parser would take it; the midnight time is appended because that
    // parser reads a date with a time.
    if (value.size() != 10 || !platform::ParseClockSetting((value + "T00:00").c_str(), today)) {
      PrintError(Format(platform::Tr("'%s' is not a date (YYYY-MM-DD)"), value.c_str()));
      return false;
    }
  }
  return true;
}

template <typename T>
const T* ValueOf(RecordTable<T>& table, DateKey day) {
  // Find gives a negative index for a day without a record, which becomes null and is printed as
  // "-" or null.
  const std::int32_t i = table.Find(day);
  return i < 0 ? nullptr : &table.data[i].value;
}

// How many values the texts of these flags insert.
std::int32_t InsertCount(std::uint32_t flags) {
  std::int32_t count = 0;
  // Each set bit selects one text from the string table, at IDS_DAY_TEXT_FIRST plus the bit
  // number.
  for (UINT bit = 0; bit < 32; ++bit) {
    if (!(flags & (1u << bit))) continue;
    LPCWSTR text = StringTableText(IDS_DAY_TEXT_FIRST + bit);
    // A null text for a bit counts nothing.
    for (; text && *text; ++text) {
      if (*text != u'%') continue;
      // "%%" is a literal percent sign and inserts nothing; skipping its second character keeps it
      // from starting another insert, so "%d of %%" counts 1.
      if (text[1] == u'%') {
        ++text;
      } else {
        ++count;
      }
    }
  }
  return count;
}

std::vector<DayReport> CollectDays(UserData& store) {
  // The set holds each day that any of the six tables mentions once, in ascending key order, so
  // days come out sorted even when several tables share them.
  std::set<DateKey> days;
  auto addKeys = [&](auto& table) {
    for (std::int32_t i = 0; i < table.count; ++i) days.insert(table.data[i].key);
  };
  addKeys(store.IntensityByDay);
  addKeys(store.BleedingByDay);
  addKeys(store.OvulationByDay);
  addKeys(store.PregnancyByDay);
  addKeys(store.DayStates);
  addKeys(store.DiscardedDays);

  std::vector<DayReport> report;
  for (const DateKey day : days) {
    // Flags and discarded start at 0, so a day with no state or no discard entry reports 0x0 and
    // 0.
    DayReport r{day,
                {ValueOf(store.IntensityByDay, day), ValueOf(store.BleedingByDay, day),
                 ValueOf(store.OvulationByDay, day), ValueOf(store.PregnancyByDay, day)},
                0,
                {},
                0,
                {}};
    const std::int32_t state = store.DayStates.Find(day);
    if (state >= 0) {
      const DayState s = store.DayStates.data[state];
      r.flags = s.flags;
      // The inserted values lie one after another from s.index, one per insert in the texts of the
      // day's flags.
      const std::int32_t n = InsertCount(s.flags);
      // The loop stops at a negative index or at the end of DayValues, so an index running past
      // the table yields fewer values instead of reading outside it.
      for (std::int32_t i = s.index; i >= 0 && i < s.index + n && i < store.DayValues.count; ++i) {
        r.inserted.push_back(store.DayValues.GetAt(i));
      }
    }
    if (const std::int32_t* discarded = ValueOf(store.DiscardedDays, day)) r.discarded = *discarded;
    WCHAR text[DAY_TEXT_COMPOSED_SIZE];
    // Composed with every flag; when GetDayText fails, the text stays empty and the day gets no
    // text entry.
    if (store.GetDayText(FromDateKey(day), text, DAY_TEXT_COMPOSED_SIZE, DayFlags::All)) r.text = text;
    report.push_back(std::move(r));
  }
  return report;
}

std::string Float(const float* value, const char* none) {
  if (!value) return none;
  char text[32];
  // Nine significant digits bring any float back exactly, so 0.1f prints as 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*value));
  return text;
}

std::string Hex(std::uint32_t flags) {
  char text[16];
  // Flags 10 print as 0xA, and 0 as 0x0.
  std::snprintf(text, sizeof text, "0x%X", flags);
  return text;
}

std::string Joined(const std::vector<std::int32_t>& values) {
  std::string out;
  // Commas without spaces: {3, 7} gives "3,7", and no values give an empty string, which JSON
  // wraps as [].
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out;
}

std::string JsonString(const std::u16string& text) {
  std::string out = "\"";
  // Going byte by byte over UTF-8 is enough, because bytes of multi-byte characters are all 0x80
  // or above; only quotes, backslashes and control bytes change.
  for (const char c : platform::ToUtf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

struct Summary {
  std::u16string status;
  std::string lastPeriodStart;  // empty: none
  std::int32_t todayHasBleeding, valid, discarded, invalid;
};

void PrintLines(const Summary& s, const std::vector<DayReport>& days) {
  std::printf("status\t%s\n", platform::ToUtf8(s.status).c_str());
  // An empty start is written as "none" here and as null in JSON.
  std::printf("last_period_start\t%s\n", s.lastPeriodStart.empty() ? "none" : s.lastPeriodStart.c_str());
  std::printf("today_has_bleeding\t%d\n", s.todayHasBleeding);
  std::printf("counts\t%d\t%d\t%d\n", s.valid, s.discarded, s.invalid);
  for (const DayReport& d : days) {
    // One line per day: date, four values ("-" when absent), hex flags, inserted values joined by
    // commas (an empty field when none), discarded count.
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%d\n", KeyText(d.day).c_str(), Float(d.values[0], "-").c_str(),
                Float(d.values[1], "-").c_str(), Float(d.values[2], "-").c_str(), Float(d.values[3], "-").c_str(),
                Hex(d.flags).c_str(), Joined(d.inserted).c_str(), d.discarded);
  }
  // Texts follow all day lines, and only days that have one get a text line.
  for (const DayReport& d : days) {
    if (!d.text.empty()) std::printf("text\t%s\t%s\n", KeyText(d.day).c_str(), platform::ToUtf8(d.text).c_str());
  }
}

void PrintJson(const Summary& s, const std::vector<DayReport>& days) {
  std::printf("{\n  \"status\": %s,\n", JsonString(s.status).c_str());
  std::printf("  \"last_period_start\": %s,\n",
              s.lastPeriodStart.empty() ? "null" : ("\"" + s.lastPeriodStart + "\"").c_str());
  std::printf("  \"today_has_bleeding\": %d,\n", s.todayHasBleeding);
  std::printf("  \"counts\": {\"valid\": %d, \"discarded\": %d, \"invalid\": %d},\n", s.valid, s.discarded, s.invalid);
  // Each element starts with its own newline, so the closing bracket goes on its own indented line
  // only when something was printed; no days gives [].
  std::printf("  \"days\": [");
  for (size_t i = 0; i < days.size(); ++i) {
    const DayReport& d = days[i];
    std::printf(
        "%s\n    {\"date\": \"%s\", \"intensity\": %s, \"bleeding\": %s, \"ovulation\": %s, \"pregnancy\": %s, "
        "\"flags\": \"%s\", \"values\": [%s], \"discarded\": %d}",
        i ? "," : "", KeyText(d.day).c_str(), Float(d.values[0], "null").c_str(), Float(d.values[1], "null").c_str(),
        Float(d.values[2], "null").c_str(), Float(d.values[3], "null").c_str(), Hex(d.flags).c_str(),
        Joined(d.inserted).c_str(), d.discarded);
  }
  std::printf("%s],\n  \"texts\": [", days.empty() ? "" : "\n  ");
  bool first = true;
  for (const DayReport& d : days) {
    if (d.text.empty()) continue;
    std::printf("%s\n    {\"date\": \"%s\", \"text\": %s}", first ? "" : ",", KeyText(d.day).c_str(),
                JsonString(d.text).c_str());
    first = false;
  }
  // first still true means no text was printed, so the list closes right after its bracket as [].
  std::printf("%s]\n}\n", first ? "" : "\n  ");
}

}  // namespace

int PredictCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user;
  Password password;
  SYSTEMTIME today{};
  // The local date is the default; --today replaces it.
  GetLocalTime(&today);
  bool json = false;
  if (!ParseOptions(args, &options) || !ParsePredictOptions(options.rest, &today, &json) ||
      !UserName(options, &user)) {
    return EXIT_USAGE;
  }
  if (!options.table.empty()) {
    PrintError(Format(platform::Tr("%s takes no --table"), "predict"));
    return EXIT_USAGE;
  }
  if (!HasDiary(user)) return EXIT_FAILED;
  if (!password.Obtain(options)) return EXIT_USAGE;
  UserData store;
  DiaryKey key;
  if (!OpenStore(store, user, password, &key)) return EXIT_FAILED;
  // The report is read by other programs: its status and day texts stay in
  // the source language, whatever the user's.
  platform::StopTranslations();
  StatusText status;
  store.SetPredictionWarningSink(&status);
  // The sink is set before the computation so warnings posted during it land in status.text.
  store.ComputePrediction(1, today);

  const SYSTEMTIME& last = store.LastPeriodStart;
  const Summary summary{status.text,
                        last.wYear == 0 && last.wMonth == 0 && last.wDay == 0 ? "" : KeyText(ToDateKey(last)),
                        store.TodayHasBleeding,
                        store.ValidCycleCount,
                        store.DiscardedPeriodCount,
                        store.InvalidCycleCount};
  // Collected after ComputePrediction, so the tables hold its results.
  const std::vector<DayReport> days = CollectDays(store);
  if (json) {
    PrintJson(summary, days);
  } else {
    PrintLines(summary, days);
  }
  // A write error on standard output turns the exit into EXIT_FAILED.
  return FinishOutput();
}

}  // namespace tool
