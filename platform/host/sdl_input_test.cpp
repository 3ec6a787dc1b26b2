#include "platform/host/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.h"

namespace platform::host {
namespace {

TEST(ViewportTest, TheScreenIsShownPixelForPixelCentredInALargerWindow) {
  struct Case {
    int windowW, windowH;
    Viewport expected;
  };
  const Case cases[] = {
      {480, 640, {0, 0}},     // the window is the screen
      {500, 700, {10, 30}},   // larger than a fixed screen: centred
      {200, 100, {0, 0}},     // smaller: cut at the right and bottom
  };
  for (const auto& c : cases) {
    Viewport v = Viewport::Fit(c.windowW, c.windowH, 480, 640);
    EXPECT_EQ(v.left, c.expected.left) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(v.top, c.expected.top) << c.windowW << "x" << c.windowH;
  }
  const Viewport v{10, 20};
  EXPECT_EQ(v.ToScreen(10, 20).x, 0);
  EXPECT_EQ(v.ToScreen(13, 23).y, 3);
  EXPECT_EQ(v.ToScreen(9, 19).x, -1);  // the border left of and above the screen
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
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace platform::host
