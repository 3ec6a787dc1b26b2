/*
 * Drives the report dialog and command under a fixed clock of 2024-03-11T10:00. Each test uses a
 * fixture home holding a Documents folder and a shell-script viewer. Steps queued with host_.Then
 * run in order while the modal dialog or its message boxes are up: they set pickers, press keys
 * and answer boxes. The viewer script records the path it was given in home/opened, so Opened()
 * can show which file was handed to it.
 */
#include "app/report_dialog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/test_env_var.h"
#include "core/unicode.h"
#include "framework/test_dialog_input.h"
#include "platform/common_controls.h"
#include "platform/datetime.h"
#include "resources/program_resources.h"

using namespace dialogtest;

namespace {

namespace fs = std::filesystem;

// Sets a date picker's date as a user would before pressing Enter.
void SetPicker(HWND dialog, int id, SYSTEMTIME day) {
  SendDlgItemMessageW(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
}

// Formats a date as YYYY-MM-DD so expectations read as plain strings.
std::string Date(const SYSTEMTIME& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
  return text;
}

class ReportDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InitCommonControlsEx(&controls_);
    root_.emplace("2024-03-11T10:00");
    home_ = fs::path(root_->Root()) / "home";
    fs::create_directories(home_ / "Documents");
    viewer_ = home_ / "viewer";
    // The script writes its first argument and a newline into home/opened.
    std::ofstream(viewer_) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" << (home_ / "opened").string() << "\"\n";
    // owner_all includes execute, so the script can be started as the viewer.
    fs::permissions(viewer_, fs::perms::owner_all);
  }
  std::string Opened() const {
    // The viewer may still be writing after RunReportCommand returns, so this polls up to 100
    // times 20 ms, about 2 s. It returns an empty line if nothing appears.
    for (int i = 0; i < 100 && !fs::exists(home_ / "opened"); ++i) usleep(20000);
    std::ifstream in(home_ / "opened");
    std::string line;
    std::getline(in, line);
    return line;
  }

  fs::path home_, viewer_;
  // ICC_DATE_CLASSES registers the date picker class the dialog's two pickers need.
  INITCOMMONCONTROLSEX controls_{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
};

TEST_F(ReportDialogTest, OffersTwelveMonthsAndRefusesAnUpsideDownRange) {
  ReportDialog dialog(nullptr);
  EXPECT_EQ(Date(dialog.From), "2023-03-12");
  EXPECT_EQ(Date(dialog.To), "2024-03-11");
  ShownBox refusal;
  host_.Then([&] {
    // Field order is year, month, weekday, day: 1 March 2024 against 29 February 2024, which is
    // upside down.
    SetPicker(dialog.Handle(), IDC_REPORT_FROM, SYSTEMTIME{2024, 3, 0, 1, 0, 0, 0, 0});
    SetPicker(dialog.Handle(), IDC_REPORT_TO, SYSTEMTIME{2024, 2, 0, 29, 0, 0, 0, 0});
    Key(VK_RETURN);
  });
  // Capturing the refusal answers it, and the dialog stays open for the next step.
  host_.Then([&] { refusal = AnswerBox(); });
  host_.Then([&] {
    // Making the last day equal to the first shows that a same-day range is accepted.
    SetPicker(dialog.Handle(), IDC_REPORT_TO, SYSTEMTIME{2024, 3, 0, 1, 0, 0, 0, 0});
    Key(VK_RETURN);
  });
  EXPECT_EQ(dialog.RunModal(), IDOK);
  EXPECT_EQ(refusal.text, u"The first day comes after the last one.");
  EXPECT_EQ(Date(dialog.From), "2024-03-01");
  EXPECT_EQ(Date(dialog.To), "2024-03-01");
}

TEST_F(ReportDialogTest, WritesIntoTheDocumentsFolderTellsWhereAndOpensIt) {
  // Points HOME, XDG_DOCUMENTS_DIR and LUNETTA_DOCUMENT_OPENER at the fixture's home, Documents
  // folder and viewer script.
  platform::TestEnvVar home("HOME", home_.c_str()), config("XDG_CONFIG_HOME", nullptr),
      documents("XDG_DOCUMENTS_DIR", (home_ / "Documents").c_str()), viewer("LUNETTA_DOCUMENT_OPENER", viewer_.c_str());
  UserData store;
  // One bleeding entry inside the default range gives the report something to contain.
  store.BleedingTable.Set(ToDateKey(SYSTEMTIME{2024, 3, 0, 1, 0, 0, 0, 0}), 2);
  ShownBox told;
  // Enter accepts the default range; the next step captures and answers the "saved as" box.
  host_.Then([] { Key(VK_RETURN); });
  host_.Then([&] { told = AnswerBox(); });
  const std::string path = RunReportCommand(nullptr, store, u"Ann", report::TemperatureUnit::Celsius);
  const fs::path expected = home_ / "Documents" / "Lunetta report Ann 2024-03-11.pdf";
  EXPECT_EQ(path, expected.string());
  EXPECT_TRUE(fs::is_regular_file(expected));
  // The folder line ends in '/' because the split keeps the slash with the folder.
  EXPECT_EQ(told.text, u"The report is saved as\nLunetta report Ann 2024-03-11.pdf\nin " +
                           platform::ToUtf16((home_ / "Documents").string()) + u"/");
  EXPECT_EQ(Opened(), expected.string());
}

// A report that cannot be written is told as a failure, and no viewer starts.
TEST_F(ReportDialogTest, AFailureIsToldAndNothingOpens) {
  // HOME names a folder that does not exist and no documents folder is given, so the write under
  // home/gone fails.
  platform::TestEnvVar home("HOME", (home_ / "gone").c_str()), config("XDG_CONFIG_HOME", nullptr),
      documents("XDG_DOCUMENTS_DIR", nullptr), viewer("LUNETTA_DOCUMENT_OPENER", viewer_.c_str());
  UserData store;
  ShownBox told;
  host_.Then([] { Key(VK_RETURN); });
  host_.Then([&] { told = AnswerBox(); });
  EXPECT_EQ(RunReportCommand(nullptr, store, u"Ann", report::TemperatureUnit::Fahrenheit), "");
  // rfind at position 0 checks only the prefix, since the trailing reason text depends on the
  // platform. The full text is printed on mismatch.
  EXPECT_EQ(told.text.rfind(u"The report could not be written to " + platform::ToUtf16((home_ / "gone").string()), 0),
            0u)
      << platform::ToUtf8(told.text);
  // Gives a wrongly started viewer 0.2 s to leave its trace before checking that none appeared.
  usleep(200000);
  EXPECT_FALSE(fs::exists(home_ / "opened"));
}

}  // namespace
