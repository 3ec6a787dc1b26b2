/*
 * Drives SdlHost through SDL's dummy video driver. Each test pushes SDL events into SDL's queue
 * and calls WaitForInput(0), so the host turns them into window messages. wmtest::Pump then
 * delivers those messages, and the wmtest log is checked. The fixture's environment members are
 * built before SetUp runs, so Open already sees the dummy driver and a fixed 240x320 screen.
 * SetHost makes the host the current one and is cleared before the host is destroyed.
 * wmtest::Reset on both sides keeps windows and the log from carrying over between tests.
 */
#include "platform/host/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/test_env_var.h"
#include "platform/surface.h"
#include "platform/test_windows.h"

namespace platform::host {
namespace {

// SDL's dummy video driver: a window that exists only in memory, fed with
// events pushed into SDL's queue as the desktop would send them.
class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wmtest::Reset();
    std::string error;
    host_ = SdlHost::Open("test", error);
    ASSERT_TRUE(host_) << error;
    SetHost(host_.get());
    // A window a bit larger than the screen LUNETTA_SCREEN fixed: the screen
    // sits centred in a border, pixel for pixel.
    SDL_SetWindowSize(host_->Window(), 260, 360);
    // Lets the host take in the resize so that Layout reflects 260x360: (260-240)/2 = 10 and
    // (360-320)/2 = 20, the offsets that every window pixel in the tests below is built from.
    host_->WaitForInput(0);
    ASSERT_EQ(host_->Layout().left, 10);
    ASSERT_EQ(host_->Layout().top, 20);
  }
  void TearDown() override {
    SetHost(nullptr);
    host_.reset();
    wmtest::Reset();
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  static void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  static void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Push(e);
  }

