// SPDX-License-Identifier: GPL-3.0-or-later
// Where the diary puts the reports it writes.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/unicode.h"
#include "report/report.h"

namespace report {
namespace {

bool IsFolder(const std::string& path) {
  struct stat s {};
  return !path.empty() && stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted path that may
// begin with $HOME/; "" when the file or the line is missing.
std::string FromUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string file = (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) != 0) continue;
    const size_t end = line.rfind('"');
    if (end < key.size()) return "";
    std::string value = line.substr(key.size(), end - key.size());
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}

}  // namespace

std::string DocumentsFolder() {
  const std::string home = Home();
  std::string folder;
  if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents == '/') {
    folder = documents;
  } else {
    folder = FromUserDirs(home);
  }
  if (folder.empty() || folder[0] != '/' || !IsFolder(folder)) folder = home;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string ReportFileName(const std::u16string& user, const SYSTEMTIME& day) {
  char date[32];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", day.wYear, day.wMonth, day.wDay);
  return "Lunetta report " + platform::ToUtf8(user) + " " + date + ".pdf";
}

}  // namespace report
