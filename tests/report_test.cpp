// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool report as a user runs it, read back with pdftotext and
// pdfinfo: its numbers must be those that lunetta-tool predict --json gives
// for the same diary, and a failure must leave no report behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/registry.h"
#include "core/test_device_root.h"
#include "prediction/user_data.h"
#include "samples/sample_diary.h"
#include "tests/test_tool_runner.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ReadText;
using tooltest::RunTool;
using tooltest::ToolResult;
using tooltest::WriteText;

// The day passed as --today and compared with the report's dates; it equals the device root's
// clock below.
constexpr char TODAY[] = "2026-01-15";

// Standard output of a shell command.
std::string Run(const std::string& command) {
  // Collects the command's whole standard output; if popen fails the result is empty, so the text
  // checks fail instead of crashing.
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// -layout keeps a label and its value on one line, which After relies on; standard error is merged
// so a pdftotext error shows in the failing text.
std::string PdfText(const std::string& pdf) { return Run("pdftotext -layout '" + pdf + "' - 2>&1"); }
std::string PdfInfo(const std::string& pdf) { return Run("pdfinfo '" + pdf + "' 2>&1"); }

// The words after label on its line of the report's text, "" when missing.
std::string After(const std::string& text, const std::string& label) {
  // The label may follow spaces at a line start and needs at least one space after it; the rest of
  // the line is the value, so "  Cycles counted   12" gives "12".
  const std::regex line("(^|\n) *" + label + " +([^\n]*)");
  std::smatch m;
  return std::regex_search(text, m, line) ? m[2].str() : "";
}

// One decimal, as the report prints mean and spread; 28.46 gives "28.5".
std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// What predict --json says, and what follows from its day flags.
struct Prediction {
  // -1 stays when the counts are missing from the JSON, so the comparisons with the report fail.
  int valid = -1, discarded = -1, invalid = -1;
  std::string lastPeriodStart;
  // std::map keeps the dates ascending, which the forward search in Run needs.
  std::map<std::string, std::pair<std::uint32_t, std::vector<int>>> days;  // flags and values by date

  // The first run from a first-day (or single-day) flag to its last-day flag that accept takes.
  std::string Run(std::uint32_t single, std::uint32_t first, std::uint32_t last,
                  bool (*accept)(const std::string& from, const std::string& to)) const {
    // In date order, a day with a first flag takes the nearest later day with a last flag as its
    // end, and a day with a single flag is its own end; the first span accept takes is returned as
    // "from to end", or just the date for one day.
    for (auto at = days.begin(); at != days.end(); ++at) {
      std::string end;
      if (at->second.first & first) {
        for (auto next = std::next(at); next != days.end() && end.empty(); ++next) {
          if (next->second.first & last) end = next->first;
        }
      } else if (at->second.first & single) {
        end = at->first;
      }
      if (!end.empty() && accept(at->first, end)) return at->first == end ? end : at->first + " to " + end;
    }
    // When no span qualifies, the checks below require the report to print these same words.
    return "none predicted";
  }
};

Prediction ParsePrediction(const std::string& json) {
  Prediction p;
  std::smatch m;
  // The counts, the last period start and the days are each searched on their own, so a missing
  // part keeps its default.
  if (std::regex_search(json, m, std::regex(R"re("valid": (\d+), "discarded": (\d+), "invalid": (\d+))re"))) {
    p.valid = std::stoi(m[1]);
    p.discarded = std::stoi(m[2]);
    p.invalid = std::stoi(m[3]);
  }
  if (std::regex_search(json, m, std::regex(R"re("last_period_start": "([0-9-]+)")re"))) p.lastPeriodStart = m[1];
  // Only entries with flags and a values array match; text entries have neither and are skipped.
  const std::regex day(R"re(\{"date": "([0-9-]+)".*"flags": "0x([0-9A-F]+)", "values": \[([0-9,]*)\])re");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), day); it != std::sregex_iterator(); ++it) {
    std::vector<int> values;
    const std::string list = (*it)[3];
    // Splits the comma list; an empty list gives no values, and the last number runs to npos.
    for (size_t at = 0; at < list.size();) {
      const size_t comma = list.find(',', at);
      values.push_back(std::stoi(list.substr(at, comma - at)));
      at = comma == std::string::npos ? list.size() : comma + 1;
    }
    // stoul in base 16 reads the digits after "0x"; a later entry for the same date replaces an
    // earlier one.
    p.days[(*it)[1]] = {static_cast<std::uint32_t>(std::stoul((*it)[2], nullptr, 16)), values};
  }
  return p;
}

