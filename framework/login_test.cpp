/*
 * Drives the login and change-password dialogs end to end through a test LoginHost backed by a
 * real user store. Each test queues steps on the scripted host; the steps read the dialog in
 * front, retype fields, press keys and answer message boxes. RunLogin or RunChangePassword then
 * runs those steps from its owner loop. The checks cover the name offered at the start, the input
 * panel's word completion, refused input and where the focus lands, failed opens, and that a
 * password change rewrites the diary under the new key.
 */
#include "framework/login.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "core/registry.h"
#include "core/wstr.h"
#include "framework/error_message.h"
#include "framework/test_dialog_input.h"
#include "platform/shell.h"
#include "resources/strings/string_table.h"
#include "storage/user_store.h"

using namespace dialogtest;

namespace {

// The part of a main frame that the login uses: a window, a name, the
// masked password and a store.
class TestFrame : public LoginHost {
 public:
  // The window that owns the dialogs; it is disabled while they run.
  TestFrame() { owner.Create(0, nullptr, u"Lunetta", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr); }

  Window* DialogOwner() override { return &owner; }
  LPWSTR LoginUserName() override { return name; }
  MaskedPassword& LoginPassword() override { return password; }
  // A set failWith makes one open fail with that code and then clears itself, so the next attempt
  // reaches the store.
  bool OpenUser(LPCWSTR user, LPCWSTR pw) override {
    if (failWith) {
      SetLastError(*failWith);
      failWith.reset();
      return false;
    }
    return store.Open(user, DiaryKey::Handheld(pw));
  }
  // Marking every table modified makes the next Save write all of them under the new password.
  bool ChangeKey(LPCWSTR) override {
    store.MarkAllModified();
    return true;
  }
  void ShowViewButtons(int show) override { viewButtons.push_back(show); }

  // Reads the masked session password the way the program does: unmask, copy, then mask again.
  std::u16string Password() {
    password.UnmaskPassword();
    std::u16string clear = password.SessionPassword;
    password.MaskPassword();
    return clear;
  }
  bool Save() {
    password.UnmaskPassword();
    bool saved = store.Save(name, DiaryKey::Handheld(password.SessionPassword));
    password.MaskPassword();
    return saved;
  }

  struct Owner : Window {
  } owner;
  WCHAR name[NAME_CHARS] = {};
  MaskedPassword password;
  UserStore store;
  std::optional<DWORD> failWith;  // the next OpenUser fails with this code
  std::vector<int> viewButtons;
};

SYSTEMTIME Day(WORD year, WORD month, WORD day) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  return t;
}

// A diary of Ann's under a password: one bleeding day and one temperature.
void MakeDiary(LPCWSTR password) {
  UserStore store;
  ASSERT_TRUE(store.Open(u"Ann", DiaryKey::Handheld(password)));
  store.SetCurrentDay(Day(2006, 3, 1));
  store.SetBleeding(2);
  store.SetTemperature(9800);
  ASSERT_TRUE(store.Save(u"Ann", DiaryKey::Handheld(password)));
}

class LoginTest : public DialogTest {
 protected:
  // The dialog in front.
  static HWND Dialog() { return GetActiveWindow(); }
};

