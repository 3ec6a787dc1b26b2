/*
 * Tests the message functions by giving the scripted host one step for each box. The step reads
 * the active box's caption and text, then presses a key that answers it. DryWaits then checks that
 * no box waited without a step to answer it.
 */
#include "framework/messages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/last_error.h"
#include "core/test_env_var.h"
#include "core/unicode.h"
#include "platform/input.h"
#include "platform/test_host.h"
#include "platform/test_windows.h"
#include "resources/strings/string_table.h"

namespace {

// What the box in front says, read when the loop waits; then it is answered.
struct Shown {
  std::u16string caption;
  std::u16string text;
};

// The box's caption is its window text; its message is the MESSAGE_TEXT_ID item, read into a
// 300-character buffer.
void ReadAndAnswer(Shown& shown, UINT key) {
  HWND box = GetActiveWindow();
  WCHAR buffer[300];
  GetWindowTextW(box, buffer, 300);
  shown.caption = buffer;
  GetDlgItemTextW(box, MESSAGE_TEXT_ID, buffer, 300);
  shown.text = buffer;
  platform::input::KeyDown(key);
}

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { wmtest::Reset(); }
  void TearDown() override { wmtest::Reset(); }

  platform::ScriptedHost host_;
};

TEST_F(MessagesTest, AStringMessageShowsTheTableTextOrNothing) {
  Shown shown;
  // Key 'Y' followed by the character 'y' answers the Yes/No box, so IDYES comes back.
  host_.Then([&] { ReadAndAnswer(shown, 'Y'), platform::input::Char(u'y'); });
  EXPECT_EQ(ShowStringMessage(nullptr, IDS_RESTORE_CONFIRM, u"Warning", MB_YESNO | MB_ICONEXCLAMATION), IDYES);
  EXPECT_EQ(shown.caption, u"Warning");
  EXPECT_EQ(shown.text, StringTableText(IDS_RESTORE_CONFIRM));

  // With no table text for id 2, ShowStringMessage returns 0 before any box is created.
  EXPECT_EQ(ShowStringMessage(nullptr, 2, u"Warning", MB_OK), 0) << "no text 2";
  EXPECT_EQ(host_.DryWaits(), 0) << "and no box waited for an answer";
}

TEST_F(MessagesTest, TheLastErrorIsToldInWords) {
  // 99999 has no system text and no string-table text, so ShowErrorMessage's wording with the
  // number is shown.
  std::u16string unknown = u"The action could not be completed (error 99999).";
  struct {
    DWORD code;
    std::u16string text;
  } cases[] = {
      {ERROR_DISK_FULL, platform::SystemErrorText(ERROR_DISK_FULL)},
      {IDS_BACKUP_FAILS, StringTableText(IDS_BACKUP_FAILS)},
      {99999, unknown},
  };
  // The three cases take the three paths: system text for ERROR_DISK_FULL, the program's own text
  // for IDS_BACKUP_FAILS, and the number alone.
  for (const auto& c : cases) {
    Shown shown;
    // One step is registered in each pass, before the call whose box it answers.
    host_.Then([&] { ReadAndAnswer(shown, VK_RETURN); });
    SetLastError(c.code);
    ShowLastErrorMessage();
    EXPECT_EQ(shown.caption, u"Error");
    EXPECT_EQ(shown.text, c.text) << c.code;
  }
  EXPECT_EQ(host_.DryWaits(), 0);
}

}  // namespace

// Help that cannot be shown is told, with where the page lies; help that can
// be shown asks nothing.
TEST_F(MessagesTest, HelpThatCannotOpenIsTold) {
  // The process id in the folder name keeps concurrent runs from sharing a folder.
  const std::string folder = ::testing::TempDir() + "/help-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Lunetta.htm") << "<html></html>";
  platform::TestEnvVar dir("LUNETTA_HELP_DIR", folder.c_str());
  {
    // An opener path that cannot start makes CreateProcessW fail, so the box must name the
    // installed page's path.
    platform::TestEnvVar opener("LUNETTA_HELP_OPENER", "/nonexistent/browser");
    Shown shown;
    host_.Then([&] { ReadAndAnswer(shown, VK_RETURN); });
    EXPECT_FALSE(OpenHelp(nullptr, u"Lunetta.htm#_Calendar_graph"));
    EXPECT_EQ(shown.caption, u"Help");
    EXPECT_NE(shown.text.find(platform::ToUtf16(folder + "/Lunetta.htm")), std::u16string::npos)
        << platform::ToUtf8(shown.text);
  }
  // An opener that starts and exits at once counts as success, and no box appears.
  platform::TestEnvVar opener("LUNETTA_HELP_OPENER", "true");
  EXPECT_TRUE(OpenHelp(nullptr, u"Lunetta.htm#_Calendar_graph"));
  EXPECT_EQ(host_.DryWaits(), 0);
  std::filesystem::remove_all(folder);
}
