/*
 * Drives the scroll-bar control with simulated stylus and keys and reads what its parent was sent.
 * Each tap, key or drag must send one request followed by SB_ENDSCROLL, and the position may
 * change only when the parent sets it. The log is cleared before each action so that Requests sees
 * only what that action caused.
 */
#include <gtest/gtest.h>

#include "platform/ctl/ctl_test_support.h"
#include "platform/scrollbar.h"

using namespace ctltest;

namespace {

// Requests (code, position) of the scroll messages the parent got, checking they name the control.
std::vector<std::pair<int, int>> Requests(UINT message, HWND control) {
  std::vector<std::pair<int, int>> out;
  for (const wmtest::Logged& l : wmtest::Only(message)) {
    EXPECT_EQ(reinterpret_cast<HWND>(l.lParam), control);
    // The low word is the request code and the high word the position it carries.
    out.emplace_back(LOWORD(l.wParam), HIWORD(l.wParam));
  }
  return out;
}

class ScrollBarTest : public ControlTest {
 protected:
  // The diary's bar: 13 wide and 200 tall, days 0 .. 730, the position today's.
  HWND MakeVertical() {
    HWND bar = Create(WC_SCROLLBAR, u"", SBS_VERT, 0, 0, 13, 200, 3003);
    SetScrollRange(bar, SB_CTL, 0, 730, FALSE);
    SetScrollPos(bar, SB_CTL, 365, FALSE);
    return bar;
  }
};

TEST_F(ScrollBarTest, TapsTellTheParentAndLeaveThePositionToIt) {
  HWND bar = MakeVertical();
  // The thumb stands half-way: 13 + (174 - 13) * 365 / 730 = 93 .. 106.
  struct Case {
    int y;
    int request;
  } cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {40, SB_PAGEUP}, {150, SB_PAGEDOWN}};
  for (const Case& c : cases) {
    wmtest::Log().clear();
    Tap(bar, 6, c.y);
    auto requests = Requests(WM_VSCROLL, bar);
    ASSERT_EQ(requests.size(), 2u) << c.y;
    EXPECT_EQ(requests[0].first, c.request) << c.y;
    EXPECT_EQ(requests[1].first, SB_ENDSCROLL) << c.y;
  }
  // Nothing in the parent answers the requests, so the position stays where it was.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 365);
  // The lift gave the capture back.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereThePositionSays) {
  constexpr std::uint32_t FACE = 0xC0C0C0, TRACK = 0xC8C8C8;
  HWND bar = MakeVertical();
  // At position 0 the thumb covers 13..26; at 730 it covers 174..187, a full travel of 161 pixels
  // further on.
  SetScrollPos(bar, SB_CTL, 0, TRUE);
  Pump();
  EXPECT_EQ(PixelAt(bar, 6, 19), FACE);  // the thumb just below the up arrow
  EXPECT_EQ(PixelAt(bar, 6, 180), TRACK);
  SetScrollPos(bar, SB_CTL, 730, TRUE);
  Pump();
  EXPECT_EQ(PixelAt(bar, 6, 19), TRACK);
  EXPECT_EQ(PixelAt(bar, 6, 180), FACE);  // just above the down arrow
}

TEST_F(ScrollBarTest, AHorizontalBarSendsHorizontalRequestsAndTheThumbFollowsADrag) {
  HWND bar = Create(WC_SCROLLBAR, u"", SBS_HORZ, 34, 250, 206, 13, 3003);
  // Range 0..180 at position 0; SetScrollInfo answers with the position taken.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, 180, 0, 0, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 0);
  int trackAtDrop = -1;
  wmtest::Hooks()[parent] = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_HSCROLL && LOWORD(wParam) == SB_THUMBPOSITION) {
      // SIF_TRACKPOS still gives the drop point here, because the tracker ends the drag only after
      // this notification.
      SCROLLINFO now{sizeof now, SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &now);
      trackAtDrop = now.nTrackPos;
      // The owner takes the dropped position, as the views do.
      SetScrollPos(reinterpret_cast<HWND>(lParam), SB_CTL, now.nTrackPos, TRUE);
    }
    return std::nullopt;
  };
  // Track 13 .. 193 (180 pixels), thumb 13 wide: 167 pixels of travel for 180 days.
  Drag(bar, {18, 6}, {18 + 167, 6});
  auto requests = Requests(WM_HSCROLL, bar);
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests.front().first, SB_THUMBTRACK);
  // The drag grabs the thumb 5 pixels in and drops its leading edge at 180, the end of the travel:
  // (167 * 180 + 83) / 167 = 180.
  EXPECT_EQ(requests[requests.size() - 2], std::make_pair(int{SB_THUMBPOSITION}, 180));
  EXPECT_EQ(requests.back().first, SB_ENDSCROLL);
  EXPECT_EQ(trackAtDrop, 180);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 180);
  EXPECT_TRUE(Requests(WM_VSCROLL, bar).empty());
}

TEST_F(ScrollBarTest, KeysScrollAsTheArrowsDo) {
  HWND bar = MakeVertical();
  SetFocus(bar);
  wmtest::Log().clear();
  for (UINT key : {VK_DOWN, VK_PRIOR, VK_HOME}) Key(key);
  auto requests = Requests(WM_VSCROLL, bar);
  std::vector<int> codes;
  for (auto& r : requests) codes.push_back(r.first);
  // Each key sends its request and then SB_ENDSCROLL.
  EXPECT_EQ(codes, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, HoldingRepeatsAndAnArrowOfABarWithNowhereToGoDoesNothing) {
  HWND bar = MakeVertical();
  POINT p = OnScreen(bar, 6, 195);
  platform::input::StylusDown(p.x, p.y);
  MSG msg;
  while (Requests(WM_VSCROLL, bar).size() < 3 && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  // Moved off the arrow, the repetitions pause; the lift still ends the scroll.
  platform::input::StylusMove(p.x + 40, p.y);
  platform::input::StylusUp(p.x + 40, p.y);
  Pump();
  auto requests = Requests(WM_VSCROLL, bar);
  // The press sent the first request and the repeat timer the next two; the lift added
  // SB_ENDSCROLL.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2].first, SB_LINEDOWN);
  EXPECT_EQ(requests[3].first, SB_ENDSCROLL);

  // A range of one value leaves nowhere to go, so the press is refused and nothing is sent.
  SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
  wmtest::Log().clear();
  Tap(bar, 6, 195);
  EXPECT_TRUE(Requests(WM_VSCROLL, bar).empty());
}

TEST_F(ScrollBarTest, AParentThatDestroysTheBarWhileToldEndsTheTapSafely) {
  HWND bar = MakeVertical();
  wmtest::Hooks()[parent] = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    // The parent destroys the bar on its first request.
    if (message == WM_VSCROLL) DestroyWindow(reinterpret_cast<HWND>(lParam));
    return std::nullopt;
  };
  Tap(bar, 6, 195);
  EXPECT_FALSE(IsWindow(bar));
  auto requests = wmtest::Only(WM_VSCROLL);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(LOWORD(requests[0].wParam), SB_LINEDOWN);
  // Losing its capture as it goes ends the scroll; nothing comes after that.
  EXPECT_EQ(LOWORD(requests.back().wParam), requests.size() > 1 ? SB_ENDSCROLL : SB_LINEDOWN);
  EXPECT_LE(requests.size(), 2u);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
