// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool predict as other programs run it: a real process on the
// diary fixture (password Luna2006) in a temporary device root.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/test_device_root.h"
#include "tests/test_tool_runner.h"

namespace {

using tooltest::RunTool;
using tooltest::ToolResult;

// Each test gets a temporary device root with its own clock, a password file and the diary fixture
// installed for user Fix.
class PredictTest : public ::testing::Test {
 protected:
  // The password file must exist before any Predict call, since every call passes it; the
  // fixture's files are copied into Fix's folder under the root.
  PredictTest() {
    tooltest::WriteText(root_.Root() + "/pw", "Luna2006\n");
    tooltest::InstallDiaryFixture(root_.Root(), "Fix");
  }

  // Appends more to the user and password options, so a test writes only the options it is about.
  ToolResult Predict(std::vector<std::string> more) const {
    std::vector<std::string> args = {"predict", "--user", "Fix", "--password-file", root_.Root() + "/pw"};
    args.insert(args.end(), more.begin(), more.end());
    return RunTool(args);
  }

  // This clock is what predict uses when --today is missing, which TodayDefaultsToTheDeviceClock
  // relies on.
  platform::TestDeviceRoot root_{"2006-03-10T12:00"};
};

// The fixture holds two periods: 5 to 8 February (2, 3, 2, 1) and 5 to 7
// March 2006, so one valid cycle of 28 days.
TEST_F(PredictTest, ReportsStatusDaysAndTexts) {
  // The first four lines are a header: status, last period start, whether today bleeds, and three
  // counts; day lines and text lines follow.
  const ToolResult r = Predict({"--today", "2006-03-10"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0], "status\tToo few valid cycles for stable prediction. ");
  EXPECT_EQ(r.lines[1], "last_period_start\t2006-03-05");
  EXPECT_EQ(r.lines[2], "today_has_bleeding\t0");
  // The three counts appear in the JSON test below under the names valid, discarded and invalid.
  EXPECT_EQ(r.lines[3], "counts\t1\t0\t1");
  for (const char* line : {
           "2006-02-05\t2\t1\t-\t-\t0x3\t4,28\t0",          // cycle start with its lengths
           "2006-02-06\t3\t1\t-\t-\t0x0\t\t0",              // inside the period: no flags
           "2006-02-08\t1\t1\t-\t-\t0x4\t\t0",              // period end
           "2006-02-18\t-\t-\t-\t0.5\t0x80000\t\t0",         // past fertile window
           "2006-02-19\t-\t-\t1\t1\t0x200\t\t0",             // past ovulation
           "2006-03-05\t2\t1\t-\t-\t0x10\t\t0",             // the running period
           "2006-03-07\t1\t1\t-\t-\t0x20\t\t0",
           "2006-03-19\t-\t-\t1\t1\t0x1000\t\t0",            // predicted ovulation
           "2006-04-02\t2\t1\t-\t-\t0x80\t\t0",             // predicted period
           "2006-04-05\t1\t1\t-\t-\t0x100\t\t0",
           "text\t2006-02-05\tCycle start. Period len 4. Cycle len 28. ",
           "text\t2006-02-08\tPeriod end. ",
           "text\t2006-03-18\t1st day pregnancy possible. ",
           "text\t2006-04-02\t1st day bleeding possible. ",
       }) {
    // HasLine compares whole lines, so each expected line must match exactly, including the
    // trailing space of a text.
    EXPECT_TRUE(r.HasLine(line)) << line;
  }
  EXPECT_FALSE(r.HasLine("text\t2006-02-06\t"));

  // Day lines in date order, then text lines in date order.
  std::string previous;
  // texts becomes true at the first text line, after which a day line fails the test.
  bool texts = false;
  for (size_t i = 4; i < r.lines.size(); ++i) {
    const std::string& line = r.lines[i];
    const bool text = line.rfind("text\t", 0) == 0;
    EXPECT_FALSE(texts && !text) << "a day line after the texts: " << line;
    // previous is cleared when the kind of line changes, so dates are compared only within the day
    // lines or within the text lines.
    if (text != texts) previous.clear();
    texts = text;
    // Text lines carry the date after the five characters of "text\t"; day lines begin with it.
    // ISO dates compare as strings in date order, so EXPECT_LT requires strictly rising dates and
    // rejects two lines of one kind for a date.
    const std::string date = line.substr(text ? 5 : 0, 10);
    EXPECT_LT(previous, date) << line;
    previous = date;
    if (!text) {
      // Seven tabs make eight fields on each day line: date, intensity, bleeding, ovulation,
      // pregnancy, flags, values and discarded, as the JSON names them, with - or nothing for an
      // empty one.
      EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7) << line;
    }
  }
}

