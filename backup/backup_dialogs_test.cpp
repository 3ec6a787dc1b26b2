/*
 * Runs the backup and restore dialogs and commands against a device root whose clock reads
 * 2006-05-23T12:03, with a user named Ann. WriteUser writes a one-record data file in which the
 * byte at index 4 marks its version, and UserBytes reads that byte back, so a restore can be seen
 * in the file contents. Steps queued with host_.Then run in order while a dialog or message box is
 * up. AnswerNextBox queues one that records a box's text and answers it.
 */
#include "backup/backup_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "framework/test_dialog_input.h"
#include "resources/program_resources.h"

using namespace dialogtest;

namespace {

class BackupDialogsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    root_.emplace("2006-05-23T12:03");
  }
  // A data file of one record that byte tells apart; UserBytes reads that byte back.
  void WriteUser(const std::string& file, unsigned char byte) {
    platform::TestDeviceRoot::WriteBytes(root_->Root() + "/Program Files/Lunetta/Ann/" + file,
                                         {'L', 'T', 1, 0, byte, 0, 0, 0, 0, 0, 0, 0});
  }
  std::vector<unsigned char> UserBytes(const std::string& file) {
    const auto bytes = platform::TestDeviceRoot::ReadBytes(root_->Root() + "/Program Files/Lunetta/Ann/" + file);
    // A file of four bytes or fewer is returned whole, so a short or missing file fails the
    // comparison visibly.
    return bytes.size() > 4 ? std::vector<unsigned char>{bytes[4]} : bytes;
  }
  // The text of the next message box, answered with its first button.
  void AnswerNextBox(std::u16string* text) {
    host_.Then([text] { *text = AnswerBox().text; });
  }
};

TEST_F(BackupDialogsTest, BackupDialogOffersTheDateAndRefusesUnsafeNamesWhereTyped) {
  BackupDialog dialog(nullptr);
  EXPECT_EQ(std::u16string(dialog.Name), u"23-May-2006 12-03");
  std::u16string refusal;
  host_.Then([&] {
    EXPECT_EQ(ItemText(dialog.Handle(), IDC_BACKUP_NAME), u"23-May-2006 12-03");
    // A name climbing out of the backup folder must be refused while the dialog is still open.
    Retype(dialog.Handle(), IDC_BACKUP_NAME, u"..\\..\\Program Files");
    Key(VK_RETURN);
  });
  AnswerNextBox(&refusal);
  host_.Then([&] {
    Retype(dialog.Handle(), IDC_BACKUP_NAME, u"before holiday");
    Key(VK_RETURN);
  });
  EXPECT_EQ(dialog.RunModal(), IDOK);
  // Only the start of the refusal is checked.
  EXPECT_EQ(refusal.rfind(u"This backup name cannot be used.", 0), 0u);
  EXPECT_EQ(std::u16string(dialog.Name), u"before holiday");
}

// The cases run in order, so the second case's single backup also shows that the failed first case
// made none.
TEST_F(BackupDialogsTest, BackupCommandTellsAFailedSaveAndBacksUpNothing) {
  WriteUser("Bleeding.dat", 1);
  struct Case {
    bool saved;
    const char16_t* lastBox;
    size_t backups;
  } cases[] = {{false, u"Backup fails!", 0}, {true, u"Backup is done!", 1}};
  for (const Case& c : cases) {
    std::u16string first, last;
    host_.Then([] { Key(VK_RETURN); });
    AnswerNextBox(&first);
    // A failed save shows two boxes: the error, then "Backup fails!".
    if (!c.saved) AnswerNextBox(&last);
    const bool done = RunBackupCommand(nullptr, u"Ann", [&] {
      // Sets a real error code for the error box to show before the failure message.
      if (!c.saved) SetLastError(ERROR_DISK_FULL);
      return c.saved;
    });
    EXPECT_EQ(done, c.saved);
    EXPECT_EQ(c.saved ? first : last, c.lastBox);
    EXPECT_EQ(ListBackups(u"Ann").size(), c.backups);
  }
}

