// SPDX-License-Identifier: GPL-3.0-or-later
// Windows of another program on the same device root: the other program is a
// forked copy of this test that makes its windows and runs its own loop.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/device_root.h"
#include "platform/host.h"
#include "platform/test_windows.h"
#include "platform/window.h"

using namespace wmtest;

namespace {

// Reads one byte within a few seconds; 0 when none came.
char ReadByte(int fd) {
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  if (poll(&p, 1, 5000) == 1 && read(fd, &c, 1) == 1) return c;
  return 0;
}

size_t Entries() {
  std::error_code ec;
  size_t n = 0;
  for (std::filesystem::directory_iterator it(platform::DeviceRoot() + "/.windows", ec), end; !ec && it != end;
       it.increment(ec)) {
    ++n;
  }
  return n;
}

class PublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(report), 0);
  }
  void TearDown() override {
    for (int fd : {ready[0], ready[1], report[0], report[1]}) close(fd);
    Reset();
  }

  // Runs `body` in another process; it ends with _exit so nothing of the test runs there.
  template <class F>
  pid_t Other(F body) {
    pid_t pid = fork();
    if (pid == 0) {
      alarm(20);  // never outlive a test that lost track of it
      body();
      _exit(0);
    }
    return pid;
  }

  int ready[2]{}, report[2]{};
};

TEST_F(PublishTest, AnotherProgramFindsTheWindowAndBringsItForward) {
  pid_t pid = Other([&] {
    // The desktop's window is raised too, after the window inside it came forward.
    struct Desktop : platform::Host {
      int fd;
      explicit Desktop(int f) : fd(f) {}
      void WaitForInput(int) override { usleep(10000); }
      void Present(const RECT&) override {}
      void BringToFront() override { (void)!write(fd, "H", 1); }
    } desktop(report[1]);
    platform::SetHost(&desktop);
    HWND main = Make(nullptr, 0, 0, 50, 50, WS_VISIBLE, 0, 0, u"Lunetta");
    Make(nullptr, 0, 0, 50, 50, WS_VISIBLE, 0, 0, u"In front");
    Hooks()[main] = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_ACTIVATE && LOWORD(wParam) == WA_ACTIVE) {
        (void)!write(report[1], "F", 1);
        PostQuitMessage(0);
      }
      return std::nullopt;
    };
    (void)!write(ready[1], "R", 1);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(main);
    (void)!write(report[1], "D", 1);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);  // until killed
  });
  ASSERT_EQ(ReadByte(ready[0]), 'R');

  HWND found = FindWindowW(u"wmtest", u"Lunetta");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(IsWindow(found));
  EXPECT_EQ(FindWindowW(u"WmTest", u"Nothing"), nullptr);
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(found) | 1)));
  EXPECT_EQ(ReadByte(report[0]), 'F') << "the owner activated its window";
  EXPECT_EQ(ReadByte(report[0]), 'H') << "and raised the desktop's window";
  EXPECT_EQ(ReadByte(report[0]), 'D');
  EXPECT_EQ(FindWindowW(u"WmTest", u"Lunetta"), nullptr) << "a destroyed window is withdrawn";
  EXPECT_NE(FindWindowW(u"WmTest", u"In front"), nullptr);

  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(FindWindowW(u"WmTest", u"In front"), nullptr) << "a killed program's windows are gone";
  EXPECT_FALSE(IsWindow(found));
  EXPECT_EQ(Entries(), 0u) << "and its entries cleared away";
}

TEST_F(PublishTest, ACrashedProgramsEntriesDoNotBlockAndOurOwnComeFirst) {
  pid_t pid = Other([&] {
    Make(nullptr, 0, 0, 50, 50, WS_VISIBLE, 0, 0, u"Lunetta");
    (void)!write(ready[1], "R", 1);
  });
  ASSERT_EQ(ReadByte(ready[0]), 'R');
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(Entries(), 1u) << "left behind by the crash";
  EXPECT_EQ(FindWindowW(u"WmTest", u"Lunetta"), nullptr);
  EXPECT_EQ(Entries(), 0u);

  HWND mine = Make(nullptr, 0, 0, 50, 50, WS_VISIBLE, 0, 0, u"Lunetta");
  EXPECT_EQ(FindWindowW(u"WmTest", u"Lunetta"), mine);
  EXPECT_EQ(Entries(), 1u);
  DestroyWindow(mine);
  EXPECT_EQ(Entries(), 0u);
}

}  // namespace

namespace {

// Whatever the umask, the announcements say nothing to other users: the
// folder and every entry are the owner's alone.
TEST_F(PublishTest, AnnouncementsAreOwnerOnly) {
  const mode_t before = umask(0);
  HWND window = Make(nullptr, 0, 0, 50, 50, WS_VISIBLE, 0, 0, u"Lunetta");
  umask(before);
  const std::filesystem::path folder = std::filesystem::path(platform::DeviceRoot()) / ".windows";
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    ASSERT_EQ(stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
    ++entries;
  }
  EXPECT_GT(entries, 0);
  DestroyWindow(window);
}

}  // namespace
