/*
 * Tests the up-down control by driving it with taps, keys and a held stylus and reading the
 * WM_VSCROLL messages its parent logs. Each fixture test makes a buddy first and the control right
 * after it, so UDS_AUTOBUDDY finds the buddy as the previous sibling; the last test makes the same
 * pair from a dialog template. Together they cover ranges and clamping, placement beside the
 * buddy, the buddy's arrow keys and timed repetition.
 */
#include <gtest/gtest.h>

#include "platform/common_controls.h"
#include "platform/ctl/ctl_test_support.h"
#include "platform/dialog.h"
#include "platform/scrollbar.h"
#include "platform/updown.h"

using namespace ctltest;

namespace {

class UpDownTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    INITCOMMONCONTROLSEX init{sizeof init, ICC_UPDOWN_CLASS};
    // The class exists for Create only after this call.
    ASSERT_TRUE(InitCommonControlsEx(&init));
  }
  // A buddy (a logging window standing in for the value box) and, made right
  // after it, the up-down control.
  HWND MakePair(DWORD style, RECT buddyRect, RECT own) {
    // The buddy is made first so it is the window just before the control, which UDS_AUTOBUDDY
    // picks.
    buddy = wmtest::Make(parent, buddyRect.left, buddyRect.top, buddyRect.right, buddyRect.bottom,
                         WS_VISIBLE | WS_BORDER, 3007);
    return Create(UPDOWN_CLASSW, u"", style, own.left, own.top, own.right, own.bottom, 3008);
  }
  // The positions in the scroll messages the parent got; each must be SB_THUMBPOSITION from `control`.
  std::vector<int> Steps(HWND control) {
    std::vector<int> out;
    for (const wmtest::Logged& l : wmtest::Only(WM_VSCROLL)) {
      if (l.window != parent) continue;
      EXPECT_EQ(LOWORD(l.wParam), SB_THUMBPOSITION);
      EXPECT_EQ(reinterpret_cast<HWND>(l.lParam), control);
      // The high word is read as signed so that negative positions come out right.
      out.push_back(static_cast<SHORT>(HIWORD(l.wParam)));
    }
    return out;
  }
  // The fields are filled with width and height, not right and bottom.
  static RECT Box(int x, int y, int w, int h) { return {x, y, w, h}; }  // left, top, width, height

  HWND buddy = nullptr;
};

TEST_F(UpDownTest, ArrowsStepWithinTheRangeAndTellTheNewPositionInTheHighWord) {
  // The Graph view's: tenths of a degree from 95.0 to 100.0, beside the value box.
  HWND ud = MakePair(UDS_AUTOBUDDY | UDS_ARROWKEYS, Box(120, 280, 100, 22), Box(218, 280, 13, 22));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(ud, UDM_GETBUDDY, 0, 0)), buddy);
  // Upper end 1000 in the low word, lower end 950 in the high word.
  SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(1000, 950));
  EXPECT_EQ(SendMessageW(ud, UDM_GETRANGE, 0, 0), MAKELONG(1000, 950));
  // Setting the range moved the position from 0 to 950, so that is the old value returned.
  EXPECT_EQ(SendMessageW(ud, UDM_SETPOS, 0, MAKELPARAM(998, 0)), 950) << "the old position: the lower bound";
  wmtest::Log().clear();

  // In a 13 by 22 control, y = 3 is in the upper half and y = 18 in the lower, with the halves
  // meeting at row 11.
  Tap(ud, 6, 3);    // up
  Tap(ud, 6, 3);
  Tap(ud, 6, 3);    // already at 1000: nothing
  Tap(ud, 6, 18);   // down
  // 998 goes to 999 then 1000; the third tap sends nothing; the down tap gives 999.
  EXPECT_EQ(Steps(ud), (std::vector<int>{999, 1000, 999}));
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS, 0, 0), MAKELONG(999, 0));
  // Each tap's lift gives the capture back.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SendMessageW(ud, UDM_SETPOS, 0, MAKELPARAM(5000, 0)), 999);
  EXPECT_EQ(LOWORD(SendMessageW(ud, UDM_GETPOS, 0, 0)), 1000) << "clamped";
}

TEST_F(UpDownTest, UntilARangeIsSetUpStepsTowardZero) {
  HWND ud = MakePair(UDS_AUTOBUDDY, Box(10, 10, 60, 20), Box(80, 10, 13, 20));
  SendMessageW(ud, UDM_SETPOS, 0, MAKELPARAM(50, 0));
  wmtest::Log().clear();
  Tap(ud, 6, 3);
  // 50 steps up to 49 because the default range runs from 100 up to 0.
  EXPECT_EQ(Steps(ud), (std::vector<int>{49})) << "until set, the range runs from 100 up to 0";
}