TEST_F(LoginTest, TheLastUserIsOfferedElseTheOwnerElseUnknown) {
  struct Case {
    const char16_t* lastUser;  // null: none stored
    const char16_t* owner;
    const char16_t* offered;
  } cases[] = {{u"Ann", u"Olivia Owner", u"Ann"}, {nullptr, u"Olivia Owner", u"Olivia Owner"}, {nullptr, u"", u"Unknown"}};
  for (const Case& c : cases) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr), 0);
    if (c.lastUser) {
      RegSetValueExW(key, u"LastUser", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.lastUser),
                     static_cast<DWORD>((WcsLen(c.lastUser) + 1) * 2));
    } else {
      RegDeleteValueW(key, u"LastUser");
    }
    RegCloseKey(key);
    // The owner record is written as a fixed binary block of 384 characters, with the name at its
    // start.
    WCHAR record[384] = {};
    WcsCopy(record, c.owner);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, nullptr, 0, 0, nullptr, &key, nullptr), 0);
    RegSetValueExW(key, u"Owner", 0, REG_BINARY, reinterpret_cast<const BYTE*>(record), sizeof record);
    RegCloseKey(key);

    FrameSettings settings;
    ReadSettings(settings);
    TestFrame frame;
    WcsCopy(frame.name, settings.UserName);
    std::u16string offered;
    int focused = 0;
    host_.Then([&] {
      offered = ItemText(Dialog(), IDC_USER_NAME);
      focused = GetDlgCtrlID(GetFocus());
      // Escape cancels, so RunLogin returns 0.
      Key(VK_ESCAPE);
    });
    EXPECT_EQ(RunLogin(frame), 0) << "cancelled";
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(focused, IDC_PASSWORD) << "the password field comes first";
    // A cancelled login leaves the host's name buffer unchanged.
    EXPECT_EQ(std::u16string(frame.name), c.lastUser ? c.lastUser : c.owner) << "nothing changed";
    // The view buttons were hidden once and shown again once.
    EXPECT_EQ(frame.viewButtons, (std::vector<int>{0, 1}));
    EXPECT_TRUE(IsWindowEnabled(frame.owner.Handle()));
  }
}

