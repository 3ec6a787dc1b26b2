// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool's backup, backups and restore as a script runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/test_device_root.h"
#include "tests/test_tool_runner.h"

namespace {

using tooltest::ReadText;
using tooltest::RunTool;
using tooltest::ToolResult;
using tooltest::WriteText;

// Each test gets a fresh device root whose clock reads 2006-05-23 12:03. UserFile builds a path
// inside Ann's folder there. Import and Bleeding put the empty password line ahead of any rows.
class ToolBackupTest : public ::testing::Test {
 protected:
  std::string UserFile(const std::string& file) const { return root_.Root() + "/Program Files/Lunetta/Ann/" + file; }
  // Ann's diary has no password; a script says so with an empty password file.
  void Import(const std::string& lines) {
    ASSERT_EQ(RunTool({"import", "--user", "Ann", "--password-file", "-", "--table", "bleeding"}, "\n" + lines).status,
              0);
  }
  std::string Bleeding() { return RunTool({"show", "--user", "Ann", "--password-file", "-", "--table", "bleeding"}, "\n").out; }

  platform::TestDeviceRoot root_{"2006-05-23T12:03"};
};

TEST_F(ToolBackupTest, BackupListAndRestore) {
  EXPECT_EQ(RunTool({"backups", "--user", "Ann"}).out, "");  // no backups yet
  Import("2006-05-01\t2\n");
  // Without a name the backup is named after the device's clock.
  ToolResult r = RunTool({"backup", "--user", "Ann"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The clock 2006-05-23T12:03 gives the name 23-May-2006 12-03, with no colon in it.
  EXPECT_EQ(r.out, "23-May-2006 12-03\n");
  ASSERT_EQ(RunTool({"backup", "--user", "Ann", "--name", "before"}).status, 0);
  // The listing has one name per line: the clock-named backup, then "before".
  EXPECT_EQ(RunTool({"backups", "--user", "Ann"}).out, "23-May-2006 12-03\nbefore\n");

  Import("2006-05-02\t3\n");
  // The --name=VALUE form works as well as a separate value. The restore brings back the day-1 row
  // and drops the day-2 import.
  r = RunTool({"restore", "--user", "Ann", "--name=before"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Bleeding(), "2006-05-01\t2\n");

  // An unknown backup name is a failure (exit 1), not a usage error, and the diary keeps what it
  // had.
  r = RunTool({"restore", "--user", "Ann", "--name", "never made"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Bleeding(), "2006-05-01\t2\n");
}

TEST_F(ToolBackupTest, UnsafeNamesAndMissingOptionsAreRefused) {
  Import("2006-05-01\t2\n");
  const std::string before = ReadText(UserFile("Bleeding.dat"));
  // Both backup and restore refuse each name with exit 2: parent references, separators of either
  // kind, an empty name, a leading dot, a 100-character name and a tab.
  for (const std::string& bad : std::vector<std::string>{"..", "../../Program Files/Lunetta/Ann", "a\\b", "a/b", "", ".hidden",
                                 std::string(100, 'x'), std::string("tab\there")}) {
    SCOPED_TRACE(bad);
    for (const char* command : {"backup", "restore"}) {
      const ToolResult r = RunTool({command, "--user", "Ann", "--name", bad});
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find("This backup name cannot be used."), std::string::npos) << r.err;
    }
  }
  // A restore without --name, --name given to backups and an unusable user name are usage errors
  // too. Afterwards no backup exists and Bleeding.dat is unchanged byte for byte.
  EXPECT_EQ(RunTool({"restore", "--user", "Ann"}).status, 2);
  EXPECT_EQ(RunTool({"backups", "--user", "Ann", "--name", "x"}).status, 2);
  EXPECT_EQ(RunTool({"backup", "--user", "..", "--name", "x"}).status, 2);
  EXPECT_EQ(RunTool({"backups", "--user", "Ann"}).out, "");
  EXPECT_EQ(ReadText(UserFile("Bleeding.dat")), before);
}

TEST_F(ToolBackupTest, RestoreIsRefusedWhileTheDiaryRuns) {
  Import("2006-05-01\t2\n");
  ASSERT_EQ(RunTool({"backup", "--user", "Ann", "--name", "b"}).status, 0);
  Import("2006-05-02\t3\n");
  const std::string diary = Bleeding();
  // This test process stands for the running diary's window.
  std::filesystem::create_directories(root_.Root() + "/.windows");
  // The file name starts with this process's id, and that process is alive while the tool runs.
  WriteText(root_.Root() + "/.windows/" + std::to_string(getpid()) + "-10", "wfcWnd_1_0\nLunetta");
  const ToolResult r = RunTool({"restore", "--user", "Ann", "--name", "b"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Lunetta is running"), std::string::npos) << r.err;
  EXPECT_EQ(Bleeding(), diary);
}

}  // namespace
