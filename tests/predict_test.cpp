// lunetta-tool predict as other programs run it: a real process on the
// diary fixture (password Luna2006) in a temporary device root.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/test_device_root.h"

namespace {

struct Output {
  int status;
  std::string out;
  std::string err;
  std::vector<std::string> lines;
};

class PredictTest : public ::testing::Test {
 protected:
  PredictTest() {
    std::ofstream(root_.Root() + "/pw") << "Luna2006\n";
    const std::string folder = root_.Root() + "/Program Files/Lunetta/Fix";
    std::filesystem::create_directories(folder);
    for (const auto& f : std::filesystem::directory_iterator(std::string(LUNETTA_SOURCE_DIR) +
                                                             "/tests/fixtures/datafiles/enciphered")) {
      std::filesystem::copy_file(f.path(), folder + "/" + f.path().filename().string());
    }
  }

  static std::string Read(const std::string& path) {
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
  }

  // Runs lunetta-tool with args, each passed as one word, with no terminal.
  Output Run(const std::vector<std::string>& args) const {
    const std::string out = root_.Root() + "/stdout", err = root_.Root() + "/stderr";
    std::string command = "setsid '" + std::string(LUNETTA_BINARY_DIR) + "/lunetta-tool'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " </dev/null >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    Output r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(out), Read(err), {}};
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    return r;
  }
  Output Predict(std::vector<std::string> more) const {
    std::vector<std::string> args = {"predict", "--user", "Fix", "--password-file", root_.Root() + "/pw"};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }

  static bool Has(const Output& r, const std::string& line) {
    for (const std::string& l : r.lines) {
      if (l == line) return true;
    }
    return false;
  }

  platform::TestDeviceRoot root_{"2006-03-10T12:00"};
};

// The fixture holds two periods: 5 to 8 February (2, 3, 2, 1) and 5 to 7
// March 2006, so one valid cycle of 28 days.
TEST_F(PredictTest, ReportsStatusDaysAndTexts) {
  const Output r = Predict({"--today", "2006-03-10"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0], "status\tToo few valid cycles for stable prediction. ");
  EXPECT_EQ(r.lines[1], "last_period_start\t2006-03-05");
  EXPECT_EQ(r.lines[2], "today_has_bleeding\t0");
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
    EXPECT_TRUE(Has(r, line)) << line;
  }
  EXPECT_FALSE(Has(r, "text\t2006-02-06\t"));

  // Day lines in date order, then text lines in date order.
  std::string previous;
  bool texts = false;
  for (size_t i = 4; i < r.lines.size(); ++i) {
    const std::string& line = r.lines[i];
    const bool text = line.rfind("text\t", 0) == 0;
    EXPECT_FALSE(texts && !text) << "a day line after the texts: " << line;
    if (text != texts) previous.clear();
    texts = text;
    const std::string date = line.substr(text ? 5 : 0, 10);
    EXPECT_LT(previous, date) << line;
    previous = date;
    if (!text) {
      EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7) << line;
    }
  }
}

TEST_F(PredictTest, JsonHoldsTheSameReport) {
  const Output lines = Predict({"--today", "2006-03-10"});
  const Output json = Predict({"--today=2006-03-10", "--json"});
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
  size_t entries = 0;
  for (size_t at = json.out.find("{\"date\""); at != std::string::npos; at = json.out.find("{\"date\"", at + 1)) {
    ++entries;
  }
  EXPECT_EQ(entries, lines.lines.size() - 4);  // one per day line and per text line
  EXPECT_EQ(json.out.front(), '{');
  EXPECT_EQ(json.out.substr(json.out.size() - 2), "}\n");
}

TEST_F(PredictTest, TodayDefaultsToTheDeviceClock) {
  const Output byClock = Predict({});
  EXPECT_EQ(byClock.out, Predict({"--today", "2006-03-10"}).out);
  const Output later = Predict({"--today", "2006-04-20"});
  EXPECT_EQ(later.lines[0],
            "status\tToo few valid cycles for stable prediction. Too far from the last valid period start. "
            "Prediction not meaningfull! ");
  EXPECT_TRUE(Has(later, "2006-04-20\t-\t-\t-\t-\t0xC00000\t\t0"));
  EXPECT_TRUE(Has(later, "text\t2006-04-20\tYou may be pregnant. Go see a doctor. "));
}

TEST_F(PredictTest, EmptyDiaryAndBadInput) {
  const Output empty = Run({"predict", "--user", "Nobody", "--today", "2006-03-10"});
  ASSERT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "status\tNo statistical data. \nlast_period_start\tnone\ntoday_has_bleeding\t0\ncounts\t0\t0\t0\n");

  const Output wrong = Run({"predict", "--user", "Fix", "--today", "2006-03-10"});  // no password
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("User/Password invalid"), std::string::npos) << wrong.err;
  EXPECT_TRUE(wrong.out.empty());

  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--today", "2006-02-30"},
           {"--today", "10.03.2006"},
           {"--today"},
           {"--tomorrow"},
           {"--table", "bleeding"},
       }) {
    const Output r = Predict(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_TRUE(r.out.empty()) << args[0];
  }
  EXPECT_EQ(Run({"predict", "--today", "2006-03-10"}).status, 2);  // no user
}

}  // namespace