TEST_F(UpDownTest, AlignedRightItTakesTheBuddysEndAndHeight) {
  // The period history's length box (65, 44, 66 x 15 units) and its up-down (122, 44, 9 x 14).
  HWND ud = MakePair(UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, Box(98, 72, 99, 24), Box(183, 72, 14, 22));
  RECT b{}, u{};
  GetWindowRect(buddy, &b);
  GetWindowRect(ud, &u);
  EXPECT_EQ(u.right - u.left, 14);
  EXPECT_EQ(u.top, b.top);
  EXPECT_EQ(u.bottom, b.bottom);
  EXPECT_EQ(u.left, b.right - 1) << "the two frames share a column";
  // The right edge stays where the buddy's was, 98 + 99 = 197, while the buddy shrinks.
  EXPECT_EQ(u.right, 98 + 99);
}

TEST_F(UpDownTest, UpAndDownInTheBuddyStepItUntilTheControlGoes) {
  HWND ud = MakePair(UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_SETBUDDYINT, Box(10, 10, 60, 20), Box(70, 10, 13, 20));
  SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(7, 2));
  SendMessageW(ud, UDM_SETPOS, 0, MAKELPARAM(5, 0));
  EXPECT_EQ(TextOf(buddy), u"5");
  // The hook added DLGC_WANTARROWS to the buddy's own code.
  EXPECT_EQ(SendMessageW(buddy, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
  SetFocus(buddy);
  wmtest::Log().clear();
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_DOWN);
  // In 2 to 7 from 5: up to 6, up to 7, nothing at 7, down to 6.
  EXPECT_EQ(Steps(ud), (std::vector<int>{6, 7, 6}));
  EXPECT_EQ(TextOf(buddy), u"6");

  DestroyWindow(ud);
  // Nothing replaced the buddy's procedure after the hook, so destroying the control puts the
  // logging procedure back.
  EXPECT_EQ(GetWindowLongW(buddy, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&wmtest::LoggingProc));
  wmtest::Log().clear();
  Key(VK_UP);
  // Up now reaches only the buddy, once, with no forward to the control.
  ASSERT_EQ(wmtest::Only(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(wmtest::Only(WM_KEYDOWN)[0].window, buddy) << "the buddy has its keys back";
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsUntilLifted) {
  HWND ud = MakePair(UDS_AUTOBUDDY, Box(10, 10, 60, 20), Box(70, 10, 13, 20));
  SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(100, 0));
  wmtest::Log().clear();
  POINT p = OnScreen(ud, 6, 3);
  platform::input::StylusDown(p.x, p.y);
  MSG msg;
  while (Steps(ud).size() < 3 && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  platform::input::StylusUp(p.x, p.y);
  Pump();
  EXPECT_EQ(Steps(ud), (std::vector<int>{1, 2, 3}));
  // A 250 ms timer on the parent must be the next message; a control still repeating would post
  // its 100 ms timer first.
  SetTimer(parent, 1, 250, nullptr);
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.hwnd, parent) << "no repeat after the lift";
  KillTimer(parent, 1);
}

}  // namespace

namespace {

// The period history's length: a box (an edit in the dialog) and, made right
// after it, its up-down control, from the dialog's template.
TEST(UpDownDialogTest, FromATemplateItTakesTheBoxBeforeItAsBuddyAndSitsInItsRightEnd) {
  wmtest::Reset();
  INITCOMMONCONTROLSEX init{sizeof init, ICC_UPDOWN_CLASS};
  ASSERT_TRUE(InitCommonControlsEx(&init));
  // Sizes are in dialog units; the up-down item follows the box, so it takes the box as its buddy.
  static const platform::DialogItem items[] = {
      {1016, u"static", u"5", WS_CHILD | WS_VISIBLE | WS_BORDER, 65, 44, 66, 15},
      {1021, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 122, 44, 9,
       14},
  };
  static const platform::DialogTemplate history{u"History", WS_POPUP | WS_CAPTION | WS_VISIBLE, 138, 109, nullptr,
                                                0, items};
  HWND owner = wmtest::Make(nullptr, 0, 0, 240, 320);
  // The procedure answers TRUE only for WM_INITDIALOG.
  auto proc = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
  HWND dialog = CreateDialogIndirectParamW(nullptr, &history, owner, proc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND box = GetDlgItem(dialog, 1016);
  HWND ud = GetDlgItem(dialog, 1021);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(ud, UDM_GETBUDDY, 0, 0)), box);
  RECT e{}, u{};
  GetWindowRect(box, &e);
  GetWindowRect(ud, &u);
  // As with created windows, the up-down's left column is the box's last one.
  EXPECT_EQ(u.left, e.right - 1);
  EXPECT_EQ(u.top, e.top);
  EXPECT_EQ(u.bottom, e.bottom);
  DestroyWindow(dialog);
  wmtest::Reset();
}

}  // namespace
