// lunetta-tool as a user runs it: a real process, a temporary device root
// and a fixed device clock.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/test_device_root.h"

namespace {

using platform::TestDeviceRoot;

struct Result {
  int status;
  std::string out;
  std::string err;
};

class ToolTest : public ::testing::Test {
 protected:
  ToolTest() {
    WriteFile(root_.Root() + "/pw", "Luna2006\n");
    WriteFile(root_.Root() + "/wrong", "Luna2007");
  }

  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
  }
  std::string UserFolder(const std::string& user) const { return root_.Root() + "/Program Files/Lunetta/" + user; }
  void InstallFixture(const std::string& user) const {
    std::filesystem::create_directories(UserFolder(user));
    for (const auto& f : std::filesystem::directory_iterator(std::string(LUNETTA_SOURCE_DIR) +
                                                             "/tests/fixtures/datafiles/enciphered")) {
      std::filesystem::copy_file(f.path(), UserFolder(user) + "/" + f.path().filename().string());
    }
  }

  // Runs lunetta-tool with args (each passed as one word) and input on its
  // standard input; no terminal, so nothing prompts.
  Result Run(const std::vector<std::string>& args, const std::string& input = "") const {
    const std::string in = root_.Root() + "/stdin", out = root_.Root() + "/stdout", err = root_.Root() + "/stderr";
    WriteFile(in, input);
    std::string command = "setsid '" + std::string(LUNETTA_BINARY_DIR) + "/lunetta-tool'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " <'" + in + "' >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
  }
  std::string Pw() const { return root_.Root() + "/pw"; }

  TestDeviceRoot root_{"2006-03-10T12:00"};
};

TEST_F(ToolTest, HelpListsTheCommands) {
  const Result r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* command : {"show", "import", "check", "export", "import-csv", "--password-file"}) {
    EXPECT_NE(r.out.find(command), std::string::npos) << command;
  }
  EXPECT_EQ(Run({"frobnicate"}).status, 2);
}

TEST_F(ToolTest, ShowPrintsEachTableInDateOrder) {
  InstallFixture("Fix");
  const std::pair<const char*, const char*> tables[] = {
      {"bleeding", "2006-02-05\t2\n2006-02-06\t3\n2006-02-07\t2\n2006-02-08\t1\n2006-03-05\t2\n2006-03-06\t2\n"
                   "2006-03-07\t1\n"},
      {"temperature", "2006-02-20\t9790\n2006-02-21\t9810\n2006-03-01\t9755\n2006-03-07\t9830\n"},
      {"notes", "2006-02-06\t1\n2006-03-04\t3\n2006-03-05\t2\n"},
      {"note-text", "2006-02-06\tShort note\n2006-03-05\tTired, took a long walk in the park after work.\n"
                    "2006-03-07\tA note of exactly thirty-four char\n"},
  };
  for (const auto& [table, expected] : tables) {
    const Result r = Run({"show", "--user", "Fix", "--password-file", Pw(), "--table", table});
    EXPECT_EQ(r.status, 0) << table << r.err;
    EXPECT_EQ(r.out, expected) << table;
  }
}

TEST_F(ToolTest, AFileThatFailsToLoadPrintsItsTextAndExitsOne) {
  InstallFixture("Fix");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "--user", "Fix", "--password-file", root_.Root() + "/wrong", "--table", "notes"},
        std::vector<std::string>{"show", "--user", "Fix", "--table", "notes"}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("User/Password invalid"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Run({"show", "--user", "Fix", "--password-file", root_.Root() + "/none", "--table", "notes"}).status, 2);
}

