/*
 * Maps the handheld's CreateProcessW onto host programs: the help viewer's name opens the page
 * HelpPagePath finds with an opener, and the two program names start executables beside the
 * running one. OpenDocument hands a host path to an opener. Every start goes through
 * StartDetached, which forks twice so nothing is left to reap and learns of a failed exec through
 * a close-on-exec pipe. Failures set the last-error code.
 */
#include "core/translation.h"
#include "platform/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "core/unicode.h"
#include "core/wstr.h"

namespace {

std::string ExecutableFolder() {
  char exe[PATH_MAX];
  // readlink writes no terminator, so only the returned length is used; without /proc the current
  // folder stands in.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) {
    return ".";
  }
  std::string path(exe, static_cast<size_t>(n));
  // "/usr/bin/lunetta" gives "/usr/bin"; with no slash, npos keeps the whole string.
  return path.substr(0, path.find_last_of('/'));
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The last component of a device path, lower case (device names ignore case).
std::u16string BaseNameLower(std::u16string_view path) {
  // Both separators count: "\Program Files\Lunetta\Lunetta.exe" gives "lunetta.exe". Only ASCII
  // letters are lowered.
  const size_t slash = path.find_last_of(u"\\/");
  std::u16string name(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
  for (char16_t& c : name) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c - u'A' + u'a');
    }
  }
  return name;
}

// Starts argv[0] (a path, or a name looked up in PATH) detached: a child
// starts a grandchild and ends at once, so nothing is left to reap. True when
// the grandchild's exec succeeded, which a close-on-exec pipe tells.
bool StartDetached(const std::vector<std::string>& args) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return false;
  }
  // The pointers borrow the strings in args, which live until exec in both processes.
  std::vector<char*> argv;
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    setsid();
    if (fork() == 0) {
      // On success exec closes the grandchild's write end unwritten; on failure its errno is the
      // only thing written.
      execvp(argv[0], argv.data());
      const int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(127);
    }
    // The child ends at once so the waitpid below returns without waiting on the started program.
    _exit(0);
  }
  // The parent must drop its write end, or the read below would never see end-of-file.
  close(report[1]);
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    SetLastError(platform::ErrorFromErrno(error));
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  // A whole int means exec failed with that errno; zero bytes means it succeeded.
  if (got == static_cast<ssize_t>(sizeof error)) {
    SetLastError(platform::ErrorFromErrno(error));
    return false;
  }
  return true;
}

}  // namespace

namespace platform {

std::string HelpPagePath() {
  std::vector<std::string> folders;
  // An empty value counts as unset.
  if (const char* dir = std::getenv("LUNETTA_HELP_DIR"); dir != nullptr && *dir != 0) {
    folders.emplace_back(dir);
  }
  const std::string exe = ExecutableFolder();
  folders.push_back(exe + "/../share/lunetta/help");
  folders.push_back(exe + "/help");
  // The page in the user's language, which its catalogue names, else the
  // English one.
  for (const std::string& page : {std::string(Tr("Lunetta.htm")), std::string("Lunetta.htm")}) {
    for (const std::string& folder : folders) {
      // Each page name is tried in every folder before the next name, so a translated page
      // anywhere wins over the English one.
      if (IsFile(folder + "/" + page)) return folder + "/" + page;
    }
  }
  return "";
}

bool OpenDocument(const std::string& hostPath) {
  const char* opener = std::getenv("LUNETTA_DOCUMENT_OPENER");
  return StartDetached({opener != nullptr && *opener != 0 ? opener : "xdg-open", hostPath});
}

}  // namespace platform

BOOL CreateProcessW(LPCWSTR imageName, LPCWSTR commandLine, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*,
                    PROCESS_INFORMATION* processInformation) {
  if (processInformation != nullptr) {
    *processInformation = PROCESS_INFORMATION{};
  }
  if (imageName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string name = BaseNameLower(imageName);
  const std::string arguments = commandLine != nullptr ? platform::ToUtf8(commandLine) : std::string();
  std::vector<std::string> args;
  if (name == u"peghelp.exe") {
    // The command line names the page and its anchor; only our own page is
    // ever opened, whatever file it names.
    const std::string page = platform::HelpPagePath();
    if (page.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    // "Lunetta.htm#_Calendar_diary" keeps "#_Calendar_diary"; the text before '#' is ignored.
    const size_t hash = arguments.find('#');
    const std::string anchor = hash == std::string::npos ? std::string() : arguments.substr(hash);
    const char* opener = std::getenv("LUNETTA_HELP_OPENER");
    args = {opener != nullptr && *opener != 0 ? opener : "xdg-open", "file://" + page + anchor};
  } else {
    std::string program;
    if (name == u"lunetta.exe") {
      program = "lunetta";
    } else if (name == u"lunettarestore.exe") {
      program = "lunetta-restore";
    }
    const std::string path = ExecutableFolder() + "/" + program;
    // Any other name leaves program empty and fails as not found.
    if (program.empty() || !IsFile(path)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    args = {path};
    // The command line stays one argument; it is not split on spaces.
    if (!arguments.empty()) {
      args.push_back(arguments);
    }
  }
  return StartDetached(args) ? TRUE : FALSE;
}
