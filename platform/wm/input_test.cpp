/*
 * Tests how host input reaches windows: a stylus press goes to the topmost visible, enabled window
 * under it in client coordinates, keys go to the focus, and taps move activation, capture and
 * focus. Each fixture test starts from Reset and builds a top-level frame at (10,10), a panel
 * inside it and a button inside the panel. It pumps the creation traffic and then clears the log,
 * so Log, Only and Taps see only what the test itself causes. The input:: calls only queue input,
 * and nothing is routed until Pump takes it out.
 */
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/test_windows.h"
#include "platform/window.h"

using namespace wmtest;
namespace input = platform::input;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    frame = Make(nullptr, 10, 10, 200, 200);
    panel = Make(frame, 20, 20, 100, 100, WS_VISIBLE, 1);
    button = Make(panel, 10, 10, 30, 30, WS_VISIBLE, 2);
    // The creation messages are drained before the log is cleared, so they never show up in a
    // test's counts.
    Pump();
    Log().clear();
  }
  void TearDown() override { Reset(); }

  // Where the stylus messages went: window, message, client x and y.
  std::vector<std::tuple<HWND, UINT, int, int>> Taps() {
    std::vector<std::tuple<HWND, UINT, int, int>> out;
    for (const Logged& l : Log()) {
      // This range covers move, press and lift in the client area, so non-client stylus messages
      // are left out.
      if (l.message >= WM_MOUSEMOVE && l.message <= WM_LBUTTONUP) {
        out.emplace_back(l.window, l.message, GET_X_LPARAM(l.lParam), GET_Y_LPARAM(l.lParam));
      }
    }
    return out;
  }

  HWND frame, panel, button;
};

TEST_F(InputTest, TheStylusGoesToTheTopmostWindowUnderItInClientCoordinates) {
  // Screen (45,46) is frame 10 + panel 20 + button 10 + (5,6), giving button client (5,6). The
  // lift at (80,35) is past the button's screen span of 40..70, so it lands in the panel at client
  // (50,5).
  input::StylusDown(10 + 20 + 10 + 5, 10 + 20 + 10 + 6);
  input::StylusUp(10 + 20 + 50, 10 + 20 + 5);
  Pump();
  auto taps = Taps();
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0], std::make_tuple(button, WM_LBUTTONDOWN, 5, 6));
  EXPECT_EQ(taps[1], std::make_tuple(panel, WM_LBUTTONUP, 50, 5)) << "no capture unless asked for";
  EXPECT_EQ(Only(WM_LBUTTONDOWN)[0].wParam, MK_LBUTTON);
}

TEST_F(InputTest, CaptureTakesTheStylusEverywhereUntilReleased) {
  // The hook takes the capture on the press and gives it up on the lift, so that moves and lifts
  // anywhere report relative to the button's client origin at screen (40,40).
  Hooks()[button] = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_LBUTTONDOWN) SetCapture(window);
    if (message == WM_LBUTTONUP) ReleaseCapture();
    return 0;
  };
  input::StylusDown(45, 45);
  input::StylusMove(5, 300);  // queued before the press set the capture: routed when taken out
  input::StylusUp(0, 0);
  // Screen y 105 is below the button (40..70) but inside the panel (30..130), so once the capture
  // is gone this press goes to the panel.
  input::StylusDown(45, 45 + 60);
  Pump();
  auto taps = Taps();
  ASSERT_EQ(taps.size(), 4u);
  EXPECT_EQ(taps[1], std::make_tuple(button, WM_MOUSEMOVE, 5 - 40, 300 - 40));
  EXPECT_EQ(taps[2], std::make_tuple(button, WM_LBUTTONUP, -40, -40));
  EXPECT_EQ(std::get<0>(taps[3]), panel);
  std::vector<Logged> changed = Only(WM_CAPTURECHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].window, button);
  // lParam 0 means no window took the capture over.
  EXPECT_EQ(changed[0].lParam, 0);
}

