/*
 * Google Test cases that paint real pixels on the screen surface and read them back, checking what
 * the window manager draws and in what order. They cover class-brush erases clipped to ancestors,
 * drawing clipped to the update rectangle, back-to-front repaint of overlapping siblings, windows
 * and frames painted early and then again, frames around client areas, and what the host is told.
 * Colored registers a class with a solid background once per name, MakeIn creates a window in that
 * class, and At reads one screen pixel. RecordingHost replaces the host for two cases, keeping
 * every Present rectangle and WaitForInput timeout instead of acting on them.
 */
#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/surface.h"
#include "platform/test_windows.h"
#include "platform/window.h"

using namespace wmtest;

namespace {

// Pixels as At returns them, red in the top byte of 24 bits; COLORREFs from RGB or GetSysColor go
// through ToPixel before they are compared.
constexpr std::uint32_t RED = 0xFF0000, BLUE = 0x0000FF, GREEN = 0x00FF00, WHITE = 0xFFFFFF, BLACK = 0x000000;

// The class is registered only when GetClassInfoW does not find it, so a later call with the same
// name keeps the first brush and procedure.
LPCWSTR Colored(LPCWSTR name, COLORREF color) {
  WNDCLASSW c{};
  if (!GetClassInfoW(nullptr, name, &c)) {
    c.lpfnWndProc = LoggingProc;
    c.hbrBackground = CreateSolidBrush(color);
    c.lpszClassName = name;
    RegisterClassW(&c);
  }
  return name;
}

// A parent makes the window WS_CHILD, so its x and y count from the parent's client origin.
HWND MakeIn(LPCWSTR cls, HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE, DWORD exStyle = 0) {
  return CreateWindowExW(exStyle, cls, u"", style | (parent ? WS_CHILD : 0), x, y, w, h, parent, nullptr, nullptr,
                         nullptr);
}

std::uint32_t At(int x, int y) { return platform::Screen().At(x, y); }

// Records what the window manager asks of the host.
struct RecordingHost : platform::Host {
  std::vector<RECT> presented;
  std::vector<int> waits;
  // WaitForInput returns at once, so a GetMessageW waiting for a timer spins until it is due,
  // while each requested timeout is recorded.
  void WaitForInput(int timeout_ms) override { waits.push_back(timeout_ms); }
  void Present(const RECT& dirty) override { presented.push_back(dirty); }
};

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    RECT all{0, 0, platform::Screen().width, platform::Screen().height};
    HDC dc = GetDC(nullptr);
    // The whole screen starts black, so any pixel no window painted reads BLACK.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(nullptr, dc);
  }
  void TearDown() override {
    // The recording hosts live on the test body's stack and are gone by now, so the pointer is
    // cleared before Reset runs.
    platform::SetHost(nullptr);
    Reset();
  }
};

TEST_F(PaintTest, ErasingFillsTheClassBrushInsideTheAncestorsOnly) {
  HWND top = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 10, 10, 40, 40);
  HWND child = MakeIn(Colored(u"WmBlue", RGB(0, 0, 255)), top, 30, 30, 40, 40);
  Pump();
  EXPECT_EQ(At(10, 10), RED);
  EXPECT_EQ(At(39, 39), RED);
  // The child starts at (30, 30) in top's client area, which is (40, 40) on screen.
  EXPECT_EQ(At(40, 40), BLUE) << "the child at (30, 30) of its parent";
  EXPECT_EQ(At(49, 49), BLUE);
  // top's client ends at x = 50 and y = 50, which cuts off the child's remaining 30 pixels.
  EXPECT_EQ(At(50, 50), BLACK) << "nothing of the child outside its parent";
  EXPECT_EQ(At(9, 9), BLACK);
  EXPECT_EQ(At(60, 20), BLACK);
  (void)child;
}