// The second run uses the --today=VALUE spelling, so that form must give the same report as the
// two-word one.
TEST_F(PredictTest, JsonHoldsTheSameReport) {
  const ToolResult lines = Predict({"--today", "2006-03-10"});
  const ToolResult json = Predict({"--today=2006-03-10", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  for (const char* part : {
           "\"status\": \"Too few valid cycles for stable prediction. \"",
           "\"last_period_start\": \"2006-03-05\"",
           "\"today_has_bleeding\": 0",
           "\"counts\": {\"valid\": 1, \"discarded\": 0, \"invalid\": 1}",
           "{\"date\": \"2006-02-05\", \"intensity\": 2, \"bleeding\": 1, \"ovulation\": null, \"pregnancy\": null, "
           "\"flags\": \"0x3\", \"values\": [4,28], \"discarded\": 0}",
           "{\"date\": \"2006-02-05\", \"text\": \"Cycle start. Period len 4. Cycle len 28. \"}",
       }) {
    EXPECT_NE(json.out.find(part), std::string::npos) << part;
  }
  // Counts objects that begin with a date key; each day entry and each text entry is one.
  size_t entries = 0;
  for (size_t at = json.out.find("{\"date\""); at != std::string::npos; at = json.out.find("{\"date\"", at + 1)) {
    ++entries;
  }
  // The line output has four header lines, so the rest are the day and text lines each JSON entry
  // stands for.
  EXPECT_EQ(entries, lines.lines.size() - 4);  // one per day line and per text line
  EXPECT_EQ(json.out.front(), '{');
  // The whole output is one object followed by a newline.
  EXPECT_EQ(json.out.substr(json.out.size() - 2), "}\n");
}

TEST_F(PredictTest, TodayDefaultsToTheDeviceClock) {
  const ToolResult byClock = Predict({});
  ASSERT_EQ(byClock.status, 0) << byClock.err;
  // Without --today the output equals the one for the device clock's day set in the fixture.
  EXPECT_EQ(byClock.out, Predict({"--today", "2006-03-10"}).out);
  const ToolResult later = Predict({"--today", "2006-04-20"});
  ASSERT_FALSE(later.lines.empty()) << later.err;
  // Far past the last period start, the status adds two sentences to the one seen earlier.
  EXPECT_EQ(later.lines[0],
            "status\tToo few valid cycles for stable prediction. Too far from the last valid period start. "
            "Prediction not meaningful! ");
  EXPECT_TRUE(later.HasLine("2006-04-20\t-\t-\t-\t-\t0xC00000\t\t0"));
  EXPECT_TRUE(later.HasLine("text\t2006-04-20\tYou may be pregnant. Go see a doctor. "));
}

TEST_F(PredictTest, EmptyDiaryAndBadInput) {
  // A user folder with no data files is an empty diary; the empty password file is accepted for
  // it, and the output is the four header lines alone.
  std::filesystem::create_directories(root_.Root() + "/Program Files/Lunetta/Nobody");  // a diary, empty
  tooltest::WriteText(root_.Root() + "/none", "");
  const ToolResult empty =
      RunTool({"predict", "--user", "Nobody", "--password-file", root_.Root() + "/none", "--today", "2006-03-10"});
  ASSERT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "status\tNo statistical data. \nlast_period_start\tnone\ntoday_has_bleeding\t0\ncounts\t0\t0\t0\n");

  // The same empty password on the fixture's diary fails with status 1 and nothing on standard
  // output.
  const ToolResult wrong =
      RunTool({"predict", "--user", "Fix", "--password-file", root_.Root() + "/none", "--today", "2006-03-10"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("User/Password invalid"), std::string::npos) << wrong.err;
  EXPECT_TRUE(wrong.out.empty());

  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--today", "2006-02-30"}, "'2006-02-30' is not a date (YYYY-MM-DD)"},
      {{"--today", "10.03.2006"}, "'10.03.2006' is not a date (YYYY-MM-DD)"},
      {{"--today"}, "option --today needs a value"},
      {{"--tomorrow"}, "unexpected argument '--tomorrow'"},
      {{"--table", "bleeding"}, "predict takes no --table"},
  };
  // Usage errors exit with status 2 and write exactly one prefixed line on standard error and
  // nothing on standard output.
  for (const Case& c : cases) {
    const ToolResult r = Predict(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, std::string("lunetta-tool: ") + c.message + "\n");
    EXPECT_TRUE(r.out.empty()) << c.message;
  }
  // --user is required even before any password file is looked at.
  const ToolResult noUser = RunTool({"predict", "--today", "2006-03-10"});
  EXPECT_EQ(noUser.status, 2);
  EXPECT_EQ(noUser.err, "lunetta-tool: --user NAME is required\n");
}

}  // namespace
