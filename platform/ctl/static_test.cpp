/*
 * Tests the static control through the window-message layer: class lookup, the text's place for
 * each alignment style, wrapping, the colours the parent picks through WM_CTLCOLORSTATIC, grey
 * text when disabled, and STN_CLICKED. Layout is judged only from painted pixels, scanned one
 * column or one row at a time. A control counts as drawing text when enough pixels of a colour
 * appear, not by reading any of its layout values.
 */
#include <gtest/gtest.h>

#include "core/last_error.h"
#include "platform/ctl/ctl_test_support.h"

using namespace ctltest;
using wmtest::Hooks;

namespace {

// Pixels here are 0xRRGGBB, so red sits in the high byte, while RGB(255, 0, 0) as a COLORREF sits
// in the low byte; the colour test relies on the two forms matching after conversion.
constexpr std::uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF, RED = 0xFF0000, BLUE = 0x0000FF;

// Leftmost and rightmost columns holding a pixel of the colour, -1 when none.
std::pair<int, int> InkColumns(HWND control, std::uint32_t ink) {
  RECT r;
  GetClientRect(control, &r);
  int first = -1, last = -1;
  // Each one-pixel-wide strip is counted on its own, so for a 120-wide control the result is the
  // first and last of columns 0 to 119 that hold any ink.
  for (int x = 0; x < r.right; ++x) {
    if (CountPixels(control, {x, 0, x + 1, r.bottom}, ink) == 0) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

using StaticTest = ControlTest;

TEST_F(StaticTest, TheClassesExistWithoutRegistrationAndCannotBeTakenOver) {
  WNDCLASSW info{};
  // The name is asked for in upper case, while the class is made with WC_STATIC.
  EXPECT_TRUE(GetClassInfoW(nullptr, u"STATIC", &info)) << "names compare without case";
  WNDCLASSW mine{};
  mine.lpfnWndProc = DefWindowProcW;
  mine.lpszClassName = u"static";
  // The system class already owns the name in any case, so registration fails instead of replacing
  // the control's procedure.
  EXPECT_EQ(RegisterClassW(&mine), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  HWND label = Create(WC_STATIC, u"Start date:", SS_RIGHT, 10, 10, 100, 16);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(TextOf(label), u"Start date:");
  EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
}

TEST_F(StaticTest, TextStandsWhereTheStyleSays) {
  struct Case {
    DWORD style;
    const char* name;
  };
  for (Case c : {Case{SS_LEFT, "left"}, Case{SS_CENTER, "centre"}, Case{SS_RIGHT, "right"}}) {
    HWND label = Create(WC_STATIC, u"Bleeding:", c.style, 10, 10, 120, 16);
    auto [first, last] = InkColumns(label, BLACK);
    ASSERT_GE(first, 0) << c.name;
    // The label is 120 wide, so its last column is 119; ink ending at column 117 leaves a right
    // gap of 2.
    int leftGap = first, rightGap = 119 - last;
    switch (c.style) {
      case SS_LEFT: EXPECT_LE(leftGap, 2) << c.name; break;
      case SS_RIGHT: EXPECT_LE(rightGap, 2) << c.name; break;
      // Centred text passes when the left and right gaps differ by at most two pixels.
      default: EXPECT_LE(std::abs(leftGap - rightGap), 2) << c.name; break;
    }
    DestroyWindow(label);
  }
}

TEST_F(StaticTest, LongTextWrapsOntoTheNextLine) {
  HWND label = Create(WC_STATIC, u"Select name for backup:", SS_LEFT, 10, 10, 80, 40);
  int rowsWithInk = 0;
  // The 80-pixel width cannot hold the whole text on one line, so inked rows should span more than
  // one line's height.
  for (int y = 0; y < 40; ++y) rowsWithInk += CountPixels(label, {0, y, 80, y + 1}, BLACK) > 0;
  TEXTMETRICW tm{};
  HDC dc = GetDC(label);
  GetTextMetricsW(dc, &tm);
  ReleaseDC(label, dc);
  EXPECT_GT(rowsWithInk, tm.tmHeight) << "two lines of text";
}

TEST_F(StaticTest, TheParentChoosesTheColours) {
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // The hook sets red text on the control's context and hands back a blue brush, which is used to
  // fill the whole client area before the text is drawn.
  Hooks()[parent] = [blue](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_CTLCOLORSTATIC) return std::nullopt;
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
    return reinterpret_cast<LRESULT>(blue);
  };
  HWND label = Create(WC_STATIC, u"Cramps", SS_LEFT, 10, 10, 80, 16);
  EXPECT_GT(CountPixels(label, {0, 0, 80, 16}, RED), 10);
  EXPECT_EQ(CountPixels(label, {0, 0, 80, 16}, BLACK), 0);
  // The bottom-right corner lies past the short text, so it shows the fill brush.
  EXPECT_EQ(PixelAt(label, 79, 15), BLUE);

  // A parent that answers with no brush gets the system's colours.
  Hooks()[parent] = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answering 0 means no brush.
    if (message == WM_CTLCOLORSTATIC) return 0;
    return std::nullopt;
  };
  // Only a repaint after the hook is swapped shows the new colours.
  InvalidateRect(label, nullptr, FALSE);
  Pump();
  EXPECT_GT(CountPixels(label, {0, 0, 80, 16}, BLACK), 10);
  EXPECT_EQ(PixelAt(label, 79, 15), WHITE);
  DestroyWindow(label);
  DeleteObject(blue);
}

TEST_F(StaticTest, NewTextIsShownAndDisabledTextIsGrey) {
  HWND label = Create(WC_STATIC, u"", SS_LEFT, 10, 10, 100, 16);
  // Empty text leaves only the background.
  EXPECT_EQ(CountPixels(label, {0, 0, 100, 16}, BLACK), 0);
  SetWindowTextW(label, u"Mon Jan, 01");
  Pump();
  EXPECT_GT(CountPixels(label, {0, 0, 100, 16}, BLACK), 10);
  EnableWindow(label, FALSE);
  Pump();
  EXPECT_EQ(CountPixels(label, {0, 0, 100, 16}, BLACK), 0);
  // GetSysColor gives a COLORREF; ToPixel turns it into the pixel form CountPixels compares.
  EXPECT_GT(CountPixels(label, {0, 0, 100, 16}, platform::ToPixel(GetSysColor(COLOR_GRAYTEXT))), 10);
}

TEST_F(StaticTest, ATapIsToldOnlyWithTheNotifyStyle) {
  HWND quiet = Create(WC_STATIC, u"quiet", SS_LEFT, 10, 10, 60, 16, 7);
  HWND told = Create(WC_STATIC, u"told", SS_LEFT | SS_NOTIFY, 10, 40, 60, 16, 8);
  Tap(quiet, 5, 5);
  Tap(told, 5, 5);
  // Only the control with SS_NOTIFY, id 8, shows up as an (id, code) pair.
  EXPECT_EQ(Commands(parent), (std::vector<std::pair<int, int>>{{8, STN_CLICKED}}));
}

TEST_F(StaticTest, AParentMayDestroyTheControlWhileItIsTelling) {
  HWND told = Create(WC_STATIC, u"told", SS_LEFT | SS_NOTIFY, 10, 40, 60, 16, 8);
  Hooks()[parent] = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    // The hook destroys the sender, named by lParam, while the control is still inside its own
    // stylus-up handling.
    if (message == WM_COMMAND) DestroyWindow(reinterpret_cast<HWND>(lParam));
    return std::nullopt;
  };
  Tap(told, 5, 5);
  EXPECT_FALSE(IsWindow(told));
}

}  // namespace
