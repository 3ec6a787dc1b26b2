// SPDX-License-Identifier: GPL-3.0-or-later
// convert: moves a user's diary between the handheld format and the modern
// one, every file rewritten under the new key in one save.
#include <cstdio>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "resources/strings/string_table.h"
#include "storage/user_lock.h"
#include "storage/user_store.h"
#include "tool/tool.h"

namespace tool {

int ConvertCommand(const std::vector<std::string>& args) {
  Options options;
  if (!ParseOptions(args, &options)) return EXIT_USAGE;
  DataFormat target = DataFormat::MODERN;
  bool targetGiven = false;
  // "--to" names the format here; the parser leaves it in rest.
  for (std::string& word : options.rest) {
    if (word == "--to") word = "--format";
    if (word.rfind("--to=", 0) == 0) word = "--format=" + word.substr(5);
  }
  if (!TakeFormatOption(&options.rest, &target, &targetGiven)) return EXIT_USAGE;
  if (!targetGiven) {
    PrintError(platform::Tr("--to modern|handheld is required"));
    return EXIT_USAGE;
  }
  if (!options.rest.empty()) {
    PrintError(Format(platform::Tr("unexpected argument '%s'"), options.rest.front().c_str()));
    return EXIT_USAGE;
  }
  if (!options.table.empty()) {
    // TRANSLATORS: the command's name, as typed
    PrintError(Format(platform::Tr("%s takes no --table"), "convert"));
    return EXIT_USAGE;
  }
  std::u16string user;
  Password password;
  if (!UserName(options, &user)) return EXIT_USAGE;
  if (!HasDiary(user)) return EXIT_FAILED;
  if (!password.Obtain(options)) return EXIT_USAGE;
  // Refused before anything is read, so that the message says what to do.
  if (target == DataFormat::HANDHELD && !CanBeHandheldPassword(password.Text())) {
    PrintError(ErrorText(IDS_PASSWORD_NOT_HANDHELD));
    return EXIT_USAGE;
  }

  // From the read to the save no other program writes her files, and the
  // diary, which would save the old format over them, must not be open.
  if (!MayWrite(user)) return EXIT_FAILED;
  UserFilesLock lock;
  if (!lock.Lock(user.c_str())) {
    PrintError(FailureText(GetLastError()));
    return EXIT_FAILED;
  }
  UserStore store;
  DiaryKey key;
  if (!OpenStore(store, user, password, &key)) return EXIT_FAILED;
  if (key.Format() == target && !key.ReadsHandheld()) {
    // TRANSLATORS: the format's name as the command line writes it, "modern" or "handheld"
    std::fprintf(stderr, "%s\n",
                 Format(platform::Tr("the diary is already in the %s format"), FormatName(target)).c_str());
    return EXIT_OK;
  }
  DiaryKey next;
  if (target == DataFormat::HANDHELD) {
    next = DiaryKey::Handheld(password.Text());
  } else if (!DiaryKey::NewModern(password.Text(), NewDiaryKdfLimits(), &next)) {
    PrintError(FailureText(GetLastError()));
    return EXIT_FAILED;
  }
  store.MarkAllModified();
  if (!store.Save(user.c_str(), next)) {
    PrintError(Format(platform::Tr("converting failed: %s"), FailureText(GetLastError()).c_str()));
    return EXIT_FAILED;
  }
  // TRANSLATORS: the format's name as the command line writes it, "modern" or "handheld"
  std::fprintf(stderr, "%s\n", Format(platform::Tr("converted to the %s format"), FormatName(target)).c_str());
  return EXIT_OK;
}

}  // namespace tool