// Numbers of a row of the lengths table: mean, shortest, longest, spread.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  // Splitting at spaces drops the layout's column padding, leaving just the row's numbers.
  const std::regex word("[^ ]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
    words.push_back(it->str());
  }
  return words;
}

class ReportToolTest : public ::testing::Test {
 protected:
  ReportToolTest() {
    WriteText(root_.Root() + "/pw", "Luna2006\n");
    // Two years of 28- and 29-day cycles with temperatures and notes, one
    // period missed (a cycle of 57 days) and one bleeding of 8 days.
    UserData store;
    // The same day as TODAY and the device clock, so the sample ends where predict's today is.
    const SYSTEMTIME today{2026, 1, 0, 15, 12, 0, 0, 0};
    samples::FillSampleDiary(store, today, 24);
    // 20 + 57 × 6 = 362 days before today; removing five bleeding days from that start joins two
    // cycles into the 57-day one described above.
    const SYSTEMTIME missed = AddDays(today, -20 - 57 * 6);  // a period start
    for (int d = 0; d < 5; ++d) store.BleedingTable.RemoveKey(ToDateKey(AddDays(missed, d)));
    // 20 + 57 × 3 + 12 = 203 days before today, and eight set days there make the long bleeding.
    const SYSTEMTIME longBleeding = AddDays(today, -20 - 57 * 3 - 12);  // between two periods
    for (int d = 0; d < 8; ++d) store.BleedingTable.Set(ToDateKey(AddDays(longBleeding, d)), 1);
    store.MarkAllModified();
    // Saved under user Ann, the name every Report call and predict run below uses.
    EXPECT_TRUE(store.Save(u"Ann", DiaryKey::Handheld(u"Luna2006")));
  }

  // env is applied on top of the inherited environment, as the locale test needs.
  ToolResult Report(std::vector<std::string> more, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<std::string> args = {"report", "--user", "Ann", "--password-file", Pw()};
    args.insert(args.end(), more.begin(), more.end());
    return RunTool(args, "", env);
  }
  std::string Pw() const { return root_.Root() + "/pw"; }
  std::string Out(const std::string& name = "report.pdf") const { return root_.Root() + "/" + name; }

  // The clock equals TODAY so the report's default end date and predict's --today agree.
  platform::TestDeviceRoot root_{"2026-01-15T12:00"};
};

