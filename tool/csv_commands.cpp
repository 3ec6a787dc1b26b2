// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool export and import-csv: a diary out to and in from the CSV
// layout the open cycle trackers share (csv.h).
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "storage/user_lock.h"
#include "storage/user_store.h"
#include "tool/csv.h"
#include "tool/tool.h"

namespace tool {
namespace {

// Options and user of both commands; export's --from and --to (every day the
// files can hold when not given). False, message printed, when something is
// wrong.
bool Prepare(const std::vector<std::string>& args, bool takesRange, Options* options, std::u16string* user,
             DateKey* from, DateKey* to, DataFormat* format = nullptr, bool* formatGiven = nullptr) {
  if (!ParseOptions(args, options)) return false;
  if (format && !TakeFormatOption(&options->rest, format, formatGiven)) return false;
  if (!options->table.empty()) {
    PrintError(platform::Tr("the CSV commands take no --table: a row holds every table"));
    return false;
  }
  const std::vector<std::string>& rest = options->rest;
  for (size_t i = 0; i < rest.size(); ++i) {
    const size_t equals = rest[i].find('=');
    const std::string name = rest[i].substr(0, equals);
    if (!takesRange || (name != "--from" && name != "--to")) {
      PrintError(Format(platform::Tr("unexpected argument '%s'"), rest[i].c_str()));
      return false;
    }
    std::string value;
    if (!OptionValue(rest, &i, &value)) return false;
    SYSTEMTIME day{};
    if (!ParseDate(value, &day)) {
      PrintError(Format(platform::Tr("'%s' is not a date (YYYY-MM-DD, years 1601 to 2500)"), value.c_str()));
      return false;
    }
    *(name == "--from" ? from : to) = ToDateKey(day);
  }
  return UserName(*options, user);
}

}  // namespace

int ExportCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user;
  Password password;
  DateKey from = ToDateKey({1601, 1, 0, 1, 0, 0, 0, 0}), to = ToDateKey({2500, 12, 0, 31, 0, 0, 0, 0});
  if (!Prepare(args, true, &options, &user, &from, &to)) return EXIT_USAGE;
  if (!HasDiary(user)) return EXIT_FAILED;
  if (!password.Obtain(options)) return EXIT_USAGE;
  UserStore store;
  DiaryKey key;
  if (!OpenStore(store, user, password, &key)) return EXIT_FAILED;
  const std::string csv = ExportCsv(store, from, to);
  std::fwrite(csv.data(), 1, csv.size(), stdout);
  return FinishOutput();
}

int ImportCsvCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user;
  Password password;
  DateKey unused = 0;
  DataFormat format = DataFormat::MODERN;
  bool formatGiven = false;
  if (!Prepare(args, false, &options, &user, &unused, &unused, &format, &formatGiven) || !password.Obtain(options)) {
    return EXIT_USAGE;
  }

  // The whole file is checked before the diary is opened: one bad row
  // changes nothing.
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) {
    PrintError(platform::Tr("cannot read standard input"));
    return EXIT_FAILED;
  }
  SYSTEMTIME today{};
  GetLocalTime(&today);
  CsvImport import;
  std::string error;
  if (!ReadCsv(text, today, &import, &error)) {
    PrintError(error);
    return EXIT_USAGE;
  }

  if (!MayWrite(user)) return EXIT_FAILED;
  UserFilesLock lock;
  if (!lock.Lock(user.c_str())) {
    PrintError(FailureText(GetLastError()));
    return EXIT_FAILED;
  }
  UserStore store;
  DiaryKey key;
  if (!OpenStore(store, user, password, &key, format, formatGiven)) return EXIT_FAILED;
  if (!ApplyCsv(import, store)) {  // nobody listens here, so this would be a fault of the store
    PrintError(platform::Tr("the store refused a record; nothing was saved"));
    return EXIT_FAILED;
  }
  if (!store.Save(user.c_str(), key)) {
    PrintError(Format(platform::Tr("saving failed: %s"), FailureText(GetLastError()).c_str()));
    return EXIT_FAILED;
  }
  std::fputs(CsvSummary(import).c_str(), stderr);
  return EXIT_OK;
}

}  // namespace tool
