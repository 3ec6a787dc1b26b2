// SPDX-License-Identifier: GPL-3.0-or-later
// backup, backups and restore: the diary's named backups from a script, by
// the same operations as the diary's Tools menu.
#include <cstdio>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/published_windows.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "foundation/date.h"
#include "resources/strings/string_table.h"
#include "storage/backups.h"
#include "tool/tool.h"

namespace tool {
namespace {

// The diary's main window, which the restore program shares.
constexpr const char16_t* DIARY_CLASS = u"wfcWnd_1_0";
constexpr const char16_t* DIARY_TITLE = u"Lunetta";

// --user, and --name when the command takes one; nothing else.
bool ParseBackupOptions(const std::vector<std::string>& args, bool takesName, Options* options,
                        std::u16string* user, std::string* name, bool* hasName) {
  if (!ParseOptions(args, options) || !UserName(*options, user)) return false;
  *hasName = false;
  const std::vector<std::string>& rest = options->rest;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (takesName && rest[i] == "--name" && i + 1 < rest.size()) {
      *name = rest[++i];
    } else if (takesName && rest[i].rfind("--name=", 0) == 0) {
      *name = rest[i].substr(7);
    } else {
      PrintError(takesName && rest[i] == "--name" ? Format(platform::Tr("option %s needs a value"), "--name")
                                                  : Format(platform::Tr("unexpected argument '%s'"), rest[i].c_str()));
      return false;
    }
    *hasName = true;
  }
  return true;
}

bool BackupName(const std::string& name, std::u16string* wide) {
  *wide = platform::ToUtf16(name);
  if (IsValidBackupName(wide->c_str())) return true;
  PrintError(Format(platform::Tr("'%s': %s"), name.c_str(), ErrorText(IDS_INVALID_BACKUP_NAME).c_str()));
  return false;
}

// Tells the error of a failed operation: the caller's mistakes are usage.
int Failed() {
  const DWORD code = GetLastError();
  PrintError(FailureText(code));
  return code == IDS_INVALID_BACKUP_NAME || code == IDS_INVALID_USER_NAME ? EXIT_USAGE : EXIT_FAILED;
}

}  // namespace

int BackupCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user, name;
  std::string given;
  bool hasName = false;
  if (!ParseBackupOptions(args, true, &options, &user, &given, &hasName)) return EXIT_USAGE;
  if (hasName && !BackupName(given, &name)) return EXIT_USAGE;
  if (!HasDiary(user)) return EXIT_FAILED;
  if (!hasName) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    WCHAR buffer[MAX_BACKUP_NAME + 1];
    name = FormatBackupName(now, buffer, MAX_BACKUP_NAME + 1);
  }
  if (!BackupUser(user.c_str(), name.c_str())) return Failed();
  // The name, so that a script that let it default knows what to restore.
  std::printf("%s\n", platform::ToUtf8(name).c_str());
  return FinishOutput();
}

int BackupsCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user;
  std::string unused;
  bool hasName = false;
  if (!ParseBackupOptions(args, false, &options, &user, &unused, &hasName)) return EXIT_USAGE;
  if (!HasDiary(user, true)) return EXIT_FAILED;
  for (const std::u16string& name : ListBackups(user.c_str())) std::printf("%s\n", platform::ToUtf8(name).c_str());
  return FinishOutput();
}

int RestoreCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user, name;
  std::string given;
  bool hasName = false;
  if (!ParseBackupOptions(args, true, &options, &user, &given, &hasName)) return EXIT_USAGE;
  if (!hasName) {
    PrintError(platform::Tr("--name NAME is required (lunetta-tool backups lists them)"));
    return EXIT_USAGE;
  }
  if (!BackupName(given, &name)) return EXIT_USAGE;
  if (!HasDiary(user, true) || !MayWrite(user)) return EXIT_FAILED;
  // A running diary holds the old session and would save it over the
  // restored files.
  if (platform::PublishedWindowExists(DIARY_CLASS, DIARY_TITLE)) {
    PrintError(platform::Tr("Lunetta is running on this device; close it before restoring"));
    return EXIT_FAILED;
  }
  platform::ClearFailureDetail();
  if (!RestoreUser(user.c_str(), name.c_str())) return Failed();
  return EXIT_OK;
}

}  // namespace tool
