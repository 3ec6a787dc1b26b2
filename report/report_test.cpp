/*
 * Tests the report module: gathering cycle rows, charts and notes from a diary over a date range,
 * the default start of the range, paper size from locale variables, writing the PDF over an
 * existing file, and finding the documents folder and the file name. GatherTest builds one fixed
 * diary, and each test calls GatherReport with day offsets relative to the diary's today.
 * WriteReportTest works in a temporary folder that its destructor removes, so Files() can show
 * that nothing stray is left behind. The environment tests create their TestEnvVar objects inside
 * each loop pass, so they go out of scope at the end of each case.
 */
#include "report/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/last_error.h"
#include "core/test_env_var.h"
#include "core/test_file_size_limit.h"
#include "prediction/test_diary.h"
#include "report/report_data.h"

namespace {

using testing_diary::TestDiary;
namespace fs = std::filesystem;

// Bleeding strengths for a five-day period, used for every period that WriteReportTest lays down.
constexpr std::initializer_list<std::int32_t> FIVE_DAYS = {2, 3, 2, 1, 1};

// Formats as zero-padded YYYY-MM-DD (for example 2023-05-02), so dates can be compared as strings.
std::string Date(const SYSTEMTIME& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
  return text;
}

// Reads the file in binary, so the PDF bytes are compared unchanged.
std::string ReadFile(const fs::path& path) {
  std::ostringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// Three counted cycles from -84, the period from -28 running, an 8-day
// bleeding at -48 that is left out; marks and notes around them.
class GatherTest : public ::testing::Test {
 protected:
  // Cycle lengths trace as -56 - (-84) = 28 and -28 - (-56) = 28; the -48 bleeding falls inside
  // the second of these cycles.
  GatherTest() {
    d.Period(-84, {1, 2, 2, 1});
    d.Period(-56, {1, 3, 1, 1, 1});
    d.Period(-48, {1, 1, 1, 1, 1, 1, 1, 1});
    d.Period(-28, {2, 2, 2});
    d.store.TemperatureTable.Set(d.Key(-84), 9770);
    d.store.TemperatureTable.Set(d.Key(-80), 9790);
    d.store.TemperatureTable.Set(d.Key(-27), 9810);
    d.store.NotesTable.Set(d.Key(-57), NOTE_PMS);
    d.store.NotesTable.Set(d.Key(-56), NOTE_CRAMPS | NOTE_PMS);
    d.store.NotesTable.Set(d.Key(-47), NOTE_CRAMPS);  // in the left-out bleeding and in its cycle
    d.store.SetNoteText(u"second", d.Day(-20));
    d.store.SetNoteText(u"first", d.Day(-56));  // pages in the order of editing, not of days
    d.store.NotesTable.Set(d.Key(3), NOTE_PMS);  // notes may lie ahead
  }
  // Turns the offsets into dates around d.today and passes d.today as the report's today.
  report::ReportData Gather(std::int32_t from, std::int32_t to) {
    return report::GatherReport(d.store, u"Ann", d.Day(from), d.Day(to), d.today);
  }
  TestDiary d;
};

// The range -100..5 covers all four period starts, giving one row each in date order.
TEST_F(GatherTest, RowsFollowThePredictionsPeriods) {
  const report::ReportData r = Gather(-100, 5);
  ASSERT_EQ(r.cycles.size(), 4u);
  const report::CycleRow& first = r.cycles[0];
  EXPECT_EQ(first.start, d.Key(-84));
  EXPECT_EQ(first.fate, PeriodFate::Counted);
  // 28 = -56 - (-84).
  EXPECT_EQ(first.cycleLength, 28);
  EXPECT_EQ(first.periodLength, 4);
  // The largest of {1, 2, 2, 1}.
  EXPECT_EQ(first.strongest, 2);
  EXPECT_EQ(first.pmsDays, 1);  // -57 lies in the first cycle
  EXPECT_EQ(first.crampsDays, 0);
  const report::CycleRow& second = r.cycles[1];
  EXPECT_EQ(second.cycleLength, 28);  // the left-out bleeding's days added
  EXPECT_EQ(second.strongest, 3);
  // Cramps on -56 and -47 both fall within -56..-29; -47 is counted again in the left-out row
  // below.
  EXPECT_EQ(second.crampsDays, 2);
  EXPECT_EQ(second.pmsDays, 1);
  const report::CycleRow& leftOut = r.cycles[2];
  EXPECT_EQ(leftOut.fate, PeriodFate::Discarded);
  EXPECT_EQ(leftOut.periodLength, 8);
  EXPECT_EQ(leftOut.crampsDays, 1);
  const report::CycleRow& running = r.cycles[3];
  EXPECT_TRUE(running.running);
  EXPECT_EQ(running.fate, PeriodFate::InvalidCycle);
  EXPECT_EQ(running.pmsDays, 1);  // to the end of the range, ahead of today

  // The summary counts the rows by fate.
  EXPECT_EQ(r.summary.counted, 2);
  EXPECT_EQ(r.summary.discarded, 1);
  EXPECT_EQ(r.summary.invalid, 1);
  EXPECT_EQ(r.leftOut, u"1 discarded period(s). 1 invalid cycle(s). ");
  // The status puts a verdict in front of the same left-out text.
  EXPECT_EQ(r.status, u"Too few valid cycles for stable prediction. 1 discarded period(s). 1 invalid cycle(s). ");
  EXPECT_EQ(r.lastPeriodStart, d.Key(-28));
}

TEST_F(GatherTest, OneChartPerKeptCycleWithItsDays) {
  const report::ReportData r = Gather(-100, 5);
  // Three charts, for the cycles starting at -84, -56 and -28; the discarded bleeding gets no
  // chart of its own.
  ASSERT_EQ(r.charts.size(), 3u);
  EXPECT_EQ(r.charts[0].temperature.size(), 28u);
  EXPECT_EQ(r.charts[0].temperature[0], 9770);
  EXPECT_EQ(r.charts[0].temperature[1], NO_TEMPERATURE);
  // Index 4 is day -80, four days after the start at -84.
  EXPECT_EQ(r.charts[0].temperature[4], 9790);
  // The second entry of {1, 2, 2, 1}.
  EXPECT_EQ(r.charts[0].bleeding[1], 2);
  EXPECT_EQ(r.charts[0].bleeding[4], 0);
  // Day -56 + 8 = -48 is the first day of the left-out bleeding, with strength 1.
  EXPECT_EQ(r.charts[1].bleeding[8], 1);  // the left-out bleeding is in its cycle's chart
  // The running cycle is charted up to today, not to the end of the range.
  EXPECT_TRUE(r.charts[2].running);
  // From -28 through today (offset 0) is 29 days.
  EXPECT_EQ(r.charts[2].temperature.size(), 29u);
  EXPECT_EQ(r.charts[2].temperature[1], 9810);
}

TEST_F(GatherTest, NotesInDateOrderWithTheirMarks) {
  // In -60..0 the notes lie on -57, -56, -47 and -20; the note on day 3 is outside the range.
  const report::ReportData r = Gather(-60, 0);
  ASSERT_EQ(r.notes.size(), 4u);
  EXPECT_EQ(r.notes[0].day, d.Key(-57));
  EXPECT_EQ(r.notes[1].day, d.Key(-56));
  EXPECT_EQ(r.notes[1].marks, NOTE_CRAMPS | NOTE_PMS);
  EXPECT_EQ(r.notes[1].text, u"first");
  EXPECT_EQ(r.notes[2].day, d.Key(-47));
  EXPECT_EQ(r.notes[3].text, u"second");
  // The note on -20 has text only, so its marks are 0.
  EXPECT_EQ(r.notes[3].marks, 0u);
}

TEST_F(GatherTest, TheRangeDecidesWhatIsShown) {
  // The -84 cycle ends at -57, before the range, and the running cycle starts at -28, after it.
  const report::ReportData r = Gather(-56, -29);
  ASSERT_EQ(r.cycles.size(), 2u);  // the one from -56 and the left-out one
  EXPECT_EQ(r.summary.counted, 1);
  EXPECT_EQ(r.summary.discarded, 1);
  EXPECT_EQ(r.summary.invalid, 0);
  ASSERT_EQ(r.charts.size(), 1u);
  EXPECT_EQ(r.charts[0].temperature.size(), 28u);  // a cycle is charted whole
  EXPECT_TRUE(r.hasData);

  // Only a note ahead of today: data all the same.
  EXPECT_TRUE(Gather(1, 10).hasData);
  // Ends before the first period and the first note, so nothing is gathered.
  const report::ReportData empty = Gather(-200, -101);
  EXPECT_FALSE(empty.hasData);
  EXPECT_TRUE(empty.cycles.empty());
  EXPECT_TRUE(empty.notes.empty());
}

// The store the diary shows keeps its warning sink, and a prediction made for
// another day is made again for the report's.
TEST_F(GatherTest, ComputesThePredictionForItsOwnToday) {
  // The prediction is computed for the original today; then today moves to -10 while
  // PredictionValid stays set.
  d.Compute();
  testing_diary::KeptWarnings mine;
  d.store.SetPredictionWarningSink(&mine);
  d.today = d.Day(-10);
  d.store.PredictionValid = 1;
  // The result must come from a new computation for the report's today.
  const report::ReportData r = report::GatherReport(d.store, u"Ann", d.Day(-100), d.Day(0), d.today);
  EXPECT_EQ(d.store.WarningSink, &mine);
  EXPECT_TRUE(mine.texts.empty());
  EXPECT_EQ(r.today, ToDateKey(d.today));
  // 18 days before -10 is -28, the start of the last period.
  EXPECT_EQ(r.lastPeriodStart, ToDateKey(AddDays(d.today, -18)));
}

TEST(DefaultFromTest, TwelveMonthsUpToTheLastDay) {
  const struct {
    SYSTEMTIME to;
    // Expected first day of the range, as YYYY-MM-DD.
    const char* from;
  } cases[] = {
      {{2024, 5, 0, 1, 0, 0, 0, 0}, "2023-05-02"},
      {{2024, 1, 0, 1, 0, 0, 0, 0}, "2023-01-02"},
      {{2024, 2, 0, 29, 0, 0, 0, 0}, "2023-03-01"},
      {{2023, 12, 0, 31, 0, 0, 0, 0}, "2023-01-01"},
  };
  // Each case gives a start one day after the same date a year earlier. 2024-02-29 has no match in
  // 2023, so it yields 2023-03-01, the day after 2023-02-28.
  for (const auto& c : cases) EXPECT_EQ(Date(report::DefaultFrom(c.to)), c.from) << Date(c.to);
}

TEST(PaperTest, LetterWhereTheLocaleSaysSo) {
  const struct {
    // The LC_ALL, LC_PAPER and LANG values of one case.
    const char* all;
    const char* paper;
    const char* lang;
    report::Paper expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, report::Paper::A4},
      {nullptr, nullptr, "C.UTF-8", report::Paper::A4},
      {nullptr, "en_US.UTF-8", "de_DE.UTF-8", report::Paper::Letter},
      {nullptr, "de_DE.UTF-8", "en_US.UTF-8", report::Paper::A4},
      {nullptr, nullptr, "es_MX.UTF-8", report::Paper::Letter},
      {"en_GB.UTF-8", "en_US.UTF-8", nullptr, report::Paper::A4},
      {"fr_CA.UTF-8", nullptr, nullptr, report::Paper::Letter},
  };
  for (const auto& c : cases) {
    platform::TestEnvVar all("LC_ALL", c.all), paper("LC_PAPER", c.paper), lang("LANG", c.lang);
    // The cases show LC_ALL winning over LC_PAPER, and LC_PAPER winning over LANG. No value, or
    // the C locale, gives A4.
    EXPECT_EQ(report::PaperFromLocale(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.paper ? c.paper : "-") << " " << (c.lang ? c.lang : "-");
  }
}

class WriteReportTest : public ::testing::Test {
 protected:
  WriteReportTest() {
    // The process id in the name keeps concurrent test processes out of each other's folders.
    folder_ = fs::temp_directory_path() / ("lunetta-report-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    d.Periods(5, 28, -10, FIVE_DAYS);
    // n & 31 keeps the last five bits even for negative n: n = -1 gives 31 (value 9791) and n = 0
    // gives 0 (value 9760).
    for (std::int32_t n = -120; n <= 0; ++n) d.store.TemperatureTable.Set(d.Key(n), 9750 + 10 + (n & 31));
    options.user = u"Ann";
    options.from = d.Day(-365);
    options.to = options.today = d.today;
  }
  // Removes the folder together with anything a failing test left in it.
  ~WriteReportTest() override { fs::remove_all(folder_); }
  // Directory order is unspecified; the tests only compare with an empty or one-element list.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path folder_;
  TestDiary d;
  report::ReportOptions options;
};

TEST_F(WriteReportTest, WritesAWholePdf) {
  const fs::path target = folder_ / "report.pdf";
  // An existing file that the report must replace.
  std::ofstream(target) << "an older report";
  ASSERT_TRUE(report::WriteReport(d.store, options, target.string()));
  const std::string pdf = ReadFile(target);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // %%EOF must lie within the last 8 bytes.
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  EXPECT_EQ(Files(), std::vector<std::string>{"report.pdf"});  // no temporary file left
}

// A disk that fills up while the report is written: the old file stays as it
// was and nothing else is left behind.
TEST_F(WriteReportTest, AFullDiskLeavesTheOldFile) {
  const fs::path target = folder_ / "report.pdf";
  std::ofstream(target) << "an older report";
  {
    // The limit lives only in this block, so ReadFile and Files below run without it.
    platform::FileSizeLimit limit(4096);
    // Cleared first, so the check below shows that WriteReport set an error itself.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(report::WriteReport(d.store, options, target.string()));
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
  }
  EXPECT_EQ(ReadFile(target), "an older report");
  EXPECT_EQ(Files(), std::vector<std::string>{"report.pdf"});
}

TEST_F(WriteReportTest, AMissingFolderIsAFailure) {
  SetLastError(ERROR_SUCCESS);
  // The parent folder "gone" does not exist.
  EXPECT_FALSE(report::WriteReport(d.store, options, (folder_ / "gone" / "report.pdf").string()));
  EXPECT_NE(GetLastError(), ERROR_SUCCESS);
  // Not even the missing folder is created.
  EXPECT_TRUE(Files().empty());
}

}  // namespace

namespace {

TEST(DocumentsFolderTest, TheDocumentsFolderElseHome) {
  const fs::path home = fs::temp_directory_path() / ("lunetta-home-" + std::to_string(getpid()));
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Dokumente");
  fs::create_directories(home / "elsewhere");
  // XDG_CONFIG_HOME is given null, and the cases below expect user-dirs.dirs to be read from
  // HOME/.config.
  platform::TestEnvVar homeVar("HOME", home.c_str()), config("XDG_CONFIG_HOME", nullptr);
  const std::string h = home.string();
  // The trailing slash does not appear in the expected result.
  const std::string elsewhere = h + "/elsewhere/";
  const struct {
    const char* environment;  // XDG_DOCUMENTS_DIR
    const char* userDirs;     // the line in user-dirs.dirs, null for no file
    std::string expected;
  } cases[] = {
      {nullptr, nullptr, h},
      {nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", h + "/Dokumente"},
      {nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"", h},  // not there: home
      {elsewhere.c_str(), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", h + "/elsewhere"},
      {"relative", nullptr, h},
  };
  for (const auto& c : cases) {
    // Removed on every pass, so a case without a line sees no file from the previous one.
    fs::remove(home / ".config" / "user-dirs.dirs");
    if (c.userDirs) std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by a test\n" << c.userDirs << "\n";
    platform::TestEnvVar documents("XDG_DOCUMENTS_DIR", c.environment);
    EXPECT_EQ(report::DocumentsFolder(), c.expected) << (c.userDirs ? c.userDirs : "no user-dirs.dirs");
  }
  fs::remove_all(home);
  // The name is "Lunetta report", the user's name and the date as YYYY-MM-DD.
  EXPECT_EQ(report::ReportFileName(u"Ann Lee", SYSTEMTIME{2024, 3, 0, 5, 0, 0, 0, 0}),
            "Lunetta report Ann Lee 2024-03-05.pdf");
}

}  // namespace
