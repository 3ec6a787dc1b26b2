/*
 * Table tests for the viewport arithmetic, the LUNETTA_SCALE parsing and the SDL key mapping, with
 * each failing case labelled in its message.
 */
#include "platform/host/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.h"

namespace platform::host {
namespace {

TEST(ViewportTest, ScreenIsScaledWholeAndCentred) {
  struct Case {
    int windowW, windowH;
    Viewport expected;
  };
  // All cases use a 240x320 screen: 500x700 keeps scale 2 and is centred with (500-480)/2 = 10 and
  // (700-640)/2 = 30.
  const Case cases[] = {
      {480, 640, {2, 0, 0}},     // opened at scale 2
      {500, 700, {2, 10, 30}},   // a bit larger: same scale, centred
      {1080, 2340, {4, 60, 530}},  // a phone's full screen
      {200, 100, {1, 0, 0}},     // smaller than the screen: scale 1, cut
  };
  for (const auto& c : cases) {
    Viewport v = Viewport::Fit(c.windowW, c.windowH, 240, 320);
    EXPECT_EQ(v.scale, c.expected.scale) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(v.left, c.expected.left) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(v.top, c.expected.top) << c.windowW << "x" << c.windowH;
  }
}

TEST(ViewportTest, WindowPixelsMapToTheScreenPixelTheyShow) {
  // Scale 3 with the screen's top left at window (10,20). Each 3x3 block of window pixels shows
  // one screen pixel, so (12,22) is still (0,0), (13,23) is (1,1) and (729,979) is the last pixel,
  // (239,319).
  const Viewport v{3, 10, 20};
  struct Case {
    int x, y;
    LONG sx, sy;
  } const cases[] = {
      {10, 20, 0, 0}, {12, 22, 0, 0}, {13, 23, 1, 1},
      {9, 19, -1, -1},  // the border left of and above the screen
      {10 + 3 * 240 - 1, 20 + 3 * 320 - 1, 239, 319},
  };
  for (const auto& c : cases) {
    POINT p = v.ToScreen(c.x, c.y);
    EXPECT_EQ(p.x, c.sx) << c.x;
    EXPECT_EQ(p.y, c.sy) << c.y;
  }
}

TEST(ScaleTest, ComesFromTheEnvironmentWithinLimits) {
  struct Case {
    const char* value;
    int scale;
    bool reported;
  } const cases[] = {{nullptr, 2, false}, {"", 2, false},  {"1", 1, false},  {"3", 3, false},  {"16", 16, false},
                     {"0", 2, true},      {"17", 2, true}, {"2x", 2, true},  {"-1", 2, true}};
  // Each case sets or unsets the variable before the call, and stderr is captured so that only the
  // rejected values may print. The variable is removed afterwards so later tests do not inherit
  // the last case.
  for (const auto& c : cases) {
    if (c.value) {
      ::setenv("LUNETTA_SCALE", c.value, 1);
    } else {
      ::unsetenv("LUNETTA_SCALE");
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RequestedScale(), c.scale) << (c.value ? c.value : "unset");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(!said.empty(), c.reported) << said;
  }
  ::unsetenv("LUNETTA_SCALE");
}

TEST(KeyTest, SdlKeysBecomeDeviceVirtualKeys) {
  struct Case {
    int sdl;
    UINT vk;
  } const cases[] = {
      {SDLK_LEFT, VK_LEFT},     {SDLK_RIGHT, VK_RIGHT},   {SDLK_UP, VK_UP},         {SDLK_DOWN, VK_DOWN},
      {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_BACKSPACE, VK_BACK}, {SDLK_ESCAPE, VK_ESCAPE},
      {SDLK_TAB, VK_TAB},       {SDLK_RCTRL, VK_CONTROL}, {SDLK_LSHIFT, VK_SHIFT},  {SDLK_a, 'A'},
      {SDLK_z, 'Z'},            {SDLK_0, '0'},            {SDLK_9, '9'},            {SDLK_SPACE, VK_SPACE},
      {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_DELETE, VK_DELETE}, {SDLK_F13, 0},            {SDLK_PRINTSCREEN, 0},
      {SDLK_F1, VK_F1},         {SDLK_F10, VK_F10},       {SDLK_F12, VK_F1 + 11},   {SDLK_APPLICATION, VK_APPS},
      {SDLK_LALT, VK_MENU},
  };
  // SDL_GetKeyName names the failing key; F13 and Print Screen have no device key and must map to
  // 0.
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace platform::host