TEST_F(InputTest, DisabledWindowsAndTheirChildrenGetNoInput) {
  SetFocus(button);
  SetCapture(button);
  // Disabling the panel is expected to drop the button's capture and focus.
  EnableWindow(panel, FALSE);
  EXPECT_EQ(GetCapture(), nullptr) << "disabling drops the capture inside";
  EXPECT_NE(GetFocus(), button) << "and the focus";
  Log().clear();
  input::StylusDown(45, 45);  // on the button inside the disabled panel
  input::KeyDown('X');
  Pump();
  auto taps = Taps();
  ASSERT_EQ(taps.size(), 1u);
  // The walk down from the frame stops at the disabled panel, so the frame takes the tap at
  // HTCLIENT.
  EXPECT_EQ(std::get<0>(taps[0]), frame) << "the tap falls through to the enabled parent";
  EXPECT_EQ(Only(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Only(WM_KEYDOWN)[0].window, frame);

  EnableWindow(panel, TRUE);
  EnableWindow(frame, FALSE);
  Log().clear();
  input::StylusDown(45, 45);
  input::KeyDown('X');
  Pump();
  EXPECT_TRUE(Taps().empty()) << "a disabled top-level window takes nothing";
  EXPECT_TRUE(Only(WM_KEYDOWN).empty());
}

TEST_F(InputTest, KeysGoToTheFocusAndFocusChangesAreAnnounced) {
  SetFocus(panel);
  Log().clear();
  // SetFocus returns the window that had the focus before.
  EXPECT_EQ(SetFocus(button), panel);
  std::vector<Logged> kill = Only(WM_KILLFOCUS), set = Only(WM_SETFOCUS);
  ASSERT_EQ(kill.size(), 1u);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(kill[0].window, panel);
  // The losing window is told who gains the focus, and the gaining window is told who lost it.
  EXPECT_EQ(kill[0].wParam, reinterpret_cast<WPARAM>(button));
  EXPECT_EQ(set[0].wParam, reinterpret_cast<WPARAM>(panel));
  input::KeyDown(VK_LEFT);
  input::Char(u'é');
  Pump();
  EXPECT_EQ(Only(WM_KEYDOWN).at(0).window, button);
  EXPECT_EQ(Only(WM_CHAR).at(0).wParam, u'é');

  ShowWindow(button, SW_HIDE);
  EXPECT_EQ(GetFocus(), panel) << "hiding the focused window hands the focus to its parent";
  DestroyWindow(panel);
  EXPECT_EQ(GetFocus(), frame);
}

TEST_F(InputTest, ATapActivatesItsTopLevelWindow) {
  HWND other = Make(nullptr, 0, 0, 5, 5);
  ASSERT_EQ(GetActiveWindow(), other);
  Log().clear();
  // Screen (100,150) lies inside the frame but below the panel's rows 30..130, and outside the 5x5
  // window, so the frame's client area takes it.
  input::StylusDown(100, 150);
  Pump();
  EXPECT_EQ(GetActiveWindow(), frame);
  std::vector<Logged> activations = Only(WM_ACTIVATE);
  // The previously active window hears WA_INACTIVE before the frame hears WA_CLICKACTIVE.
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].window, other);
  EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
  EXPECT_EQ(activations[1].window, frame);
  EXPECT_EQ(LOWORD(activations[1].wParam), WA_CLICKACTIVE);
  EXPECT_EQ(GetFocus(), frame) << "the default activation takes the focus";
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), frame) << "and comes to the top";
}

TEST_F(InputTest, ANonActivatingPopupTakesTheStylusButLeavesActivationAndFocus) {
  SetFocus(button);
  HWND dropDown = Make(frame, 150, 150, 40, 40, WS_POPUP | WS_VISIBLE, 0, WS_EX_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), frame) << "showing it does not activate it";
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), dropDown);
  Log().clear();
  input::StylusDown(160, 160);
  input::KeyDown('X');
  Pump();
  // A popup is placed in screen coordinates, so the tap at (160,160) lands at client (10,10).
  EXPECT_EQ(Taps().at(0), std::make_tuple(dropDown, WM_LBUTTONDOWN, 10, 10));
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_TRUE(Only(WM_ACTIVATE).empty());
  EXPECT_EQ(Only(WM_KEYDOWN).at(0).window, button) << "keys still go to the focus";
}

