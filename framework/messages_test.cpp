#include "framework/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "core/last_error.h"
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
  host_.Then([&] { ReadAndAnswer(shown, 'Y'), platform::input::Char(u'y'); });
  EXPECT_EQ(ShowStringMessage(nullptr, IDS_RESTORE_CONFIRM, u"Warning", MB_YESNO | MB_ICONEXCLAMATION), IDYES);
  EXPECT_EQ(shown.caption, u"Warning");
  EXPECT_EQ(shown.text, StringTableText(IDS_RESTORE_CONFIRM));

  EXPECT_EQ(ShowStringMessage(nullptr, 2, u"Warning", MB_OK), 0) << "no text 2";
  EXPECT_EQ(host_.DryWaits(), 0) << "and no box waited for an answer";
}

TEST_F(MessagesTest, TheLastErrorIsToldInWords) {
  std::u16string unknown = u"The action could not be completed (error 99999).";
  struct {
    DWORD code;
    std::u16string text;
  } cases[] = {
      {ERROR_DISK_FULL, platform::SystemErrorText(ERROR_DISK_FULL)},
      {IDS_BACKUP_FAILS, StringTableText(IDS_BACKUP_FAILS)},
      {99999, unknown},
  };
  for (const auto& c : cases) {
    Shown shown;
    host_.Then([&] { ReadAndAnswer(shown, VK_RETURN); });
    SetLastError(c.code);
    ShowLastErrorMessage();
    EXPECT_EQ(shown.caption, u"Error");
    EXPECT_EQ(shown.text, c.text) << c.code;
  }
  EXPECT_EQ(host_.DryWaits(), 0);
}

}  // namespace