TEST_F(ToolTest, ImportSetsThroughTheStoreAndSaves) {
  const Result r = Run({"import", "--user", "Ann", "--password-file", Pw(), "--table", "temperature"},
                       "2006-03-02\t9810\r\n\n2006-03-01\t9790\n2006-03-03\t9800\n2006-03-03\t9750\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Enciphered with the password: readable only with it.
  EXPECT_EQ(Run({"show", "--user", "Ann", "--password-file", Pw(), "--table", "temperature"}).out,
            "2006-03-01\t9790\n2006-03-02\t9810\n");
  EXPECT_EQ(Run({"show", "--user", "Ann", "--table", "temperature"}).status, 1);

  const std::string notes = "2006-03-04\tline one\\nline\\ttwo \\\\ end\n2006-03-20\tafter today is fine for notes\n";
  ASSERT_EQ(Run({"import", "--user", "Ann", "--password-file", Pw(), "--table", "note-text"}, notes).status, 0);
  EXPECT_EQ(Run({"show", "--user", "Ann", "--password-file", Pw(), "--table", "note-text"}).out, notes);
  ASSERT_EQ(Run({"import", "--user", "Ann", "--password-file", Pw(), "--table", "note-text"}, "2006-03-04\t\n").status, 0);
  EXPECT_EQ(Run({"show", "--user", "Ann", "--password-file", Pw(), "--table", "note-text"}).out,
            "2006-03-20\tafter today is fine for notes\n");
}

TEST_F(ToolTest, BadInputChangesNothing) {
  struct Case {
    const char* table;
    const char* input;
  } cases[] = {
      {"bleeding", "2006-03-01\t2\n2006-03-02\t4\n"},       // out of range, after a good line
      {"bleeding", "2006-03-11\t1\n"},                      // after today
      {"temperature", "2006-02-30\t9800\n"},                // no such day
      {"temperature", "2006-03-01 9800\n"},                 // no tab
      {"temperature", "2006-03-01\t98.1\n"},                // not hundredths
      {"notes", "1600-12-31\t1\n"},                         // outside the files' years
      {"note-text", "2006-03-01\tbad \\q escape\n"},
  };
  for (const Case& c : cases) {
    const Result r = Run({"import", "--user", "Bea", "--table", c.table}, c.input);
    EXPECT_EQ(r.status, 2) << c.input;
    EXPECT_NE(r.err.find("line "), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(UserFolder("Bea"))) << c.input;
  }
  // A password file that cannot be read is no empty password: nothing may be
  // written in the clear.
  std::filesystem::create_directories(root_.Root() + "/pwdir");
  const Result r = Run({"import", "--user", "Bea", "--password-file", root_.Root() + "/pwdir", "--table", "notes"},
                       "2006-03-01\t1\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("password file"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(UserFolder("Bea")));
  EXPECT_EQ(Run({"import", "--user", "..", "--table", "notes"}, "").status, 2);
  EXPECT_EQ(Run({"import", "--user", "Bea", "--table", "moods"}, "").status, 2);
}

TEST_F(ToolTest, CsvGoesOutAndComesBackWithASummary) {
  InstallFixture("Fix");
  const Result out = Run({"export", "--user", "Fix", "--password-file", Pw(), "--from", "2006-03-04", "--to=2006-03-05"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out,
            "date,temperature.value,temperature.exclude,bleeding.value,bleeding.exclude,note.value,pain.cramps,"
            "mood.other,mood.note\n"
            "2006-03-04,,,,,,true,true,PMS\n"
            "2006-03-05,,,2,false,\"Tired, took a long walk in the park after work.\",,true,PMS\n");
  const Result in = Run({"import-csv", "--user", "Ann", "--password-file", Pw()}, out.out);
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.err, "2 day(s) imported\n");
  EXPECT_EQ(Run({"show", "--user", "Ann", "--password-file", Pw(), "--table", "notes"}).out,
            "2006-03-04\t3\n2006-03-05\t2\n");
  EXPECT_EQ(Run({"export", "--user", "Fix", "--from", "2006-02-30"}).status, 2);
}

// One bad row anywhere leaves every file as it was, byte for byte.
TEST_F(ToolTest, BadCsvChangesNoFile) {
  InstallFixture("Fix");
  const auto files = [&] {
    std::string all;
    for (const char* f : {"Temperature.dat", "Bleeding.dat", "Notes.dat", "NotePages.dat"}) {
      all += ReadFile(UserFolder("Fix") + "/" + f);
    }
    return all;
  };
  const std::string before = files();
  const char* bad[] = {
      "date,temperature.value,bleeding.value,note.value,weight\n",
      "temperature.value,bleeding.value,note.value\n36.5,1,\n",
      "date,temperature.value,bleeding.value,note.value\n2006-03-01,36.5,,\n2006-03-11,,1,\n",
      "date,temperature.value,bleeding.value,note.value\n2006-03-01,36.5,,\n2006-02-30,,1,\n",
      "date,temperature.value,bleeding.value,note.value\n2006-03-01,90,,\n",
      "date,temperature.value,bleeding.value,note.value\n2006-03-01,36.5,,\n2006-03-02,,,\"never closed\n",
  };
  for (const char* input : bad) {
    const Result r = Run({"import-csv", "--user", "Fix", "--password-file", Pw()}, input);
    EXPECT_EQ(r.status, 2) << input;
    EXPECT_NE(r.err.find("line "), std::string::npos) << r.err;
    EXPECT_EQ(files(), before) << input;
  }
}

TEST_F(ToolTest, CheckReportsEveryFile) {
  InstallFixture("Fix");
  WriteFile(UserFolder("Fix") + "/Notes.dat", "LT\x02");
  std::filesystem::remove(UserFolder("Fix") + "/Temperature.dat");
  const Result r = Run({"check", "--user", "Fix", "--password-file", Pw()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Temperature.dat\tmissing\tThe file does not exist\n"
            "Bleeding.dat\tok\t7 records\n"
            "Notes.dat\tfailed\tData file is corupted or wrong type (57347)\n"
            "NotePages.dat\tok\t5 pages\n");
  std::filesystem::remove(UserFolder("Fix") + "/Notes.dat");
  EXPECT_EQ(Run({"check", "--user", "Fix", "--password-file", Pw()}).status, 0);
}

}  // namespace
