/*
 * Writes window entries into a temporary device root and checks which ones PublishedWindowExists
 * counts. Only a live process other than this one counts, with a matching class, the exact title,
 * and a file name without a dot.
 */
#include "core/published_windows.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/test_device_root.h"

namespace {

using platform::TestDeviceRoot;

// The file name is the pid followed by `file`, so "-10" gives "<pid>-10".
void Announce(const TestDeviceRoot& root, long pid, const std::string& file, const std::string& content) {
  TestDeviceRoot::WriteBytes(root.Root() + "/.windows/" + std::to_string(pid) + file,
                             std::vector<unsigned char>(content.begin(), content.end()));
}

TEST(PublishedWindowsTest, CountsOnlyLiveOtherProgramsWithThatClassAndTitle) {
  TestDeviceRoot root;
  EXPECT_FALSE(platform::PublishedWindowExists(u"wfcWnd_1_0", u"Lunetta"));  // no folder yet

  // A child that exits and is reaped leaves a pid with no living process.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  Announce(root, child, "-10", "wfcWnd_1_0\nLunetta");                  // its program has ended
  Announce(root, getpid(), "-10", "wfcWnd_1_0\nLunetta");               // this program's own
  // The parent process stands for another program that is still running.
  Announce(root, getppid(), "-20.new", "wfcWnd_1_0\nLunetta");          // not yet an entry
  Announce(root, getppid(), "-30", "wfcWnd_1_0\nLunetta Restore");      // another title
  EXPECT_FALSE(platform::PublishedWindowExists(u"wfcWnd_1_0", u"Lunetta"));

  Announce(root, getppid(), "-40", "WFCWND_1_0\nLunetta");
  EXPECT_TRUE(platform::PublishedWindowExists(u"wfcWnd_1_0", u"Lunetta"));
}

}  // namespace