TEST_F(PaintTest, APaintDrawsOnlyInsideTheUpdateRectangle) {
  HWND w = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 0, 0, 50, 50);
  Pump();
  Hooks()[w] = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // rcPaint is the invalid (5, 5, 10, 10) in client coordinates; fErase stays FALSE because the
    // invalidation asked for no erase.
    EXPECT_EQ(ps.rcPaint.left, 5);
    EXPECT_EQ(ps.rcPaint.bottom, 10);
    EXPECT_FALSE(ps.fErase);
    RECT all{0, 0, 50, 50};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, green);
    DeleteObject(green);
    EndPaint(window, &ps);
    return 0;
  };
  RECT part{5, 5, 10, 10};
  InvalidateRect(w, &part, FALSE);
  Pump();
  EXPECT_EQ(At(5, 5), GREEN);
  EXPECT_EQ(At(9, 9), GREEN);
  // Right and bottom edges are exclusive, so (10, 10) lies outside the update rectangle even
  // though the hook filled all 50 by 50 pixels.
  EXPECT_EQ(At(10, 10), RED);
  EXPECT_EQ(At(4, 5), RED);
}

TEST_F(PaintTest, WindowsAboveARepaintedOneAreRepaintedAfterIt) {
  HWND top = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 0, 0, 100, 100);
  HWND low = MakeIn(Colored(u"WmGreen", RGB(0, 255, 0)), top, 0, 0, 60, 60);
  HWND high = MakeIn(Colored(u"WmBlue", RGB(0, 0, 255)), top, 40, 40, 40, 40);
  BringWindowToTop(high);
  Pump();
  ASSERT_EQ(At(50, 50), BLUE);
  InvalidateRect(low, nullptr, TRUE);
  // top's erase paints red over both children, so they must repaint after it in back-to-front
  // order.
  InvalidateRect(top, nullptr, TRUE);
  Pump();
  EXPECT_EQ(At(50, 50), BLUE) << "the upper sibling painted last";
  EXPECT_EQ(At(30, 30), GREEN) << "the child painted after its parent";
  EXPECT_EQ(At(90, 90), RED);
  ShowWindow(high, SW_HIDE);
  Pump();
  // Hiding high exposes (40, 40, 80, 80): low repaints (50, 50) and top repaints (70, 70), which
  // low does not reach.
  EXPECT_EQ(At(50, 50), GREEN) << "what a hidden window covered shows again";
  EXPECT_EQ(At(70, 70), RED);
}

TEST_F(PaintTest, AWindowPaintedAheadOfItsTurnIsPaintedAgainAfterThoseBelow) {
  HWND top = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 0, 0, 100, 100);
  HWND child = MakeIn(Colored(u"WmBlue", RGB(0, 0, 255)), top, 10, 10, 20, 20);
  Pump();
  Log().clear();
  InvalidateRect(top, nullptr, TRUE);
  // Painted first, the child is covered again by its parent's erase, so its update rectangle is
  // left pending and it is painted a second time.
  UpdateWindow(child);  // before its parent, whose erase then covers it
  Pump();
  EXPECT_EQ(At(15, 15), BLUE);
  // Three paints: the child, then top, then the child again.
  EXPECT_EQ(Only(WM_PAINT).size(), 3u) << "the child twice";
}

// The frame too: a field whose frame was drawn before its parent's erase
// (the first paint of a view whose fields are filled as it is made) keeps it.
TEST_F(PaintTest, AFramePaintedAheadOfItsTurnIsPaintedAgainAfterThoseBelow) {
  // A static edge gives the field a frame; drawn before top's erase, the frame too must be marked
  // for another paint.
  HWND top = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 0, 0, 100, 100);
  HWND field = MakeIn(Colored(u"WmBlue", RGB(0, 0, 255)), top, 10, 10, 20, 20, WS_VISIBLE, WS_EX_STATICEDGE);
  Pump();
  InvalidateRect(top, nullptr, TRUE);
  UpdateWindow(field);  // frame and client before the parent, whose erase then covers both
  Pump();
  EXPECT_EQ(At(10, 10), platform::ToPixel(GetSysColor(COLOR_BTNSHADOW))) << "the static edge";
  EXPECT_EQ(At(15, 15), BLUE);
}

