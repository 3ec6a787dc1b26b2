/*
 * Drives MessageBoxW with scripted input. host_.Then queues an action that runs while the box's
 * modal loop waits. Each test then checks the returned answer and that the box is gone. The tests
 * cover keys, taps, quit requests, disabling of the owner, an unknown type, and the layout of a
 * long text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/last_error.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/test_host.h"
#include "platform/test_windows.h"

namespace input = platform::input;

namespace {

// The box in front, found when the loop waits.
HWND Box() { return GetActiveWindow(); }

// Navigation keys send only down and up; a nonzero ch also sends the character between them, which
// the 'N' and 'Y' answer cases need.
void Type(UINT key, WCHAR ch = 0) {
  input::KeyDown(key);
  if (ch) input::Char(ch);
  input::KeyUp(key);
}

// Presses and lifts the stylus at the centre of the window's screen rectangle, so the tap lands
// inside a button of any size.
void Tap(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  input::StylusDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  input::StylusUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps windows from one test out of another test's checks, such as the
  // desktop having no child.
  void SetUp() override { wmtest::Reset(); }
  void TearDown() override { wmtest::Reset(); }

  platform::ScriptedHost host_;
};

TEST_F(MessageBoxTest, KeysAndTapsAnswer) {
  // Escape and a quit request give the box's escape answer: IDOK with only OK, IDNO for Yes/No,
  // and IDCANCEL wherever there is Cancel. Enter presses the focused button, which starts on the
  // first one, and Tab moves the focus on.
  struct Case {
    const char* what;
    UINT type;
    std::function<void()> act;
    int answer;
  } cases[] = {
      {"Enter on OK", MB_OK, [] { Type(VK_RETURN); }, IDOK},
      {"Escape in a box with only OK", MB_OK | MB_ICONINFORMATION, [] { Type(VK_ESCAPE); }, IDOK},
      {"Escape is Cancel", MB_OKCANCEL, [] { Type(VK_ESCAPE); }, IDCANCEL},
      {"Enter presses Yes, the first button", MB_YESNO, [] { Type(VK_RETURN); }, IDYES},
      {"Tab to No, then Enter", MB_YESNO, [] { Type(VK_TAB), Type(VK_RETURN); }, IDNO},
      {"Escape answers No", MB_YESNO | MB_ICONEXCLAMATION, [] { Type(VK_ESCAPE); }, IDNO},
      {"N answers No", MB_YESNO, [] { Type('N', u'n'); }, IDNO},
      {"Escape answers Cancel where there is one", MB_YESNOCANCEL, [] { Type(VK_ESCAPE); }, IDCANCEL},
      {"Tab twice to Cancel", MB_YESNOCANCEL, [] { Type(VK_TAB), Type(VK_TAB), Type(VK_RETURN); }, IDCANCEL},
      {"Y answers Yes", MB_YESNO, [] { Type('Y', u'Y'); }, IDYES},
      {"a tap on No", MB_YESNO, [] { Tap(GetDlgItem(Box(), IDNO)); }, IDNO},
      {"closing the host window answers as Escape", MB_YESNO, [] { input::Quit(); }, IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.Then(c.act);
    EXPECT_EQ(MessageBoxW(nullptr, u"Restore from backup and lose current data?", u"Warning", c.type), c.answer);
    // No child under the desktop means the box window was destroyed before MessageBoxW returned.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr) << "the box is gone";
  }
  EXPECT_EQ(host_.DryWaits(), 0);
}

// While the box waits, the owner is disabled. PostQuitMessage ends the loop the way Cancel does,
// so Yes/No answers IDNO. Afterwards the owner is enabled again and WM_QUIT is still queued.
TEST_F(MessageBoxTest, AnOwnedBoxKeepsItsOwnerDisabledAndAQuitRequestAnswersNo) {
  HWND owner = wmtest::Make(nullptr, 0, 0, 240, 320, WS_VISIBLE, 0, 0, u"owner");
  bool ownerDisabled = false;
  host_.Then([&] {
    ownerDisabled = !IsWindowEnabled(owner);
    PostQuitMessage(2);
  });
  EXPECT_EQ(MessageBoxW(owner, u"Sure?", u"Warning", MB_YESNO), IDNO);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "left for the program's loop";

  SetLastError(0);
  // The test expects 0x0F to select none of the four button sets, so no box is made.
  EXPECT_EQ(MessageBoxW(owner, u"?", u"", 0x0F), 0) << "a type it does not know";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Twelve copies of the sentence are far wider than the screen. Layout must wrap them inside the
// work area and keep the buttons below the text on one centred row; the action reads the
// rectangles, then Escape closes the box.
TEST_F(MessageBoxTest, ALongTextWrapsInsideTheScreenAboveTheButtons) {
  std::u16string text;
  for (int i = 0; i < 12; ++i) text += u"Every word of this sentence has to stay on the screen. ";
  RECT box{}, yes{}, no{};
  host_.Then([&] {
    GetWindowRect(Box(), &box);
    GetWindowRect(GetDlgItem(Box(), IDYES), &yes);
    GetWindowRect(GetDlgItem(Box(), IDNO), &no);
    Type(VK_ESCAPE);
  });
  MessageBoxW(nullptr, text.c_str(), u"Warning", MB_YESNO | MB_ICONEXCLAMATION);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(box.left, work.left);
  EXPECT_LE(box.right, work.right);
  EXPECT_GE(box.top, work.top);
  EXPECT_LE(box.bottom, work.bottom);
  EXPECT_EQ(yes.top, no.top);
  EXPECT_LT(yes.right, no.left);
  // Equal gaps from the box's edges to the outer sides of Yes and No mean the row is centred.
  EXPECT_EQ(yes.left - box.left, box.right - no.right) << "the buttons are centred";
  EXPECT_LT(no.bottom, box.bottom);
}

}  // namespace