TEST_F(LoginTest, WordCompletionIsOffOnlyWhileAPasswordFieldHasTheFocus) {
  TestFrame frame;
  auto completionOff = [] {
    SIPINFO info{};
    info.cbSize = sizeof info;
    SHSipInfo(SPI_GETSIPINFO, 0, &info, 0);
    return (info.fdwFlags & SIPF_DISABLECOMPLETION) != 0;
  };
  std::vector<bool> off;
  host_.Then([&] {
    off.push_back(completionOff());
    Key(VK_TAB);  // to the name
  });
  host_.Then([&] {
    off.push_back(completionOff());
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(RunLogin(frame), 0);
  off.push_back(completionOff());
  host_.Then([] { Key(VK_ESCAPE); });  // from the password field
  EXPECT_EQ(RunLogin(frame), 0);
  off.push_back(completionOff());
  // Completion is off at the start, while the password field has the focus. Tab to the name turns
  // it back on. It stays on after each cancelled dialog, including one left from the password
  // field.
  EXPECT_EQ(off, (std::vector<bool>{true, false, false, false}));
}

TEST_F(LoginTest, ANewUserLogsInWithNoPasswordOrOneOfFourCharactersAndALongNameIsCut) {
  for (const char16_t* password : {u"", u"abcd"}) {
    TestFrame frame;
    host_.Then([&] {
      // A 37-character name, of which the login keeps the first 31.
      Retype(Dialog(), IDC_USER_NAME, u"Annabel Lee of the kingdom by the sea");  // 37
      Retype(Dialog(), IDC_PASSWORD, password);
      Key(VK_RETURN);
    });
    ASSERT_EQ(RunLogin(frame), 1);
    EXPECT_EQ(std::u16string(frame.name), u"Annabel Lee of the kingdom by t");
    // Both the empty password and a four-character one are accepted and kept.
    EXPECT_EQ(frame.Password(), password);
    EXPECT_EQ(frame.store.IsOpen, 1);
    EXPECT_EQ(host_.DryWaits(), 0);
  }
}

TEST_F(LoginTest, RefusedInputIsReportedWhereItWasTypedAndTheDialogStays) {
  WCHAR tooShort[80];
  WcsFormat(tooShort, 80, u"Password should be at least %d long if specified!", 4);
  struct Case {
    const char16_t* name;
    const char16_t* password;
    std::u16string message;
    int focus;
  } cases[] = {
      {u"", u"abcd", u"User name should not be empty", IDC_PASSWORD},
      {u"Ann", u"abc", tooShort, IDC_PASSWORD},
      {u"..", u"", StringTableText(IDS_INVALID_USER_NAME), IDC_USER_NAME},
      {u"a/b", u"", StringTableText(IDS_INVALID_USER_NAME), IDC_USER_NAME},
  };
  // Each case is typed and refused with a box, then read back and cancelled. The fields keep what
  // was typed, and the focus goes where OnOK puts it. ".." and "a/b" cannot be folder names.
  for (const Case& c : cases) {
    TestFrame frame;
    ShownBox shown;
    std::u16string name, password;
    int focus = 0;
    host_.Then([&] {
      Retype(Dialog(), IDC_USER_NAME, c.name);
      Retype(Dialog(), IDC_PASSWORD, c.password);
      Key(VK_RETURN);
    });
    // Answers the warning box and keeps its caption and text.
    host_.Then([&] { shown = AnswerBox(); });
    host_.Then([&] {
      name = ItemText(Dialog(), IDC_USER_NAME);
      password = ItemText(Dialog(), IDC_PASSWORD);
      focus = GetDlgCtrlID(GetFocus());
      Key(VK_ESCAPE);
    });
    EXPECT_EQ(RunLogin(frame), 0);
    EXPECT_EQ(shown.caption, u"Warning");
    EXPECT_EQ(shown.text, c.message);
    EXPECT_EQ(name, c.name) << "fields as typed";
    EXPECT_EQ(password, c.password);
    EXPECT_EQ(focus, c.focus) << c.focus;
    // Nothing was opened, because validation refused the input before the accept step.
    EXPECT_EQ(frame.store.IsOpen, 0) << "nothing was opened";
    EXPECT_EQ(frame.name[0], 0);
  }
}

TEST_F(LoginTest, AWrongPasswordIsReportedAndTheRightOneThenOpensTheDiary) {
  MakeDiary(u"good");
  TestFrame frame;
  WcsCopy(frame.name, u"Ann");
  ShownBox shown;
  std::u16string nameAfter, passwordAfter;
  int focus = 0;
  host_.Then([&] {
    // The dialog starts with the focus in the password field, so plain typing fills it.
    Type(u"bad!");
    Key(VK_RETURN);
  });
  host_.Then([&] { shown = AnswerBox(); });
  host_.Then([&] {
    nameAfter = ItemText(Dialog(), IDC_USER_NAME);
    passwordAfter = ItemText(Dialog(), IDC_PASSWORD);
    focus = GetDlgCtrlID(GetFocus());
    // The wrong password was emptied and focused, so plain typing enters the next attempt.
    Type(u"good");
    Key(VK_RETURN);
  });
  ASSERT_EQ(RunLogin(frame), 1);
  EXPECT_EQ(shown.caption, u"Warning");
  EXPECT_EQ(shown.text, u"User/Password invalid");
  EXPECT_EQ(nameAfter, u"Ann");
  EXPECT_EQ(passwordAfter, u"") << "the wrong password is emptied";
  EXPECT_EQ(focus, IDC_PASSWORD);
  EXPECT_EQ(frame.store.GetBleeding(Day(2006, 3, 1)), 2);
  EXPECT_EQ(frame.Password(), u"good");
}

TEST_F(LoginTest, AFailureWithoutATextOfItsOwnStillShowsWords) {
  TestFrame frame;
  // A code with no text of its own; the box must still show its number.
  frame.failWith = 40123;
  ShownBox shown;
  host_.Then([&] { Key(VK_RETURN); });
  host_.Then([&] { shown = AnswerBox(); });
  // failWith has been used up, so this attempt opens a new diary under the default name with an
  // empty password.
  host_.Then([&] { Key(VK_RETURN); });  // the next attempt opens the diary
  ASSERT_EQ(RunLogin(frame), 1);
  EXPECT_EQ(shown.caption, u"Warning");
  EXPECT_NE(shown.text.find(u"40123"), std::u16string::npos) << "words and the number";
  EXPECT_EQ(std::u16string(frame.name), u"Unknown");
}

TEST_F(LoginTest, ChangingThePasswordRewritesEveryTableUnderTheNewOne) {
  MakeDiary(u"good");
  TestFrame frame;
  WcsCopy(frame.name, u"Ann");
  ASSERT_TRUE(frame.store.Open(u"Ann", DiaryKey::Handheld(u"good")));
  frame.password.TakePassword(u"good");
  WCHAR tooShort[80];
  WcsFormat(tooShort, 80, u"Password should be at least %d long if specified!", 4);

  std::vector<ShownBox> boxes;
  std::vector<std::u16string> fields;  // old, new, confirmation after each refusal
  auto readFields = [&] {
    for (int id : {IDC_OLD_PASSWORD, IDC_PASSWORD, IDC_CONFIRM_PASSWORD}) fields.push_back(ItemText(Dialog(), id));
    // The focused control is recorded by the last digit of its id, which the expected list
    // compares.
    fields.push_back(std::u16string(1, static_cast<char16_t>(u'0' + GetDlgCtrlID(GetFocus()) % 10)));
  };
  host_.Then([&] {
    // First attempt: a wrong old password with matching new ones.
    Retype(Dialog(), IDC_OLD_PASSWORD, u"wrong");
    Retype(Dialog(), IDC_PASSWORD, u"new-one");
    Retype(Dialog(), IDC_CONFIRM_PASSWORD, u"new-one");
    Key(VK_RETURN);
  });
  host_.Then([&] { boxes.push_back(AnswerBox()); });
  host_.Then([&] {
    readFields();
    Retype(Dialog(), IDC_OLD_PASSWORD, u"good");
    // Second attempt: the right old password, but the confirmation does not match.
    Retype(Dialog(), IDC_CONFIRM_PASSWORD, u"new-two");
    Key(VK_RETURN);
  });
  host_.Then([&] { boxes.push_back(AnswerBox()); });
  host_.Then([&] {
    readFields();
    // Third attempt: the new passwords match but have three characters, which is too short.
    Retype(Dialog(), IDC_PASSWORD, u"new");
    Retype(Dialog(), IDC_CONFIRM_PASSWORD, u"new");
    Key(VK_RETURN);
  });
  host_.Then([&] { boxes.push_back(AnswerBox()); });
  host_.Then([&] {
    readFields();
    // Fourth attempt: accepted, so ChangeKey runs and the session takes the new password.
    Retype(Dialog(), IDC_PASSWORD, u"pass");
    Retype(Dialog(), IDC_CONFIRM_PASSWORD, u"pass");
    Key(VK_RETURN);
  });
  ASSERT_EQ(RunChangePassword(frame), 1);

  ASSERT_EQ(boxes.size(), 3u);
  const char16_t* messages[] = {u"Old password does not match!", u"New passwords do not match!", tooShort};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes[i].caption, u"Warning");
    EXPECT_EQ(boxes[i].text, messages[i]);
  }
  EXPECT_EQ(fields, (std::vector<std::u16string>{u"", u"new-one", u"new-one", u"6",  // old emptied and focused
                                                 u"good", u"", u"", u"3",            // both new ones emptied
                                                 u"good", u"new", u"new", u"3"}));   // kept, new focused
  EXPECT_EQ(frame.Password(), u"pass");

  // Neither table was changed, yet both files are written under the new password.
  ASSERT_TRUE(frame.Save());
  UserStore reread;
  // The old password no longer opens the diary, while the new one reads back the unchanged day.
  EXPECT_FALSE(reread.Open(u"Ann", DiaryKey::Handheld(u"good")));
  EXPECT_EQ(GetLastError(), IDS_USER_PASSWORD_INVALID);
  ASSERT_TRUE(reread.Open(u"Ann", DiaryKey::Handheld(u"pass")));
  EXPECT_EQ(reread.GetBleeding(Day(2006, 3, 1)), 2);
  EXPECT_EQ(reread.GetTemperature(Day(2006, 3, 1)), 9800);
}

TEST_F(LoginTest, ChangingToNoPasswordIsAllowedAndCancelKeepsTheOldOne) {
  TestFrame frame;
  frame.password.TakePassword(u"good");
  // Cancel leaves the session password as it was.
  host_.Then([] { Key(VK_ESCAPE); });
  EXPECT_EQ(RunChangePassword(frame), 0);
  EXPECT_EQ(frame.Password(), u"good");

  host_.Then([&] {
    // Both new fields are left empty: an empty password is not too short and matches its empty
    // confirmation.
    Type(u"good");  // the old password field has the focus
    Key(VK_RETURN);
  });
  EXPECT_EQ(RunChangePassword(frame), 1);
  EXPECT_EQ(frame.Password(), u"");
}

}  // namespace
