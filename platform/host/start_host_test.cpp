#include "platform/host/start_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/host.h"

namespace platform {
namespace {

// Sets or clears an environment variable for one test and puts it back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StartHostTest, WithoutADisplayItSaysSoAndFails) {
  EnvVar headless("LUNETTA_HEADLESS", nullptr), x("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      driver("SDL_VIDEODRIVER", nullptr);
  Host* before = &CurrentHost();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(StartHost("Lunetta"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n");
  EXPECT_EQ(&CurrentHost(), before) << "the headless host stays";
}

TEST(StartHostTest, HeadlessWhenAskedEvenWithADisplay) {
  EnvVar headless("LUNETTA_HEADLESS", "1"), x("DISPLAY", ":12345");
  Host* before = &CurrentHost();
  EXPECT_TRUE(StartHost("Lunetta"));
  EXPECT_EQ(&CurrentHost(), before);
  StopHost();
}

}  // namespace
}  // namespace platform
