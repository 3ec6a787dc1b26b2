/*
 * Checks ToggleButton through its window messages and the pixels it paints on the shared test
 * screen. Each test builds one 40 by 30 button at (10, 20) under the test parent, then sends
 * BM_SETCHECK, BM_GETCHECK or WM_LBUTTONUP and reads the result back from the screen or from
 * sinks. The frame colours are compared against the button's own COLORREF constants, converted to
 * screen pixels. Because SetCheck redraws only after UpdateWindow, the fixture's SetCheck helper
 * always pumps a repaint before anything is read.
 */
#include "controls/toggle_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/control_test_screen.h"
#include "platform/surface.h"

namespace {

// The screen stores converted pixels, so the button's RGB constants go through the same conversion
// before they are compared.
constexpr std::uint32_t LIGHT = platform::ToPixel(ToggleButton::LIGHT_EDGE);
constexpr std::uint32_t DARK = platform::ToPixel(ToggleButton::DARK_EDGE);
constexpr std::uint32_t FACE = platform::ToPixel(ToggleButton::FACE);
constexpr std::uint32_t BLACK = 0x000000;

// Several Taps can share one log, so the order in which the button calls its sinks shows in the
// order of the entries.
struct Taps : ToggleButtonSink {
  std::vector<std::pair<ToggleButtonSink*, ToggleButton*>>* log;
  explicit Taps(std::vector<std::pair<ToggleButtonSink*, ToggleButton*>>* l) : log(l) {}
  void OnClicked(ToggleButtonSink* sink, ToggleButton* button) override { log->push_back({sink, button}); }
};

// At takes coordinates inside the button and adds X and Y, so (0, 0) is the button's top-left
// pixel on the screen.
class ToggleButtonTest : public controltest::ScreenTest {
 protected:
  static constexpr int X = 10, Y = 20, W = 40, H = 30;

  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(button_.Create(u"°F", X, Y, W, H, parent_, 3004));
    UpdateWindow(parent_);
  }

  std::uint32_t At(int x, int y) const { return platform::Screen().At(X + x, Y + y); }

  void SetCheck(WPARAM state) {
    SendMessageW(button_.Handle(), BM_SETCHECK, state, 0);
    UpdateWindow(parent_);
  }

  // Where the caption's black pixels lie, inside the button.
  RECT CaptionInk() const {
    // Starts as an inverted rectangle (left W, right 0), so a caption with no black pixels gives
    // left >= right, which the centring test asserts against.
    RECT r{W, H, 0, 0};
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        if (At(x, y) != BLACK) continue;
        r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
             std::max<LONG>(r.bottom, y + 1)};
      }
    }
    return r;
  }

  ToggleButton button_;
};

TEST_F(ToggleButtonTest, SetCheckKeepsZeroAndOneAndMakesAnythingElseIndeterminate) {
  const struct {
    WPARAM given;
    int kept;
  } cases[] = {{1, 1}, {0, 0}, {5, 2}, {2, 2}, {static_cast<WPARAM>(-1), 2}};
  for (const auto& c : cases) {
    // The test expects BM_SETCHECK itself to answer 0, whatever state it stores.
    EXPECT_EQ(SendMessageW(button_.Handle(), BM_SETCHECK, c.given, 0), 0);
    EXPECT_EQ(SendMessageW(button_.Handle(), BM_GETCHECK, 0, 0), c.kept) << c.given;
    EXPECT_EQ(button_.GetCheck(), c.kept);
  }
}