TEST_F(ReportToolTest, NumbersAreThePredictions) {
  const ToolResult predicted = RunTool({"predict", "--user", "Ann", "--password-file", Pw(), "--today", TODAY, "--json"});
  ASSERT_EQ(predicted.status, 0) << predicted.err;
  const Prediction p = ParsePrediction(predicted.out);
  // These checks only mean something with many valid cycles and exactly one discarded period in
  // the sample.
  ASSERT_GT(p.valid, 10);
  ASSERT_EQ(p.discarded, 1);

  // Starting long before the diary's first day, so the report covers every cycle predict counted.
  const ToolResult r = Report({"--from", "2000-01-01", "--to", TODAY, "--output", Out()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The tool prints the written path on standard output.
  EXPECT_EQ(r.out, Out() + "\n");
  const std::string text = PdfText(Out());

  EXPECT_EQ(After(text, "Cycles counted"), std::to_string(p.valid));
  EXPECT_EQ(After(text, "Left out"), std::to_string(p.discarded + p.invalid) + ": " + std::to_string(p.discarded) +
                                         " discarded period(s). " + std::to_string(p.invalid) +
                                         " invalid cycle(s).");
  EXPECT_EQ(After(text, "Last period start"), p.lastPeriodStart);

  // The valid cycles are the days whose texts insert the period and cycle length.
  std::vector<int> cycles, periods;
  for (const auto& [date, day] : p.days) {
    if (!(day.first & 0x2)) continue;
    ASSERT_EQ(day.second.size(), 2u) << date;
    periods.push_back(day.second[0]);
    cycles.push_back(day.second[1]);
  }
  ASSERT_EQ(static_cast<int>(cycles.size()), p.valid);
  // Each row must read mean, shortest, longest and sample spread (divided by n - 1), mean and
  // spread to one decimal; cycles 28, 28 and 29 give 28.3, 28, 29, 0.6.
  for (const auto& [label, lengths] : {std::pair{"Cycle length", cycles}, std::pair{"Period length", periods}}) {
    double sum = 0;
    for (const int n : lengths) sum += n;
    const double mean = sum / lengths.size();
    double squares = 0;
    for (const int n : lengths) squares += (n - mean) * (n - mean);
    const std::vector<std::string> expected = {
        Fixed(mean), std::to_string(*std::min_element(lengths.begin(), lengths.end())),
        std::to_string(*std::max_element(lengths.begin(), lengths.end())),
        Fixed(std::sqrt(squares / (lengths.size() - 1)))};
    EXPECT_EQ(Words(After(text, label)), expected) << label;
  }

  // The first span from 0x80 to 0x100, or one day with 0x40, that starts after today.
  EXPECT_EQ(After(text, "Next expected period"),
            p.Run(0x40, 0x80, 0x100, [](const std::string& from, const std::string&) { return from > TODAY; }));
  // The first span of the other three flags that has not ended before today, so a window running
  // through today still counts.
  EXPECT_EQ(After(text, "Fertile days"), p.Run(0x40000, 0x80000, 0x100000, [](const std::string&, const std::string& to) {
              return to >= TODAY;
            }));
  EXPECT_NE(After(text, "Next expected period"), "none predicted");
  EXPECT_NE(text.find("These dates are an estimate from past cycles, not"), std::string::npos);
  // One chart per kept period: the valid cycles, the long one and the running one.
  size_t charts = 0;
  // Each chart heading contains "From 20"; ++at moves past each hit so the search goes on after
  // it.
  for (size_t at = 0; (at = text.find("From 20", at)) != std::string::npos; ++at) ++charts;
  EXPECT_EQ(charts, static_cast<size_t>(p.valid + p.invalid));
}

// Without a range the report covers the twelve months up to today.
TEST_F(ReportToolTest, TheDefaultRangeIsTheLastTwelveMonths) {
  const ToolResult predicted = RunTool({"predict", "--user", "Ann", "--password-file", Pw(), "--today", TODAY, "--json"});
  const Prediction p = ParsePrediction(predicted.out);
  int counted = 0;
  // Counts only days with bit 0x2 from the first day of the default range, which is the day after
  // the same date one year earlier.
  for (const auto& [date, day] : p.days) counted += (day.first & 0x2) && date >= "2025-01-16" ? 1 : 0;

  const ToolResult r = Report({"--output", Out()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = PdfText(Out());
  EXPECT_EQ(After(text, "Range"), "2025-01-16 to 2026-01-15");
  EXPECT_EQ(After(text, "Cycles counted"), std::to_string(counted));
  EXPECT_NE(text.find("Headache in the evening."), std::string::npos);
  // With no paper locale given in env, the page size pdfinfo reports must be A4.
  EXPECT_NE(PdfInfo(Out()).find("A4"), std::string::npos);
}

TEST_F(ReportToolTest, PaperAndUnitFollowTheLocaleAndTheDiary) {
  HKEY key = nullptr;
  // The temperature unit is set in the device root's registry before the tool runs; the test then
  // expects the report to label temperatures in °C.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Lunetta", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD celsius = 1;
  RegSetValueExW(key, u"TemperatureMeasure", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&celsius), sizeof celsius);
  RegCloseKey(key);

  // LC_ALL is set empty so it does not override LC_PAPER, whose US locale gives letter paper.
  const ToolResult r = Report({"--output", Out()}, {{"LC_ALL", ""}, {"LC_PAPER", "en_US.UTF-8"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(PdfInfo(Out()).find("612 x 792 pts (letter)"), std::string::npos) << PdfInfo(Out());
  EXPECT_NE(PdfText(Out()).find("Basal temperature in \u00B0C"), std::string::npos);
}

TEST_F(ReportToolTest, ARangeWithoutDataIsOnePageThatSaysSo) {
  const ToolResult r = Report({"--from", "2010-01-01", "--to", "2010-12-31", "--output", Out()});
  ASSERT_EQ(r.status, 0) << r.err;
  // A range with no diary data still yields a PDF, of exactly one page, with a sentence naming
  // that range.
  EXPECT_TRUE(std::regex_search(PdfInfo(Out()), std::regex("\nPages: +1\n"))) << PdfInfo(Out());
  EXPECT_NE(PdfText(Out()).find("The diary holds no bleeding, temperature or note from 2010-01-01 to 2010-12-31."),
            std::string::npos);
}

// Whatever goes wrong, no report is written and an older one stays as it was.
TEST_F(ReportToolTest, NoReportFromAnUnreadableDiaryOrAWrongCommand) {
  // The diary's Bleeding.dat is read before the cases and compared after each, so no case may
  // change the diary.
  const std::string folder = root_.Root() + "/Program Files/Lunetta/Ann";
  WriteText(root_.Root() + "/wrong", "Luna2007\n");
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {"wrong password", {"report", "--user", "Ann", "--password-file", root_.Root() + "/wrong", "--output", Out()},
       1, "User/Password invalid"},
      {"unknown user", {"report", "--user", "Bob", "--password-file", Pw(), "--output", Out()}, 1, "no diary"},
      {"no output", {"report", "--user", "Ann", "--password-file", Pw()}, 2, "--output"},
      {"not a pdf", {"report", "--user", "Ann", "--password-file", Pw(), "--output", folder + "/Bleeding.dat"}, 2,
       ".pdf"},
      {"from after to",
       {"report", "--user", "Ann", "--password-file", Pw(), "--from", "2025-02-01", "--to", "2025-01-31", "--output",
        Out()},
       2, "--from"},
      {"no date", {"report", "--user", "Ann", "--password-file", Pw(), "--to", "2025-02-30", "--output", Out()}, 2,
       "not a date"},
      {"no folder", {"report", "--user", "Ann", "--password-file", Pw(), "--output", root_.Root() + "/no/r.pdf"}, 1,
       "r.pdf"},
  };
  const std::string bleeding = ReadText(folder + "/Bleeding.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The older report is rewritten before each case, so every case on its own must leave it
    // unchanged.
    WriteText(Out(), "an older report");
    const ToolResult r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(Out()), "an older report");
    EXPECT_EQ(ReadText(folder + "/Bleeding.dat"), bleeding);
  }

  // A damaged data file.
  std::string damaged = bleeding;
  // Cutting three bytes makes the file unreadable; the tool must exit with 1 and keep the older
  // report.
  damaged.resize(damaged.size() - 3);
  WriteText(folder + "/Bleeding.dat", damaged);
  const ToolResult r = Report({"--output", Out()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadText(Out()), "an older report");
  // No file whose name contains ".report.pdf" may be left in the root after the failed run.
  for (const auto& e : fs::directory_iterator(root_.Root())) {
    EXPECT_EQ(e.path().filename().string().find(".report.pdf"), std::string::npos) << e.path();
  }
}

}  // namespace
