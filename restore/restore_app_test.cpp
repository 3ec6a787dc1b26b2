/*
 * Runs the whole restore program against a test device root with scripted dialog steps. Each test
 * starts with a backup named "old" holding byte 1 and a live file holding byte 2, so the byte read
 * back shows whether a restore happened.
 */
#include "restore/restore_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/test_dialog_input.h"
#include "storage/backups.h"

using namespace dialogtest;

namespace {

class RestoreProgramTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Write(1);
    // The backup is made between the two writes, so it holds 1 while the user's file holds 2.
    ASSERT_TRUE(BackupUser(u"Ann", u"old"));
    Write(2);
  }
  // A data file of one record that byte tells apart; Bleeding reads that byte back.
  void Write(unsigned char byte) {
    platform::TestDeviceRoot::WriteBytes(root_->Root() + "/Program Files/Lunetta/Ann/Bleeding.dat",
                                         {'L', 'T', 1, 0, byte, 0, 0, 0, 0, 0, 0, 0});
  }
  std::vector<unsigned char> Bleeding() {
    const auto bytes = platform::TestDeviceRoot::ReadBytes(root_->Root() + "/Program Files/Lunetta/Ann/Bleeding.dat");
    // Reads byte 4, the first byte after the four-byte header, or returns a shorter file as it
    // stands.
    return bytes.size() > 4 ? std::vector<unsigned char>{bytes[4]} : bytes;
  }
  // The login: Ann with a password that is never checked.
  void LogIn() {
    host_.Then([] {
      HWND login = GetActiveWindow();
      Retype(login, IDC_USER_NAME, u"Ann");
      Retype(login, IDC_PASSWORD, u"anything");
      Key(VK_RETURN);
    });
  }
};

TEST_F(RestoreProgramTest, RestoresWithoutThePasswordAndStartsNothingWhenUnticked) {
  LogIn();
  host_.Then([] {
    HWND dialog = GetActiveWindow();
    HWND startAfter = GetDlgItem(dialog, IDC_START_AFTER_RESTORE);
    EXPECT_TRUE(IsWindowVisible(startAfter));
    // The start-after tick is shown and tapped to untick it, so the program must not try to start
    // the diary.
    Tap(startAfter);
    Key(VK_RETURN);
  });
  std::u16string question, done;
  // The two message boxes come in order: the confirmation first, then the done message.
  host_.Then([&] { question = AnswerBox().text; });
  host_.Then([&] { done = AnswerBox().text; });
  EXPECT_EQ(RunRestoreProgram(), -1);
  EXPECT_EQ(question, u"Restore from backup and lose current data?");
  EXPECT_EQ(done, u"Restore is done!");
  EXPECT_EQ(Bleeding(), std::vector<unsigned char>{1});
  // The program's window is gone by the time RunRestoreProgram returns.
  EXPECT_FALSE(FindWindowW(FRAMEWORK_CLASS, u"Lunetta"));
}

TEST_F(RestoreProgramTest, CancelledLoginEndsWithZeroAndRestoresNothing) {
  // Escape on the login cancels it, so creation fails and 0 comes back.
  host_.Then([] { Key(VK_ESCAPE); });
  EXPECT_EQ(RunRestoreProgram(), 0);
  EXPECT_EQ(Bleeding(), std::vector<unsigned char>{2});
}

TEST_F(RestoreProgramTest, ARunningDiaryIsOnlyBroughtForward) {
  Window diary;
  ASSERT_TRUE(diary.Create(0, nullptr, u"Lunetta", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr));
  EXPECT_EQ(RunRestoreProgram(), 0);
  // A queued step that never ran would count as a dry wait. None here shows the login never
  // opened.
  EXPECT_EQ(host_.DryWaits(), 0);  // no login was asked for
  EXPECT_EQ(Bleeding(), std::vector<unsigned char>{2});
  DestroyWindow(diary.Handle());
}

}  // namespace
