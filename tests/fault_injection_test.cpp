// SPDX-License-Identifier: GPL-3.0-or-later
// Writers killed at random moments: after each kill the user's files are all
// of the old state or all of the new one, and open. Bounded: a few dozen
// rounds here, more with LUNETTA_FAULT_ROUNDS=N.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/test_device_root.h"
#include "tests/test_tool_runner.h"

namespace {

using tooltest::RunTool;
using tooltest::WriteText;

int Rounds() {
  const char* n = std::getenv("LUNETTA_FAULT_ROUNDS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 24;
}

// The tool started with input, killed after `micros`; its status is not
// looked at (it may have finished).
void KillAfter(const std::vector<std::string>& args, const std::string& inputFile, int micros) {
  const std::string tool = std::string(LUNETTA_BINARY_DIR) + "/lunetta-tool";
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inputFile.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  usleep(static_cast<useconds_t>(micros));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

class FaultInjectionTest : public ::testing::Test {
 protected:
  FaultInjectionTest() { WriteText(root_.Root() + "/pw", "Luna2006\n"); }

  // Every table as the tool shows it (an open: it finishes or undoes what a
  // killed save left).
  std::string Diary(const std::string& user = "Ann") {
    std::string all;
    for (const char* table : {"temperature", "bleeding", "notes", "note-text"}) {
      const tooltest::ToolResult r = RunTool({"show", "--user", user, "--password-file", Pw(), "--table", table});
      EXPECT_EQ(r.status, 0) << r.err;
      all += std::string(table) + ":\n" + r.out;
    }
    return all;
  }
  std::string Pw() const { return root_.Root() + "/pw"; }
  void Import(const std::string& csvFile) {
    ASSERT_EQ(RunTool({"import-csv", "--user", "Ann", "--password-file", Pw()}, tooltest::ReadText(csvFile)).status, 0);
  }
  // A CSV that changes every table on many days, different for each seed.
  std::string Csv(int seed) {
    std::string csv = "date,temperature.value,bleeding.value,note.value,pain.cramps\n";
    for (int d = 1; d <= 28; ++d) {
      char row[128];
      std::snprintf(row, sizeof row, "2006-02-%02d,36.%d,%d,note %d of %d,%s\n", d, (d + seed) % 10, (d + seed) % 3 + 1,
                    d, seed, (d + seed) % 2 ? "true" : "false");
      csv += row;
    }
    return csv;
  }

  platform::TestDeviceRoot root_{"2006-03-10T12:00"};
};

TEST_F(FaultInjectionTest, AKilledImportLeavesAllOldOrAllNew) {
  const std::string a = root_.Root() + "/a.csv", b = root_.Root() + "/b.csv";
  WriteText(a, Csv(1));
  WriteText(b, Csv(2));
  Import(b);
  const std::string stateB = Diary();
  Import(a);
  const std::string stateA = Diary();
  ASSERT_NE(stateA, stateB);
  // The kills spread over the whole run of an import, as long as one takes.
  const auto start = std::chrono::steady_clock::now();
  Import(b);
  Import(a);
  const int span = static_cast<int>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  std::mt19937 random(20061);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < Rounds(); ++round) {
    const bool toB = round % 2 == 0;
    KillAfter({"import-csv", "--user", "Ann", "--password-file", Pw()}, toB ? b : a,
              static_cast<int>(random() % static_cast<unsigned>(span)));
    const std::string now = Diary();
    const std::string& from = toB ? stateA : stateB;
    const std::string& to = toB ? stateB : stateA;
    ASSERT_TRUE(now == from || now == to) << "round " << round << ": a mix of two saves\n" << now;
    if (now == from) {
      ++sawOld;
      Import(toB ? b : a);  // on to the next round's start
    } else {
      ++sawNew;
    }
  }
  // Nothing is left over beside the files after the opens.
  for (const auto& e : std::filesystem::directory_iterator(root_.Root() + "/Program Files/Lunetta/Ann")) {
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
  std::printf("killed imports: %d left the old files, %d the new ones\n", sawOld, sawNew);
}

TEST_F(FaultInjectionTest, AKilledRestoreOrBackupLeavesAWholeDiary) {
  const std::string a = root_.Root() + "/a.csv", b = root_.Root() + "/b.csv";
  WriteText(a, Csv(3));
  WriteText(b, Csv(4));
  Import(b);
  ASSERT_EQ(RunTool({"backup", "--user", "Ann", "--name", "b"}).status, 0);
  const std::string stateB = Diary();
  Import(a);
  const std::string stateA = Diary();
  std::mt19937 random(20062);
  const std::string none = root_.Root() + "/empty";
  WriteText(none, "");
  for (int round = 0; round < Rounds(); ++round) {
    KillAfter({"restore", "--user", "Ann", "--name", "b"}, none, static_cast<int>(random() % 8000));
    const std::string now = Diary();
    ASSERT_TRUE(now == stateA || now == stateB) << "round " << round << ": restore left a mix\n" << now;
    if (now == stateB) Import(a);
    // A killed backup over "b": the user's files stay, "b" restores whole.
    KillAfter({"backup", "--user", "Ann", "--name", "b"}, none, static_cast<int>(random() % 8000));
    ASSERT_EQ(Diary(), stateA) << "round " << round << ": a backup changed the diary";
  }
  ASSERT_EQ(RunTool({"restore", "--user", "Ann", "--name", "b"}).status, 0);
  const std::string restored = Diary();
  EXPECT_TRUE(restored == stateA || restored == stateB);
}

}  // namespace
