/*
 * Checks StartHost's two outcomes that open no window. With no display set it fails with a
 * message, and in headless mode it succeeds; in both cases the current host stays the one that was
 * there before.
 */
#include "platform/start_host.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "core/test_env_var.h"

namespace platform {
namespace {

TEST(StartHostTest, WithoutADisplayItSaysSoAndFails) {
  TestEnvVar headless("LUNETTA_HEADLESS", nullptr), x("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      driver("SDL_VIDEODRIVER", nullptr);
  // Only the address is kept, to show afterwards that the current host was not replaced.
  Host* before = &CurrentHost();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(StartHost("Lunetta"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n");
  EXPECT_EQ(&CurrentHost(), before) << "the headless host stays";
}

TEST(StartHostTest, HeadlessWhenAskedEvenWithADisplay) {
  TestEnvVar headless("LUNETTA_HEADLESS", "1"), x("DISPLAY", ":12345");
  Host* before = &CurrentHost();
  EXPECT_TRUE(StartHost("Lunetta"));
  EXPECT_EQ(&CurrentHost(), before);
  StopHost();
}

}  // namespace
}  // namespace platform