TEST_F(InputTest, AnOwnerComesBackWhenItsDialogGoesAway) {
  HWND dialog = Make(frame, 20, 20, 100, 100, WS_POPUP | WS_VISIBLE);
  EnableWindow(frame, FALSE);
  ASSERT_EQ(GetActiveWindow(), dialog);
  // Destroying the dialog while its owner is disabled leaves no window to activate. Enabling the
  // owner is what brings the activation and focus back.
  DestroyWindow(dialog);  // the owner is still disabled here, as in the program's owner loop
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EnableWindow(frame, TRUE);
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetFocus(), frame);
}

TEST_F(InputTest, ClosingTheHostWindowClosesTheActiveWindow) {
  input::Quit();
  Pump();
  // Quit posts WM_CLOSE to the active window, and the default procedure destroys it.
  EXPECT_FALSE(IsWindow(frame));
  input::Quit();
  MSG msg;
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0)) << "with no window left it is a quit request";
}

TEST_F(InputTest, ForegroundWithTheOwnedWindowsBitActivatesTheWaitingDialog) {
  HWND dialog = Make(frame, 20, 20, 100, 100, WS_POPUP | WS_VISIBLE);
  EnableWindow(frame, FALSE);
  HWND other = Make(nullptr, 0, 0, 5, 5);
  ASSERT_EQ(GetActiveWindow(), other);
  // The frame's handle is passed with its low bit set. The dialog waiting on the disabled frame,
  // not the frame itself, is then activated and brought to the top with the frame just below it.
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(frame) | 1)));
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), dialog);
  EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), frame);
}

}  // namespace

// A tap that starts on a window's bare client area beside a control smaller
// than 7 mm at the logical DPI goes to that control, moved onto its edge for
// the whole gesture; farther off, or beside a large enough control, it stays.
TEST(NearTaps, ATapBesideASmallControlGoesToItWhileItIsHeld) {
  // The frame and the panel both sit at (0,0), so panel client points are also screen points.
  struct Case {
    int dpi;
    POINT at;        // in the panel's client area
    bool toSmall;    // else the panel takes it
    POINT inSmall;   // where the small control sees the press
  };
  // The small control: panel x 60..80, y 60..72. At 96 DPI its target is
  // 27 pixels: 4 more each side across, 8 up and down; at 192 DPI 54.
  const Case cases[] = {
      {96, {70, 76}, true, {10, 11}},   // 4 below
      {96, {58, 65}, true, {0, 5}},     // 2 left
      {96, {70, 80}, false, {}},        // 8 below, past the last row: too far
      {96, {90, 65}, false, {}},        // 10 right
      {192, {70, 90}, true, {10, 11}},  // 18 below, inside the larger target
  };
  // Every case rebuilds its windows after Reset, so one case's DPI and state never carry into the
  // next.
  for (const Case& c : cases) {
    Reset();
    platform::SetLogicalDpi(c.dpi);
    HWND frame = Make(nullptr, 0, 0, 200, 200);
    HWND panel = Make(frame, 0, 0, 150, 150, WS_VISIBLE, 1);
    HWND small = Make(panel, 60, 60, 20, 12, WS_VISIBLE, 2);
    Pump();
    Log().clear();
    input::StylusDown(c.at.x, c.at.y);
    // The move and the lift are shifted by as much as the press was. Example: at 96 DPI, (70,76)
    // is grown into the control's rows 52..80 and clamped to (70,71), which is small-control
    // client (10,11). The shift (0,-5) then applies to the lift too.
    input::StylusMove(c.at.x + 1, c.at.y);
    input::StylusUp(c.at.x + 1, c.at.y);
    Pump();
    std::vector<Logged> downs = Only(WM_LBUTTONDOWN), ups = Only(WM_LBUTTONUP);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    if (c.toSmall) {
      EXPECT_EQ(downs[0].window, small) << c.dpi << " " << c.at.x << "," << c.at.y;
      EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), c.inSmall.x);
      EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), c.inSmall.y);
      // The lift, one pixel on, is moved by as much: still inside.
      EXPECT_EQ(ups[0].window, small);
      EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), c.inSmall.x + 1);
      EXPECT_EQ(GET_Y_LPARAM(ups[0].lParam), c.inSmall.y);
    } else {
      EXPECT_EQ(downs[0].window, panel) << c.dpi << " " << c.at.x << "," << c.at.y;
      EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), c.at.x);
    }
  }
  // The default DPI is restored so that later tests see 96.
  platform::SetLogicalDpi(96);
  Reset();
}
