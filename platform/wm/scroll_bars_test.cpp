#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "platform/test_windows.h"

using namespace wmtest;
namespace input = platform::input;

namespace {

// A 100 x 120 window at (10, 10) with a border and a vertical bar: the bar
// covers x 96..108 and y 11..128 on the screen, its arrows the first and last
// 13 pixels, its track y 24..115.
class StandardBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    window = Make(nullptr, 10, 10, 100, 120, WS_VISIBLE | WS_BORDER | WS_VSCROLL);
    SetRange(0, 100, 10, 0);
    Pump();
    Log().clear();
  }
  void TearDown() override { Reset(); }

  void SetRange(int min, int max, UINT page, int pos, UINT extra = 0) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | extra, min, max, page, pos, 0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
  }
  int ClientWidth() {
    RECT r;
    GetClientRect(window, &r);
    return r.right;
  }
  // The requests in the WM_VSCROLL messages so far, with the position for thumb requests.
  std::vector<std::pair<int, int>> Requests() {
    std::vector<std::pair<int, int>> out;
    for (const Logged& l : Only(WM_VSCROLL)) {
      EXPECT_EQ(l.lParam, 0) << "a standard bar names no control";
      out.emplace_back(LOWORD(l.wParam), HIWORD(l.wParam));
    }
    return out;
  }
  void Tap(int x, int y) {
    input::StylusDown(x, y);
    input::StylusUp(x, y);
    Pump();
  }

  HWND window = nullptr;
};

TEST_F(StandardBarTest, TheBarTakesItsWidthFromTheClientAreaAndGoesWhenEverythingFits) {
  EXPECT_EQ(ClientWidth(), 100 - 2 - GetSystemMetrics(SM_CXVSCROLL));
  SetRange(0, 9, 10, 0);
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_EQ(ClientWidth(), 98);
  ASSERT_FALSE(Only(WM_SIZE).empty());
  EXPECT_EQ(LOWORD(Only(WM_SIZE).back().lParam), 98);

  // Kept but greyed: taps on it do nothing.
  SetRange(0, 9, 10, 0, SIF_DISABLENOSCROLL);
  EXPECT_EQ(ClientWidth(), 85);
  Tap(102, 120);
  EXPECT_TRUE(Requests().empty());

  SetRange(0, 50, 10, 60);
  EXPECT_EQ(ClientWidth(), 85);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 41) << "the last page starts at 41";
}

TEST_F(StandardBarTest, AWindowThatAsksForTheOppositeOnEveryResizeDoesNotToggleTheBarForever) {
  // Needs the bar when it is wide and not when it is narrow: every answer to
  // WM_SIZE undoes the last.
  int sizes = 0;
  Hooks()[window] = [&](HWND w, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_SIZE) return std::nullopt;
    ++sizes;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, LOWORD(lParam) < 90 ? 8 : 11, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &info, TRUE);
    return 0;
  };
  SetRange(0, 8, 10, 0);
  EXPECT_LT(sizes, 4);
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(StandardBarTest, SettingThePositionRedrawsTheThumbInTheFrame) {
  auto at = [](int x, int y) { return platform::Screen().At(x, y); };
  EXPECT_EQ(at(102, 28), 0xC0C0C0u);  // the thumb, at the top of the track
  SetScrollPos(window, SB_VERT, 91, TRUE);
  Pump();
  EXPECT_EQ(at(102, 28), 0xC8C8C8u);
  EXPECT_EQ(at(102, 111), 0xC0C0C0u);  // at the bottom
}

TEST_F(StandardBarTest, TapsOnArrowsAndPageAreasAskTheWindowToScroll) {
  struct Case {
    int y;
    int request;
  } cases[] = {{15, SB_LINEUP}, {125, SB_LINEDOWN}, {80, SB_PAGEDOWN}};
  for (const Case& c : cases) {
    Log().clear();
    Tap(102, c.y);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u) << c.y;
    EXPECT_EQ(requests[0].first, c.request) << c.y;
    EXPECT_EQ(requests[1].first, SB_ENDSCROLL) << c.y;
  }
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 0) << "the bar does not move by itself";
  SetScrollPos(window, SB_VERT, 91, TRUE);
  Log().clear();
  Tap(102, 40);
  ASSERT_FALSE(Requests().empty());
  EXPECT_EQ(Requests()[0].first, SB_PAGEUP);
}

TEST_F(StandardBarTest, TheThumbFollowsADragAndTheOwnerReadsWhereItWasDropped) {
  int trackAtDrop = -1;
  Hooks()[window] = [&](HWND w, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBPOSITION) {
      SCROLLINFO info{sizeof info, SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(w, SB_VERT, &info);
      trackAtDrop = info.nTrackPos;
      EXPECT_EQ(info.nPos, 0);
    }
    return std::nullopt;
  };
  input::StylusDown(102, 28);  // on the thumb (24..32)
  input::StylusMove(150, 28 + 83);  // off the bar, as far down as the thumb goes
  input::StylusMove(102, 28 + 40);
  input::StylusUp(102, 28 + 40);
  Pump();
  auto requests = Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0], std::make_pair(int{SB_THUMBTRACK}, 91));
  EXPECT_EQ(requests[1].first, SB_THUMBTRACK);
  EXPECT_EQ(requests[1].second, 44);  // 40 of 83 pixels of travel over 91 positions
  EXPECT_EQ(requests[2], std::make_pair(int{SB_THUMBPOSITION}, 44));
  EXPECT_EQ(requests[3].first, SB_ENDSCROLL);
  EXPECT_EQ(trackAtDrop, 44);
  SCROLLINFO after{sizeof after, SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
  GetScrollInfo(window, SB_VERT, &after);
  EXPECT_EQ(after.nTrackPos, 0) << "springs back: the owner kept its position";
  EXPECT_TRUE(Only(WM_LBUTTONUP).empty()) << "the bar's stylus stays out of the client area";
}

TEST_F(StandardBarTest, HoldingAnArrowRepeatsUntilLifted) {
  input::StylusDown(102, 125);
  MSG msg;
  while (Requests().size() < 3 && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  input::StylusUp(102, 125);
  Pump();
  auto requests = Requests();
  ASSERT_EQ(requests.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(requests[i].first, SB_LINEDOWN);
  EXPECT_EQ(requests[3].first, SB_ENDSCROLL);
  // The timer went with the lift: a message posted after its period is the next thing the loop sees.
  SetTimer(window, 1, 300, nullptr);
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 1u);
  KillTimer(window, 1);
}

TEST_F(StandardBarTest, DestroyingTheWindowWhileTheBarIsHeldEndsTheHold) {
  HWND other = Make(nullptr, 150, 10, 60, 60);
  input::StylusDown(102, 28);
  Pump();
  DestroyWindow(window);
  input::StylusUp(160, 20);
  Pump();
  ASSERT_FALSE(Only(WM_LBUTTONUP).empty());
  EXPECT_EQ(Only(WM_LBUTTONUP).back().window, other);
}

}  // namespace