TEST_F(PaintTest, FramesAreDrawnAroundTheClientArea) {
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // A caption gives top a one-pixel border and a caption row above the client area.
  HWND top = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 0, 0, 100, 100, WS_VISIBLE | WS_CAPTION);
  HWND edged = MakeIn(Colored(u"WmBlue", RGB(0, 0, 255)), top, 10, 10, 20, 20, WS_VISIBLE, WS_EX_STATICEDGE);
  HWND boxed = MakeIn(Colored(u"WmBlue", RGB(0, 0, 255)), top, 40, 10, 20, 20, WS_VISIBLE | WS_BORDER);
  Pump();
  EXPECT_EQ(At(0, 0), BLACK) << "border";
  EXPECT_EQ(At(50, 1), platform::ToPixel(GetSysColor(COLOR_ACTIVECAPTION))) << "the active caption";
  EXPECT_EQ(At(50, 1 + caption), RED) << "client below the caption";
  // Child positions count from top's client origin, one pixel right of the screen edge and 1 +
  // caption pixels down.
  const int y = 1 + caption + 10;
  EXPECT_EQ(At(1 + 10, y), platform::ToPixel(GetSysColor(COLOR_BTNSHADOW))) << "static edge";
  EXPECT_EQ(At(1 + 11, y + 1), BLUE);
  EXPECT_EQ(At(1 + 40, y), BLACK) << "a child's border";
  EXPECT_EQ(At(1 + 41, y + 1), BLUE);

  // A second top-level window takes activation, so top's caption is repainted in the inactive
  // colour.
  HWND other = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 200, 200, 10, 10);
  Pump();
  EXPECT_EQ(At(50, 1), platform::ToPixel(GetSysColor(COLOR_INACTIVECAPTION))) << "repainted inactive";
  (void)edged, (void)boxed, (void)other;
}

TEST_F(PaintTest, TheHostIsShownWhatChangedAndWaitedOnForTimers) {
  RecordingHost host;
  platform::SetHost(&host);
  HWND w = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 10, 20, 30, 40);
  Pump();
  ASSERT_FALSE(host.presented.empty());
  EXPECT_EQ(host.presented.back().left, 10);
  // The window's rectangle on screen is (10, 20, 40, 60), the bottom being 20 + 40.
  EXPECT_EQ(host.presented.back().bottom, 60);

  SetTimer(w, 1, 50, nullptr);
  host.waits.clear();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) DispatchMessageW(&msg);
  ASSERT_FALSE(host.waits.empty());
  EXPECT_GT(host.waits.front(), 0);
  // The first wait must be positive and no longer than the 50 ms timer.
  EXPECT_LE(host.waits.front(), 50) << "GetMessageW waits no longer than the next timer";
}

TEST_F(PaintTest, DrawingThroughAHeldContextIsShownBeforeTheProgramWaits) {
  // A stylus drag keeps its window's context between moves; what it draws
  // must reach the display while the stylus is still down.
  RecordingHost host;
  platform::SetHost(&host);
  HWND w = MakeIn(Colored(u"WmRed", RGB(255, 0, 0)), nullptr, 10, 20, 30, 40);
  Pump();
  HDC dc = GetDC(w);
  host.presented.clear();
  RECT dot{0, 0, 2, 2};
  FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  MSG msg;
  // The dot is drawn at client (0, 0), i.e. screen (10, 20); PeekMessageW presents the held
  // context's whole clip before ReleaseDC.
  PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  ASSERT_EQ(host.presented.size(), 1u);
  EXPECT_EQ(host.presented[0].left, 10);
  EXPECT_EQ(host.presented[0].top, 20);
  ReleaseDC(w, dc);
}

}  // namespace
