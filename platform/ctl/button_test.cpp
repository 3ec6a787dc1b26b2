/*
 * Tests the button control by feeding stylus and key input through platform::input, pumping
 * messages, then checking the BN_ notifications the parent logged (read back through Commands),
 * the BM_GETSTATE and BM_GETCHECK answers, capture and focus, and sampled pixels. Every button is
 * a child of the fixture's parent window. Hooks lets a test answer the parent's messages itself,
 * which is how the order of tick and notification and destruction during a notification are
 * checked.
 */
#include <gtest/gtest.h>

#include "platform/ctl/ctl_test_support.h"

using namespace ctltest;
using wmtest::Hooks;
namespace input = platform::input;

namespace {

constexpr std::uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF;
using Clicks = std::vector<std::pair<int, int>>;

// Push makes a tab-stop push button with id 1 and Box a check box with id 1015; these ids are the
// first member of each pair Commands returns.
class ButtonTest : public ControlTest {
 protected:
  HWND Push(DWORD style = BS_PUSHBUTTON) { return Create(WC_BUTTON, u"OK", style | WS_TABSTOP, 20, 20, 60, 24, 1); }
  HWND Box(DWORD style = BS_AUTOCHECKBOX) { return Create(WC_BUTTON, u"PMS", style | WS_TABSTOP, 20, 60, 80, 16, 1015); }
  static int State(HWND button) { return static_cast<int>(SendMessageW(button, BM_GETSTATE, 0, 0)); }
  static int Check(HWND button) { return static_cast<int>(SendMessageW(button, BM_GETCHECK, 0, 0)); }
};

TEST_F(ButtonTest, TheStylusClicksOnlyWhenLiftedInside) {
  struct Case {
    const char* name;
    std::vector<POINT> path;  // down, moves, up (client points of the button)
    bool clicks;
  };
  // The button is 60 wide, so client x 60 is the first column outside it: a lift exactly on the
  // width counts as outside.
  const Case cases[] = {
      {"tap", {{30, 12}, {30, 12}}, true},
      {"slid about inside", {{5, 5}, {50, 20}, {55, 3}}, true},
      {"lifted outside", {{30, 12}, {30, 60}, {30, 60}}, false},
      {"out and back in", {{30, 12}, {-20, 12}, {10, 10}}, true},
      {"lifted just past the right edge", {{30, 12}, {60, 12}}, false},
  };
  for (const Case& c : cases) {
    HWND button = Push();
    // The parent is shared by every case, so its log is cleared to keep each case's commands apart
    // from those before.
    wmtest::Log().clear();
    // The first point goes down, the last goes up and any between are moves; a two-point path has
    // no move at all.
    for (size_t i = 0; i < c.path.size(); ++i) {
      POINT p = OnScreen(button, c.path[i].x, c.path[i].y);
      if (i == 0) input::StylusDown(p.x, p.y);
      else if (i + 1 == c.path.size()) input::StylusUp(p.x, p.y);
      else input::StylusMove(p.x, p.y);
    }
    Pump();
    EXPECT_EQ(Commands(parent), (c.clicks ? Clicks{{1, BN_CLICKED}} : Clicks{})) << c.name;
    // Click or no click, every path must leave the button unpressed and the capture released.
    EXPECT_EQ(State(button) & BST_PUSHED, 0) << c.name;
    EXPECT_EQ(GetCapture(), nullptr) << c.name;
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, ItLooksPressedOnlyWhileTheStylusIsDownInside) {
  HWND button = Push();
  EXPECT_EQ(PixelAt(button, 4, 4), WHITE);
  POINT inside = OnScreen(button, 30, 12), outside = OnScreen(button, 30, 80);
  input::StylusDown(inside.x, inside.y);
  Pump();
  EXPECT_NE(State(button) & BST_PUSHED, 0);
  EXPECT_EQ(PixelAt(button, 4, 4), BLACK) << "the face turns dark";
  EXPECT_EQ(GetFocus(), button) << "a tap takes the focus";
  input::StylusMove(outside.x, outside.y);
  Pump();
  EXPECT_EQ(State(button) & BST_PUSHED, 0);
  EXPECT_EQ(PixelAt(button, 4, 4), WHITE);
  input::StylusMove(inside.x, inside.y);
  Pump();
  EXPECT_NE(State(button) & BST_PUSHED, 0);
  // WM_CANCELMODE ends the press while the stylus is still down inside, so the later lift must not
  // count as a click.
  SendMessageW(button, WM_CANCELMODE, 0, 0);  // the capture is taken away mid-press
  input::StylusUp(inside.x, inside.y);
  Pump();
  EXPECT_EQ(State(button) & BST_PUSHED, 0);
  EXPECT_TRUE(Commands(parent).empty()) << "a press whose capture was lost is no click";
}

TEST_F(ButtonTest, KeysClickTheFocusedButton) {
  HWND button = Push(BS_PUSHBUTTON | BS_NOTIFY);
  SetFocus(button);
  input::KeyDown(VK_SPACE);
  Pump();
  EXPECT_NE(State(button) & BST_PUSHED, 0) << "Space presses";
  // BS_NOTIFY makes focus changes reported; pressing Space alone has not clicked yet.
  EXPECT_EQ(Commands(parent), (Clicks{{1, BN_SETFOCUS}}));
  input::KeyUp(VK_SPACE);
  Pump();
  Key(VK_RETURN);
  // Releasing Space gives the first BN_CLICKED and Enter on the focused button the second.
  EXPECT_EQ(Commands(parent), (Clicks{{1, BN_SETFOCUS}, {1, BN_CLICKED}, {1, BN_CLICKED}}));

  // Space let go after the focus moved on is no click.
  wmtest::Log().clear();
  input::KeyDown(VK_SPACE);
  Pump();
  // Moving the focus between key down and key up cancels the press: only BN_KILLFOCUS is logged
  // and the button ends unpressed.
  SetFocus(parent);
  input::KeyUp(VK_SPACE);
  Pump();
  EXPECT_EQ(Commands(parent), (Clicks{{1, BN_KILLFOCUS}}));
  EXPECT_EQ(State(button) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, AnAutomaticCheckBoxTicksBeforeItTells) {
  HWND box = Box();
  int seen = -1;
  // The hook reads the check state at the moment WM_COMMAND arrives, so seen proves the tick
  // changed before the parent was told; returning nullopt leaves the message to its usual
  // handling.
  Hooks()[parent] = [&seen, box](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) seen = Check(box);
    return std::nullopt;
  };
  Tap(box, 40, 8);  // on the caption, not the box
  EXPECT_EQ(Check(box), BST_CHECKED);
  EXPECT_EQ(seen, BST_CHECKED) << "the parent reads the new state";
  SetFocus(box);
  Key(VK_SPACE);
  EXPECT_EQ(Check(box), BST_UNCHECKED);
  Key(VK_RETURN);
  EXPECT_EQ(Check(box), BST_UNCHECKED) << "Enter is the dialog's, not the box's";
  EXPECT_EQ(Commands(parent), (Clicks{{1015, BN_CLICKED}, {1015, BN_CLICKED}}));

  // An automatic check box accepts the third state when the program sets it.
  SendMessageW(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(Check(box), BST_INDETERMINATE);
  Tap(box, 5, 8);
  EXPECT_EQ(Check(box), BST_UNCHECKED) << "a click from the third state unticks";
}

TEST_F(ButtonTest, CheckStatesFromTheProgram) {
  struct Case {
    DWORD style;
    WPARAM set;
    int expected;
  };
  // Each case first ticks the control, then sends set and checks what BM_GETCHECK reports; values
  // out of range, such as 5 or -1, leave the earlier tick. The push button is never ticked first
  // and reports unchecked.
  const Case cases[] = {
      {BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},
      {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_INDETERMINATE},
      {BS_AUTOCHECKBOX, 5, BST_CHECKED},                 // refused: the tick set before stays
      {BS_AUTOCHECKBOX, static_cast<WPARAM>(-1), BST_CHECKED},
      {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
      {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},       // a push button has no tick
  };
  for (const Case& c : cases) {
    HWND button = Create(WC_BUTTON, u"x", c.style, 0, 0, 60, 20, 9);
    if (c.style != BS_PUSHBUTTON) SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(button, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(Check(button), c.expected) << c.style << " " << c.set;
    DestroyWindow(button);
  }
  HWND manual = Create(WC_BUTTON, u"x", BS_CHECKBOX, 0, 0, 60, 20, 9);
  Tap(manual, 5, 5);
  EXPECT_EQ(Check(manual), BST_UNCHECKED) << "only the program ticks a plain check box";
  EXPECT_EQ(Commands(parent), (Clicks{{9, BN_CLICKED}}));
}

TEST_F(ButtonTest, TheDefaultButtonHasTheThickerFrameAndSaysSo) {
  HWND button = Push(BS_DEFPUSHBUTTON);
  // The default button's frame is two pixels thick, so columns 0 and 1 are both black at
  // mid-height; after BM_SETSTYLE with redraw, only column 0 stays black.
  EXPECT_EQ(PixelAt(button, 0, 12), BLACK);
  EXPECT_EQ(PixelAt(button, 1, 12), BLACK);
  EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
  SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  Pump();
  EXPECT_EQ(PixelAt(button, 0, 12), BLACK);
  EXPECT_EQ(PixelAt(button, 1, 12), WHITE);
  EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
  EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP, static_cast<LONG_PTR>(WS_TABSTOP)) << "other styles kept";
  EXPECT_EQ(SendMessageW(Box(), WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON));
}

TEST_F(ButtonTest, ATwoLineCaptionTakesTwoLines) {
  HWND one = Create(WC_BUTTON, u"Delete", BS_PUSHBUTTON, 10, 10, 70, 40, 3);
  HWND two = Create(WC_BUTTON, u"Delete\nCurrent", BS_PUSHBUTTON | BS_MULTILINE, 100, 10, 70, 40, 4);
  // Measures the caption's height as the span from the first to the last row holding any black
  // pixel inside a 3-pixel margin; with no ink it yields 1.
  auto inkRows = [](HWND button) {
    int first = -1, last = -1;
    for (int y = 3; y < 37; ++y) {
      if (CountPixels(button, {3, y, 67, y + 1}, BLACK) == 0) continue;
      if (first < 0) first = y;
      last = y;
    }
    return last - first + 1;
  };
  // Two lines must span more than twice one line less 2 rows, e.g. a caption 10 rows tall for one
  // line needs more than 18 for two.
  EXPECT_GT(inkRows(two), 2 * inkRows(one) - 2);
  EXPECT_LT(inkRows(two), 37) << "and stays inside the frame";
}

TEST_F(ButtonTest, ADisabledButtonCannotBeClicked) {
  HWND button = Push();
  EnableWindow(button, FALSE);
  Tap(button, 30, 12);
  // Sending WM_KEYDOWN directly skips focus and dispatch, so the disabled button must refuse the
  // key itself.
  SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0);  // as if keys still found it
  EXPECT_TRUE(Commands(parent).empty());
  // The disabled frame is drawn in the gray text color, converted by platform::ToPixel into the
  // form PixelAt returns.
  EXPECT_EQ(PixelAt(button, 0, 12), platform::ToPixel(GetSysColor(COLOR_GRAYTEXT)));
}

TEST_F(ButtonTest, TheParentMayDestroyTheButtonItWasToldOf) {
  // The hook destroys the control named in WM_COMMAND's lParam while the button is still sending
  // BN_CLICKED, by tap and by key alike.
  Hooks()[parent] = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) DestroyWindow(reinterpret_cast<HWND>(lParam));
    return std::nullopt;
  };
  HWND tapped = Push();
  Tap(tapped, 30, 12);
  EXPECT_FALSE(IsWindow(tapped));
  HWND keyed = Box();
  SetFocus(keyed);
  Key(VK_SPACE);
  EXPECT_FALSE(IsWindow(keyed));
  // The tapped button held the stylus capture when it was destroyed; none may remain.
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
