#include "core/translation.h"
#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "core/last_error.h"

namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
 protected:
  ProcessTest() : dir_(fs::temp_directory_path() / ("lunetta-process-" + std::to_string(getpid()))) {
    fs::create_directories(dir_ / "help");
    std::ofstream(dir_ / "help" / "Lunetta.htm") << "<html></html>";
    // The opener writes what it was asked to open, as the browser would get it.
    std::ofstream(dir_ / "opener") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir_ / "opened.tmp").string()
                                   << "' && mv '" << (dir_ / "opened.tmp").string() << "' '"
                                   << (dir_ / "opened").string() << "'\n";
    fs::permissions(dir_ / "opener", fs::perms::owner_all);
    setenv("LUNETTA_HELP_DIR", (dir_ / "help").c_str(), 1);
    setenv("LUNETTA_HELP_OPENER", (dir_ / "opener").c_str(), 1);
  }
  ~ProcessTest() override {
    unsetenv("LUNETTA_HELP_DIR");
    unsetenv("LUNETTA_HELP_OPENER");
    fs::remove_all(dir_);
  }

  // What the detached opener wrote, once it has run (it is not our child).
  std::string Opened() {
    for (int i = 0; i < 500 && !fs::exists(dir_ / "opened"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(dir_ / "opened");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(ProcessTest, TheHelpViewerOpensOurPageAtTheAnchor) {
  ASSERT_TRUE(CreateProcessW(u"PegHelp.exe", u"Lunetta.htm#_Calendar_diary"));
  EXPECT_EQ(Opened(), "file://" + (dir_ / "help" / "Lunetta.htm").string() + "#_Calendar_diary");
}

TEST_F(ProcessTest, TheHelpPageIsTheOneOfTheUsersLanguageWhenThereIsOne) {
  std::ofstream(dir_ / "help" / "Lunetta.de.htm") << "<html lang=\"de\"></html>";
  setenv("LC_ALL", "C.UTF-8", 1);
  for (const auto& [language, page] : {std::pair{"de", "Lunetta.de.htm"}, std::pair{"fr", "Lunetta.htm"}}) {
    setenv("LANGUAGE", language, 1);  // French has a page of its own, but not in this folder
    platform::StartTranslations();
    EXPECT_EQ(platform::HelpPagePath(), (dir_ / "help" / page).string()) << language;
  }
  platform::StopTranslations();
  EXPECT_EQ(platform::HelpPagePath(), (dir_ / "help" / "Lunetta.htm").string());
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
}

// Every language's help page holds the places the programs open it at.
TEST(HelpPages, EveryPageHasEveryAnchor) {
  int pages = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(LUNETTA_SOURCE_DIR) / "resources/help")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const char* anchor : {"Lunetta_help", "_Calendar_diary", "_Calendar_graph"}) {
      EXPECT_NE(text.str().find(std::string("id=\"") + anchor + "\""), std::string::npos)
          << entry.path() << " " << anchor;
    }
    ++pages;
  }
  EXPECT_EQ(pages, 9);  // English and the eight translations
}

TEST_F(ProcessTest, ProgramsThatCannotBeStartedFailWithTheirReason) {
  struct Case {
    const char16_t* image;
    const char16_t* commandLine;
  };
  // A program that is not ours, and ours when its executable is not beside the test.
  for (const Case& c : {Case{u"\\Windows\\calc.exe", u""}, Case{u"\\Program Files\\Lunetta\\Lunetta.exe", u""}}) {
    SetLastError(0);
    EXPECT_FALSE(CreateProcessW(c.image, c.commandLine));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }
  // Without a help page there is nothing to open.
  fs::remove(dir_ / "help" / "Lunetta.htm");
  setenv("LUNETTA_HELP_DIR", dir_.c_str(), 1);
  EXPECT_FALSE(CreateProcessW(u"PegHelp.exe", u"Lunetta.htm#Lunetta_help"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // An opener that cannot be started is a failure of the start, not a success.
  fs::create_directories(dir_ / "help");
  std::ofstream(dir_ / "help" / "Lunetta.htm") << "<html></html>";
  setenv("LUNETTA_HELP_DIR", (dir_ / "help").c_str(), 1);
  setenv("LUNETTA_HELP_OPENER", (dir_ / "no-such-opener").c_str(), 1);
  EXPECT_FALSE(CreateProcessW(u"PegHelp.exe", u"Lunetta.htm#Lunetta_help"));
  EXPECT_NE(GetLastError(), 0u);
}

}  // namespace
