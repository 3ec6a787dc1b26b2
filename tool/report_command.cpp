// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool report: the report for a doctor of a range of the diary, as a
// PDF file.
#include <cstdio>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "foundation/date.h"
#include "prediction/user_data.h"
#include "report/report.h"
#include "tool/tool.h"

namespace tool {
namespace {

struct ReportArguments {
  bool hasFrom = false, hasTo = false;
  SYSTEMTIME from{}, to{};
  std::string output;
};

bool EndsWithPdf(const std::string& path) {
  if (path.size() < 5 || path[path.size() - 5] == '/') return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".pdf";
}

// --from, --to and --output from what the common parser left over.
bool ParseReportOptions(const std::vector<std::string>& rest, ReportArguments* a) {
  for (size_t i = 0; i < rest.size(); ++i) {
    const size_t equals = rest[i].find('=');
    const std::string name = rest[i].substr(0, equals);
    if (name != "--from" && name != "--to" && name != "--output") {
      PrintError(Format(platform::Tr("unexpected argument '%s'"), rest[i].c_str()));
      return false;
    }
    std::string value;
    if (!OptionValue(rest, &i, &value)) return false;
    if (name == "--output") {
      a->output = value;
      continue;
    }
    SYSTEMTIME* day = name == "--from" ? &a->from : &a->to;
    if (!ParseDate(value, day)) {
      PrintError(Format(platform::Tr("'%s' is not a date (YYYY-MM-DD)"), value.c_str()));
      return false;
    }
    (name == "--from" ? a->hasFrom : a->hasTo) = true;
  }
  if (a->output.empty()) {
    PrintError(platform::Tr("--output FILE.pdf is required"));
    return false;
  }
  // Only a PDF is ever replaced: a slip of the keyboard must not put a report
  // over a data file or a document.
  if (!EndsWithPdf(a->output)) {
    PrintError(
        Format(platform::Tr("'%s': the report is written to a file whose name ends in .pdf"), a->output.c_str()));
    return false;
  }
  return true;
}

}  // namespace

int ReportCommand(const std::vector<std::string>& args) {
  Options options;
  ReportArguments a;
  std::u16string user;
  Password password;
  if (!ParseOptions(args, &options) || !ParseReportOptions(options.rest, &a) || !UserName(options, &user)) {
    return EXIT_USAGE;
  }
  if (!options.table.empty()) {
    PrintError(Format(platform::Tr("%s takes no --table"), "report"));
    return EXIT_USAGE;
  }
  SYSTEMTIME today{};
  GetLocalTime(&today);
  today = FromDateKey(ToDateKey(today));
  if (!a.hasTo) a.to = today;
  if (!a.hasFrom) a.from = report::DefaultFrom(a.to);
  if (static_cast<std::int32_t>(ToDateKey(a.from)) > static_cast<std::int32_t>(ToDateKey(a.to))) {
    PrintError(platform::Tr("--from must not come after --to"));
    return EXIT_USAGE;
  }
  // A name typed wrong would otherwise give a report of an empty diary.
  if (!HasDiary(user)) return EXIT_FAILED;
  if (!password.Obtain(options)) return EXIT_USAGE;
  UserData store;
  DiaryKey key;
  if (!OpenStore(store, user, password, &key)) return EXIT_FAILED;

  report::ReportOptions report;
  report.user = user;
  report.from = a.from;
  report.to = a.to;
  report.today = today;
  report.paper = report::PaperFromLocale();
  report.unit = report::StoredTemperatureUnit();
  if (!report::WriteReport(store, report, a.output)) {
    // TRANSLATORS: the report's file, then why it could not be written
    PrintError(Format(platform::Tr("'%s': %s"), a.output.c_str(), ErrorText(GetLastError()).c_str()));
    return EXIT_FAILED;
  }
  std::printf("%s\n", a.output.c_str());
  return FinishOutput();
}

}  // namespace tool