TEST_F(ToggleButtonTest, RaisedAndPressedFramesSwapTheirEdgeColoursOverTheFace) {
  struct Look {
    std::uint32_t topLeft, bottomRight;
  };
  auto expectLook = [&](const Look& look, const char* what) {
    // Columns 3 and W - 4 stay clear of the corners, where the two edge pairs meet and overlap.
    for (int x : {3, W / 2, W - 4}) {
      EXPECT_EQ(At(x, 0), look.topLeft) << what << " top edge, x " << x;
      EXPECT_EQ(At(x, 1), look.topLeft) << what << " top edge, x " << x;
      EXPECT_EQ(At(x, H - 2), look.bottomRight) << what << " bottom edge, x " << x;
      EXPECT_EQ(At(x, H - 1), look.bottomRight) << what << " bottom edge, x " << x;
      // Row 2 must already be face colour: the 4-pixel pen is centred on the border, so only rows
      // 0 and 1 carry the edge.
      EXPECT_EQ(At(x, 2), FACE) << what << " the edges are two pixels wide";
    }
    for (int y : {4, H / 2, H - 5}) {
      EXPECT_EQ(At(0, y), look.topLeft) << what << " left edge, y " << y;
      EXPECT_EQ(At(1, y), look.topLeft) << what << " left edge, y " << y;
      EXPECT_EQ(At(W - 1, y), look.bottomRight) << what << " right edge, y " << y;
      EXPECT_EQ(At(W - 2, y), look.bottomRight) << what << " right edge, y " << y;
    }
    EXPECT_EQ(At(3, 3), FACE) << what;
    // The column just left of the button must stay white, so nothing is painted outside the client
    // area.
    EXPECT_EQ(platform::Screen().At(X - 1, Y + H / 2), 0xFFFFFFu) << what << " nothing outside the button";
  };

  expectLook({LIGHT, DARK}, "new button");
  SetCheck(1);
  expectLook({DARK, LIGHT}, "pressed");
  SetCheck(5);
  EXPECT_EQ(button_.GetCheck(), 2);
  expectLook({LIGHT, DARK}, "state 5 stored as 2");
}

TEST_F(ToggleButtonTest, CaptionIsCentredAndMovesOnePixelDownRightWhenPressed) {
  RECT raised = CaptionInk();
  ASSERT_LT(raised.left, raised.right) << "the caption is drawn in black";
  // A centred caption has left + right close to W; for example, ink from 14 to 26 sums to 40.
  EXPECT_LE(std::abs((raised.left + raised.right) - W), 2) << "centred across";
  EXPECT_LE(std::abs((raised.top + raised.bottom) - H), 4) << "centred down";
  SetCheck(1);
  RECT pressed = CaptionInk();
  EXPECT_EQ(pressed.left, raised.left + 1);
  EXPECT_EQ(pressed.top, raised.top + 1);
  EXPECT_EQ(pressed.right, raised.right + 1);
  EXPECT_EQ(pressed.bottom, raised.bottom + 1);
}

TEST_F(ToggleButtonTest, TapTellsEverySinkInOrderAndLeavesTheStateToTheOwner) {
  std::vector<std::pair<ToggleButtonSink*, ToggleButton*>> log;
  Taps first(&log), second(&log);
  LPARAM inside = MAKELPARAM(5, 5);
  // A button-up alone is a tap, because OnStylusUp clicks with no preceding button-down.
  SendMessageW(button_.Handle(), WM_LBUTTONUP, 0, inside);
  EXPECT_TRUE(log.empty()) << "no sinks: the tap goes nowhere";

  button_.AddSink(&first);
  button_.AddSink(&second);
  button_.SetCheck(1);
  SendMessageW(button_.Handle(), WM_LBUTTONUP, 0, inside);
  ASSERT_EQ(log.size(), 2u) << "a pressed button still reports taps";
  EXPECT_EQ(log[0].first, &first);
  EXPECT_EQ(log[1].first, &second);
  EXPECT_EQ(log[0].second, &button_);
  EXPECT_EQ(button_.GetCheck(), 1) << "a tap changes nothing by itself";

  button_.RemoveSink(&first);
  log.clear();
  SendMessageW(button_.Handle(), WM_LBUTTONUP, 0, inside);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].first, &second);
}

}  // namespace
