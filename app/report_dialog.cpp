/*
 * Lets the user pick a date range, writes the report for the given user's store into the documents
 * folder, says where it went and opens it. ReportDialog holds the range in From and To. The
 * constructor seeds them, OnInitDialog puts them into the two pickers, and OnOK copies the pickers
 * back only when the range is in order. RunReportCommand runs the dialog modally, builds the
 * options and path from the accepted range, then shows exactly one outcome box, plus a warning if
 * no viewer starts.
 */
#include "app/report_dialog.h"

#include <cstdio>
#include <string>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "foundation/date.h"
#include "framework/error_message.h"
#include "platform/datetime.h"
#include "platform/process.h"
#include "report/report_texts.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"

namespace {

// Passing the local time through ToDateKey and back leaves only what the date key holds, the same
// form PickerDate returns, so the seeded and picked dates compare alike.
SYSTEMTIME Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return FromDateKey(ToDateKey(now));
}

// Reads the picker's date, normalised through the date key just as Today() is.
SYSTEMTIME PickerDate(HWND dialog, int id) {
  SYSTEMTIME day{};
  SendDlgItemMessageW(dialog, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day));
  return FromDateKey(ToDateKey(day));
}

void Tell(HWND owner, const std::string& text, LPCWSTR caption, UINT icon) {
  MessageBoxW(owner, platform::ToUtf16(text).c_str(), caption, MB_OK | icon);
}

}  // namespace

// At a clock of 2024-03-11 this gives To = 2024-03-11 and, through DefaultFrom, From = 2023-03-12.
ReportDialog::ReportDialog(Window* parent) : Dialog(IDD_REPORT, parent) {
  To = Today();
  From = report::DefaultFrom(To);
}

int ReportDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  const int result = Dialog::OnInitDialog(wParam, lParam);
  // The pickers open on the seeded From and To.
  SendDlgItemMessageW(Handle(), IDC_REPORT_FROM, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&From));
  SendDlgItemMessageW(Handle(), IDC_REPORT_TO, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&To));
  return result;
}

void ReportDialog::OnOK() {
  const SYSTEMTIME from = PickerDate(Handle(), IDC_REPORT_FROM);
  const SYSTEMTIME to = PickerDate(Handle(), IDC_REPORT_TO);
  // Equal days pass, so a single-day range such as 2024-03-01 to 2024-03-01 is accepted. Only a
  // first day later than the last is refused.
  if (static_cast<std::int32_t>(ToDateKey(from)) > static_cast<std::int32_t>(ToDateKey(to))) {
    Tell(Handle(), report::Tr("The first day comes after the last one."), platform::Tr(u"Warning"), MB_ICONEXCLAMATION);
    // Returning without EndDialog keeps the dialog open, with focus on the first-day picker to
    // mend.
    SetFocus(GetDlgItem(Handle(), IDC_REPORT_FROM));
    return;
  }
  From = from;
  To = to;
  EndDialog(Handle(), IDOK);
}

std::string RunReportCommand(Window* owner, UserData& store, LPCWSTR user, report::TemperatureUnit unit) {
  ReportDialog dialog(owner);
  if (dialog.RunModal() != IDOK) return "";
  report::ReportOptions options;
  options.user = user;
  options.from = dialog.From;
  options.to = dialog.To;
  options.today = Today();
  options.paper = report::PaperFromLocale();
  options.unit = unit;
  // For example: the documents folder, "/", then "Lunetta report Ann 2024-03-11.pdf".
  const std::string path = report::DocumentsFolder() + "/" + report::ReportFileName(options.user, options.today);
  const HWND window = owner ? owner->Handle() : nullptr;
  if (!report::WriteReport(store, options, path)) {
    // Read straight after WriteReport, before any other call can replace the error code.
    const DWORD code = GetLastError();
    LPCWSTR words = ErrorCodeText(code);
    char text[1024];
    std::snprintf(text, sizeof text, report::Tr("The report could not be written to %s: %s"), path.c_str(),
                  words ? platform::ToUtf8(words).c_str() : std::to_string(code).c_str());
    Tell(window, text, platform::Tr(u"Warning"), MB_ICONEXCLAMATION);
    return "";
  }
  char text[1024];
  // The name on a line of its own and the folder below: a path has no
  // blanks at which the box could wrap it.
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  // The folder keeps its trailing '/'. A path without '/' gives rfind npos, plus one is 0, so the
  // folder is empty and the whole path is the name.
  std::snprintf(text, sizeof text, report::Tr("The report is saved as\n%s\nin %s"), path.substr(folder.size()).c_str(),
                folder.c_str());
  Tell(window, text, platform::Tr(u"Report"), 0);
  // A viewer that fails to start is only warned about; the written path is still returned.
  if (!platform::OpenDocument(path)) {
    std::snprintf(text, sizeof text, report::Tr("No viewer could be started for %s"), path.c_str());
    Tell(window, text, platform::Tr(u"Warning"), MB_ICONEXCLAMATION);
  }
  return path;
}