  TestEnvVar driver_{"SDL_VIDEODRIVER", "dummy"}, screen_{"LUNETTA_SCREEN", "240x320"};
  // No desktop bus: SDL would otherwise try to start one.
  TestEnvVar bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
      systemBus_{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent"};
  std::unique_ptr<SdlHost> host_;
};

TEST_F(SdlHostTest, EventsBecomeStylusKeysAndCharactersInScreenPixels) {
  HWND w = wmtest::Make(nullptr, 0, 0, 240, 320, WS_POPUP | WS_VISIBLE);
  SetFocus(w);
  wmtest::Pump();
  wmtest::Log().clear();

  // Window (5,5) lies at screen (-5,-15), outside the screen, so neither this press nor its
  // release may reach w.
  Button(SDL_MOUSEBUTTONDOWN, 5, 5);   // in the border: no stylus
  Button(SDL_MOUSEBUTTONUP, 5, 5);
  Motion(100, 100);                    // no stylus touches
  Button(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
  // Window (17,29) minus the layout's (10,20) is screen (7,9), the first expected message; the
  // move and the release then land at (20,21) while the button is held, so the move carries
  // MK_LBUTTON.
  Button(SDL_MOUSEBUTTONDOWN, 10 + 7, 20 + 9);
  Motion(10 + 20, 20 + 21);
  Button(SDL_MOUSEBUTTONUP, 10 + 20, 20 + 21);
  Key(SDL_KEYDOWN, SDLK_LEFT);
  Key(SDL_KEYUP, SDLK_LEFT);
  Key(SDL_KEYDOWN, SDLK_F13);  // no device key
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // U+00E9 fits in 16 bits, but U+1F600 does not, so it must arrive as the pair 0xD83D, 0xDE00
  // listed below.
  std::strcpy(text.text.text, "\xC3\xA9\xF0\x9F\x98\x80");  // e acute, a grinning face
  Push(text);
  // One call handles everything queued above, in order; Pump then delivers what was posted to w.
  host_->WaitForInput(0);
  wmtest::Pump();

  struct Expected {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } const expected[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9)}, {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 21)},
      {WM_LBUTTONUP, 0, MAKELPARAM(20, 21)},          {WM_KEYDOWN, VK_LEFT, 0},
      {WM_KEYUP, VK_LEFT, 0},                         {WM_CHAR, 0xE9, 0},
      {WM_CHAR, 0xD83D, 0},                           {WM_CHAR, 0xDE00, 0},
  };
  std::vector<wmtest::Logged> input;
  // Keeps only w's key messages (WM_KEYDOWN to WM_CHAR) and mouse messages (WM_MOUSEMOVE to
  // WM_LBUTTONUP), so focus, paint and other logged messages cannot shift the comparison.
  for (const auto& l : wmtest::Log())
    if (l.window == w && ((l.message >= WM_KEYDOWN && l.message <= WM_CHAR) ||
                          (l.message >= WM_MOUSEMOVE && l.message <= WM_LBUTTONUP)))
      input.push_back(l);
  ASSERT_EQ(input.size(), std::size(expected));
  for (size_t i = 0; i < input.size(); ++i) {
    EXPECT_EQ(input[i].message, expected[i].message) << i;
    // Only the low 16 bits of wParam are compared, and lParam is checked for mouse messages alone,
    // where it holds the screen point.
    EXPECT_EQ(input[i].wParam & 0xFFFF, expected[i].wParam) << i;
    if (expected[i].message < WM_KEYDOWN || expected[i].message > WM_CHAR) {
      EXPECT_EQ(input[i].lParam, expected[i].lParam) << i;
    }
  }

  // Closing the host window closes the window in front.
  SDL_Event quit{};
  // SDL_QUIT must become a single WM_CLOSE to the window in front, whose default handling then
  // destroys it.
  quit.type = SDL_QUIT;
  Push(quit);
  host_->WaitForInput(0);
  wmtest::Pump();
  EXPECT_EQ(wmtest::Only(WM_CLOSE).size(), 1u);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(SdlHostTest, PresentedPixelsAreShownOnceTheProgramWaits) {
  Surface& screen = Screen();
  // Screen() is shared by every test, so it is copied here and restored at the end.
  const Surface saved = screen;
  screen.Row(0)[0] = 0xFF0000;
  screen.Row(1)[1] = 0x00FF00;
  host_->Present({0, 0, 2, 2});
  SDL_Surface* window = SDL_GetWindowSurface(host_->Window());
  ASSERT_NE(window, nullptr);
  auto shown = [&](int x, int y) {
    Uint32 p = 0;
    // Reads one window pixel at whatever byte width the surface uses, then turns it into 0xRRGGBB
    // to compare with screen pixels.
    std::memcpy(&p, static_cast<Uint8*>(window->pixels) + y * window->pitch + x * window->format->BytesPerPixel,
                window->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(p, window->format, &r, &g, &b);
    return Uint32(r) << 16 | Uint32(g) << 8 | b;
  };
  // Window (10,20) shows screen (0,0); before the wait it must not be red yet, because Present
  // alone does not reach the window.
  const Uint32 before = shown(10, 20);
  EXPECT_NE(before, 0xFF0000u) << "not shown before the program waits";
  host_->WaitForInput(0);
  EXPECT_EQ(shown(10, 20), 0xFF0000u);
  EXPECT_EQ(shown(11, 21), 0x00FF00u);
  // The layout is one to one here, so window (11,20) shows screen pixel (1,0), which was left
  // unchanged; a scaled-up copy would repeat red there.
  EXPECT_EQ(shown(11, 20), screen.At(1, 0)) << "each pixel once, not blown up";
  EXPECT_EQ(shown(9, 19), 0u) << "the border stays black";
  screen = saved;
}

// Without LUNETTA_SCREEN the window is the screen: a new window size becomes
// the screen's before the next message, and a window that filled the old
// screen fills the new one.
TEST(SdlHostResizeTest, TheScreenFollowsTheWindow) {
  TestEnvVar driver{"SDL_VIDEODRIVER", "dummy"}, screenSize{"LUNETTA_SCREEN", nullptr}, scale{"LUNETTA_SCALE", "1"};
  TestEnvVar bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
      systemBus{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent"};
  wmtest::Reset();
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open("test", error);
  ASSERT_TRUE(host) << error;
  SetHost(host.get());
  int w = 0, h = 0;
  SDL_GetWindowSize(host->Window(), &w, &h);
  EXPECT_EQ(Screen().width, w);
  EXPECT_EQ(Screen().height, h);
  HWND full = wmtest::Make(nullptr, 0, 0, Screen().width, Screen().height, WS_POPUP | WS_VISIBLE);

  // WaitForInput takes in the resize and makes 400x300 the screen; Pump then delivers the
  // resulting messages, including the new size of the full window.
  SDL_SetWindowSize(host->Window(), 400, 300);
  host->WaitForInput(0);
  wmtest::Pump();
  EXPECT_EQ(Screen().width, 400);
  EXPECT_EQ(Screen().height, 300);
  EXPECT_EQ(host->Layout().left, 0);
  RECT r{};
  GetWindowRect(full, &r);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 300);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 400);

  SetHost(nullptr);
  host.reset();
  wmtest::Reset();
}

}  // namespace
}  // namespace platform::host