TEST_F(BackupDialogsTest, RestoreDialogWithoutBackupsSaysSoAndCancels) {
  std::u16string text;
  // Queued before the dialog exists because the warning is shown during its initialisation.
  AnswerNextBox(&text);
  RestoreDialog dialog(u"Ann", 0, nullptr);
  EXPECT_EQ(dialog.RunModal(), IDCANCEL);
  EXPECT_EQ(text, u"There are no backups!");
}

TEST_F(BackupDialogsTest, DeleteCurrentDeletesTheSelectedBackupUntilNoneIsLeft) {
  WriteUser("Bleeding.dat", 1);
  ASSERT_TRUE(BackupUser(u"Ann", u"a"));
  ASSERT_TRUE(BackupUser(u"Ann", u"b"));
  {
    RestoreDialog dialog(u"Ann", 0, nullptr);
    host_.Then([&] {
      // With postMode 0 the start-after-restore box stays hidden.
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog.Handle(), IDC_START_AFTER_RESTORE)));
      // Deletes the preselected first backup, "a", leaving "b" selected for OK to hand on.
      Tap(GetDlgItem(dialog.Handle(), IDC_DELETE_BACKUP));
      Tap(GetDlgItem(dialog.Handle(), IDOK));
    });
    EXPECT_EQ(dialog.RunModal(), IDOK);
    EXPECT_EQ(std::u16string(dialog.Selection), u"b");
    EXPECT_EQ(ListBackups(u"Ann"), std::vector<std::u16string>{u"b"});
  }
  // The only backup deleted: the dialog says there are none and cancels.
  RestoreDialog dialog(u"Ann", 0, nullptr);
  std::u16string text;
  // Deleting the last backup empties the list, so the dialog warns and cancels. The user's own
  // data file must still exist.
  host_.Then([&] { Tap(GetDlgItem(dialog.Handle(), IDC_DELETE_BACKUP)); });
  AnswerNextBox(&text);
  EXPECT_EQ(dialog.RunModal(), IDCANCEL);
  EXPECT_EQ(text, u"There are no backups!");
  EXPECT_TRUE(ListBackups(u"Ann").empty());
  EXPECT_TRUE(std::filesystem::exists(root_->Root() + "/Program Files/Lunetta/Ann/Bleeding.dat"));
}

TEST_F(BackupDialogsTest, RestoreCommandAsksThenRestoresOrLeavesTheFiles) {
  // The backup holds version 1 and the current file version 2, so the file's marker byte shows
  // whether a restore happened.
  WriteUser("Bleeding.dat", 1);
  ASSERT_TRUE(BackupUser(u"Ann", u"old"));
  WriteUser("Bleeding.dat", 2);
  // No: nothing changes.
  std::u16string question;
  host_.Then([] { Key(VK_RETURN); });
  host_.Then([&] {
    // Reads the question's text, then Escape answers No, leaving version 2 in place.
    question = ItemText(GetActiveWindow(), MESSAGE_TEXT_ID);
    Key(VK_ESCAPE);
  });
  EXPECT_FALSE(RunRestoreCommand(nullptr, u"Ann"));
  EXPECT_EQ(question, u"Restore from backup and lose current data?");
  EXPECT_EQ(UserBytes("Bleeding.dat"), std::vector<unsigned char>{2});
  // Yes: the backup's files are back.
  host_.Then([] { Key(VK_RETURN); });
  // The second Enter answers Yes to the question, so version 1 comes back.
  host_.Then([] { Key(VK_RETURN); });
  EXPECT_TRUE(RunRestoreCommand(nullptr, u"Ann"));
  EXPECT_EQ(UserBytes("Bleeding.dat"), std::vector<unsigned char>{1});
}

}  // namespace
