// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool as a user runs it: a real process, a temporary device root
// and a fixed device clock.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "core/test_device_root.h"
#include "storage/user_lock.h"
#include "tests/test_tool_runner.h"

namespace {

using tooltest::ReadText;
using tooltest::RunTool;
using tooltest::ToolResult;
using tooltest::WriteText;

// Each test gets a fresh device root with the clock at 2006-03-10 12:00, so 2006-03-11 is the
// first day after today. It also gets three password files: pw ends in a newline, wrong has none,
// and none is empty.
class ToolTest : public ::testing::Test {
 protected:
  ToolTest() {
    WriteText(root_.Root() + "/pw", "Luna2006\n");
    WriteText(root_.Root() + "/wrong", "Luna2007");
    WriteText(root_.Root() + "/none", "");
  }

  // The folder inside the device root where the tool keeps a user's diary files.
  std::string UserFolder(const std::string& user) const { return root_.Root() + "/Program Files/Lunetta/" + user; }
  std::string Pw() const { return root_.Root() + "/pw"; }
  // The password of a diary without one, said as a script must say it.
  std::string NoPw() const { return root_.Root() + "/none"; }

  platform::TestDeviceRoot root_{"2006-03-10T12:00"};
};

TEST_F(ToolTest, HelpListsTheCommands) {
  const ToolResult r = RunTool({"--help"});
  EXPECT_EQ(r.status, 0);
  // Each command name and the --password-file option must appear somewhere in the help text on
  // standard output.
  for (const char* command : {"show", "import", "check", "export", "import-csv", "--password-file"}) {
    EXPECT_NE(r.out.find(command), std::string::npos) << command;
  }
}

TEST_F(ToolTest, AWrongCommandLineSaysWhatIsWrongAndExitsTwo) {
  // A folder given as a password file cannot be read as one; the last case uses it.
  std::filesystem::create_directories(root_.Root() + "/pwdir");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"show", "--table", "notes"}, "--user NAME is required"},
      {{"show", "--user", "..", "--table", "notes"}, "'..': This user name cannot be used."},
      {{"import", "--user", "Bea", "--table", "moods"}, "unknown table 'moods'"},
      {{"show", "--user", "Bea"}, "--table bleeding|temperature|notes|note-text is required"},
      {{"show", "--user", "Bea", "--table", "notes", "extra"}, "unexpected argument 'extra'"},
      {{"show", "--user"}, "option --user needs a value"},
      {{"import", "--user", "Bea", "--password-file", root_.Root() + "/missing", "--table", "notes"},
       "cannot read the password file"},
      // Without a terminal to ask, an empty password would read a diary with
      // a password as an empty one, and write one in the clear.
      {{"import", "--user", "Bea", "--table", "notes"}, "no terminal to ask for the password"},
      {{"import", "--user", "Bea", "--", "--table", "notes"}, "unexpected argument '--table'"},
      // A password file that cannot be read is no empty password: nothing
      // may be written in the clear.
      {{"import", "--user", "Bea", "--password-file", root_.Root() + "/pwdir", "--table", "notes"},
       "cannot read the password file"},
  };
  // Every case gets a row on standard input, so a command that wrongly went on would have
  // something to write. Each case must exit 2, print the prefixed message on standard error and
  // leave standard output empty.
  for (const Case& c : cases) {
    const ToolResult r = RunTool(c.args, "2006-03-01\t1\n");
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(std::string("lunetta-tool: ") + c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
  // No case, not even the imports, made Bea's folder.
  EXPECT_FALSE(std::filesystem::exists(UserFolder("Bea")));
}

TEST_F(ToolTest, ShowPrintsEachTableInDateOrder) {
  tooltest::InstallDiaryFixture(root_.Root(), "Fix");
  const std::pair<const char*, const char*> tables[] = {
      {"bleeding", "2006-02-05\t2\n2006-02-06\t3\n2006-02-07\t2\n2006-02-08\t1\n2006-03-05\t2\n2006-03-06\t2\n"
                   "2006-03-07\t1\n"},
      {"temperature", "2006-02-20\t9790\n2006-02-21\t9810\n2006-03-01\t9755\n2006-03-07\t9830\n"},
      {"notes", "2006-02-06\t1\n2006-03-04\t3\n2006-03-05\t2\n"},
      {"note-text", "2006-02-06\tShort note\n2006-03-05\tTired, took a long walk in the park after work.\n"
                    "2006-03-07\tA note of exactly thirty-four char\n"},
  };
  // Rows come out one per line as date, tab and value, sorted by date; temperatures are whole
  // hundredths.
  for (const auto& [table, expected] : tables) {
    const ToolResult r = RunTool({"show", "--user", "Fix", "--password-file", Pw(), "--table", table});
    EXPECT_EQ(r.status, 0) << table << r.err;
    EXPECT_EQ(r.out, expected) << table;
  }
}

TEST_F(ToolTest, AFileThatFailsToLoadPrintsItsTextAndExitsOne) {
  tooltest::InstallDiaryFixture(root_.Root(), "Fix");
  // A wrong password and an empty one both fail the load with exit 1 and the load's own text, and
  // print no rows.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "--user", "Fix", "--password-file", root_.Root() + "/wrong", "--table", "notes"},
        std::vector<std::string>{"show", "--user", "Fix", "--password-file", NoPw(), "--table", "notes"}}) {
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("User/Password invalid"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// A user without a diary is an error for every command that reads one; no
// password is asked for and nothing is made.
TEST_F(ToolTest, AUserWithoutADiaryIsAnError) {
  // Each command looks for the diary before it asks for a password. None of these runs gives a
  // password file and there is no terminal, so otherwise the error would be about the missing
  // terminal.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "--user", "Nobody", "--table", "notes"}, {"export", "--user", "Nobody"},
        {"check", "--user", "Nobody"}, {"predict", "--user", "Nobody"}, {"backup", "--user", "Nobody"},
        {"backups", "--user", "Nobody"}, {"restore", "--user", "Nobody", "--name", "b"},
        {"convert", "--user", "Nobody", "--to", "modern"}}) {
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "lunetta-tool: no diary for user Nobody\n") << args[0];
    EXPECT_EQ(r.out, "") << args[0];
  }
  EXPECT_FALSE(std::filesystem::exists(UserFolder("Nobody")));
}

// In the user's language: the failures and summaries on standard error, each
// value where the translation's grammar puts it, with the same exit codes.
TEST_F(ToolTest, MessagesAndSummariesSpeakTheUsersLanguage) {
  using Env = std::vector<std::pair<std::string, std::string>>;
  // LANGUAGE picks the catalogue; LC_ALL sets a UTF-8 locale so gettext hands the translations out
  // in UTF-8.
  const Env german{{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, russian{{"LANGUAGE", "ru"}, {"LC_ALL", "C.UTF-8"}};
  struct Case {
    Env env;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err;
  } const cases[] = {
      {german, {"show", "--user", "Nobody", "--table", "notes"}, "", 1,
       "lunetta-tool: kein Tagebuch für die Benutzerin Nobody\n"},
      {german, {"show", "--table", "notes"}, "", 2, "lunetta-tool: --user NAME ist erforderlich\n"},
      {german, {"import-csv", "--user", "Ann", "--password-file", Pw()},
       "date,bleeding.value\n2006-03-01,2\n2006-13-01,1\n", 2, "lunetta-tool: Zeile 3: „2006-13-01“ ist kein Datum (JJJJ-MM-TT, Jahre 1601 bis 2500)\n"},
      {german, {"import-csv", "--user", "Ann", "--password-file", Pw()},
       "date,bleeding.value,mucus.value\n2006-03-01,0,x\n2006-03-02,2,\n", 0,
       "1 Tag(e) importiert\n1 Blutungswert(e) 0 übersprungen: das Tagebuch erfasst keine Schmierblutung\n"
       "1 Wert(e) von mucus.value ignoriert: das Tagebuch hat keinen Platz dafür\n"},
      // The column's name comes before the count in this translation.
      {russian, {"import-csv", "--user", "Ann", "--password-file", Pw()}, "date,mucus.value\n2006-03-03,x\n", 0,
       "импортировано дней: 0\nпроигнорировано значений mucus.value: 1; в дневнике для них нет места\n"},
  };
  for (const Case& c : cases) {
    const ToolResult r = RunTool(c.args, c.input, c.env);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
  // What scripts read stays as it is.
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", Pw(), "--table", "bleeding"}, "", german).out,
            "2006-03-02\t2\n");
}

// A text the catalogue lacks is said in English, never left empty, beside
// the ones it translates.
TEST_F(ToolTest, AMessageTheCatalogueLacksIsSaidInEnglish) {
  const std::string locale = root_.Root() + "/locale", po = root_.Root() + "/de.po";
  std::filesystem::create_directories(locale + "/de/LC_MESSAGES");
  // Builds a German catalogue with one message. The empty msgid carries the header that declares
  // UTF-8, and msgfmt compiles it into the lunetta.mo that LUNETTA_LOCALE_DIR points the tool at.
  WriteText(po,
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgid \"no diary for user %s\"\nmsgstr \"kein Tagebuch für die Benutzerin %s\"\n");
  const std::string compile =
      std::string(LUNETTA_MSGFMT) + " -o '" + locale + "/de/LC_MESSAGES/lunetta.mo' '" + po + "'";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
  const std::vector<std::pair<std::string, std::string>> german{
      {"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}, {"LUNETTA_LOCALE_DIR", locale}};
  EXPECT_EQ(RunTool({"show", "--user", "Nobody", "--table", "notes"}, "", german).err,
            "lunetta-tool: kein Tagebuch für die Benutzerin Nobody\n");
  // gettext returns the English msgid for a text the catalogue lacks, so this usage error keeps
  // exit 2 and comes out in English.
  const ToolResult untranslated = RunTool({"show", "--table", "notes"}, "", german);
  EXPECT_EQ(untranslated.status, 2);
  EXPECT_EQ(untranslated.err, "lunetta-tool: --user NAME is required\n");
}

// Three forms of the same answer: every program names its version.
TEST_F(ToolTest, VersionAndTheWindowProgramsCommandLine) {
  ToolResult r = RunTool({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "lunetta-tool 2.00\n");
  // Each window program that was built must print its name and version, and its help must start
  // with a usage line. An unknown argument must make it exit 2 and name that argument.
  for (const std::string program : {"lunetta", "lunetta-restore"}) {
    const std::string binary = std::string(LUNETTA_BINARY_DIR) + "/" + program;
    if (!std::filesystem::exists(binary)) continue;  // a build without the window programs
    EXPECT_EQ(tooltest::RunProgram(binary, {"--version"}).out, program + " 2.00\n");
    r = tooltest::RunProgram(binary, {"--help"});
    EXPECT_EQ(r.status, 0);
    // rfind from position 0 matches only at the start, so this checks that the help begins with
    // the usage line.
    EXPECT_EQ(r.out.rfind("Usage: " + program + " [--help | --version]", 0), 0u) << r.out;
    r = tooltest::RunProgram(binary, {"--frobnicate"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown argument '--frobnicate'"), std::string::npos) << r.err;
  }
}

// The password from standard input, the rows after it.
TEST_F(ToolTest, PasswordFromStandardInput) {
  ASSERT_EQ(RunTool({"import", "--user", "Ann", "--password-file", "-", "--table", "bleeding"},
                    "Luna2006\n2006-03-01\t2\n").status,
            0);
  // The lower-case user name still finds Ann's diary. The pw file, which ends in a newline, opens
  // what the standard-input password made.
  EXPECT_EQ(RunTool({"show", "--user", "ann", "--password-file", Pw(), "--table", "bleeding"}).out, "2006-03-01\t2\n");
}

// Written output that cannot be written is a failure, told in words.
TEST_F(ToolTest, AWriteErrorOnStandardOutputIsTold) {
  tooltest::InstallDiaryFixture(root_.Root(), "Fix");
  // Every write to /dev/full fails, so no command's output can be written; the test is skipped
  // where the device is absent.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "--user", "Fix", "--password-file", Pw(), "--table", "notes"},
        {"predict", "--user", "Fix", "--password-file", Pw(), "--json"},
        {"export", "--user", "Fix", "--password-file", Pw()}}) {
    // The last argument sends the tool's standard output to /dev/full.
    const ToolResult r = tooltest::RunProgram(std::string(LUNETTA_BINARY_DIR) + "/lunetta-tool", args, "", {},
                                              "/dev/full");
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << args[0] << ": " << r.err;
  }
}

TEST_F(ToolTest, ImportSetsThroughTheStoreAndSaves) {
  // The input mixes a CRLF ending, a blank line, rows out of date order and two rows for
  // 2006-03-03. The four rows are counted but the blank line is not, and the later 9750 replaces
  // 9800.
  const ToolResult r = RunTool({"import", "--user", "Ann", "--password-file", Pw(), "--table", "temperature"},
                       "2006-03-02\t9810\r\n\n2006-03-01\t9790\n2006-03-03\t9800\n2006-03-03\t9750\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The count goes to standard error, which leaves standard output empty for scripts.
  EXPECT_EQ(r.err, "4 record(s) imported\n");
  // Enciphered with the password: readable only with it. A measured 97.5 °F
  // is kept (as the value beside the "none" of the files).
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", Pw(), "--table", "temperature"}).out,
            "2006-03-01\t9790\n2006-03-02\t9810\n2006-03-03\t9751\n");
  // An empty password cannot read the file, so it is not stored in the clear.
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", NoPw(), "--table", "temperature"}).status, 1);
  // Nothing after the tab removes a day's temperature.
  ASSERT_EQ(RunTool({"import", "--user", "Ann", "--password-file", Pw(), "--table", "temperature"}, "2006-03-03\t\n")
                .status,
            0);
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", Pw(), "--table", "temperature"}).out,
            "2006-03-01\t9790\n2006-03-02\t9810\n");

  const std::string notes = "2006-03-04\tline one\\nline\\ttwo \\\\ end\n2006-03-20\tafter today is fine for notes\n";
  ASSERT_EQ(RunTool({"import", "--user", "Ann", "--password-file", Pw(), "--table", "note-text"}, notes).status, 0);
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", Pw(), "--table", "note-text"}).out, notes);
  // An empty text removes the 2006-03-04 note.
  ASSERT_EQ(RunTool({"import", "--user", "Ann", "--password-file", Pw(), "--table", "note-text"}, "2006-03-04\t\n").status, 0);
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", Pw(), "--table", "note-text"}).out,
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
  // Bea has no diary, so any write would make her folder. None may, even when a good line came
  // first, and the error names the line.
  for (const Case& c : cases) {
    const ToolResult r = RunTool({"import", "--user", "Bea", "--password-file", NoPw(), "--table", c.table}, c.input);
    EXPECT_EQ(r.status, 2) << c.input;
    EXPECT_NE(r.err.find("line "), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(UserFolder("Bea"))) << c.input;
  }
}

TEST_F(ToolTest, CsvGoesOutAndComesBackWithASummary) {
  tooltest::InstallDiaryFixture(root_.Root(), "Fix");
  // --from and --to are inclusive and take both the separate and the = form. A field that holds a
  // comma is quoted.
  const ToolResult out = RunTool({"export", "--user", "Fix", "--password-file", Pw(), "--from", "2006-03-04", "--to=2006-03-05"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out,
            "date,temperature.value,temperature.exclude,bleeding.value,bleeding.exclude,note.value,pain.cramps,"
            "mood.other,mood.note\n"
            "2006-03-04,,,,,,true,true,PMS\n"
            "2006-03-05,,,2,false,\"Tired, took a long walk in the park after work.\",,true,PMS\n");
  // The exported text goes back unchanged into a new diary for Ann; the two dates count as two
  // days.
  const ToolResult in = RunTool({"import-csv", "--user", "Ann", "--password-file", Pw()}, out.out);
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.err, "2 day(s) imported\n");
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", Pw(), "--table", "notes"}).out,
            "2006-03-04\t3\n2006-03-05\t2\n");
  EXPECT_EQ(RunTool({"export", "--user", "Fix", "--from", "2006-02-30"}).status, 2);
  // 36.4 degrees Celsius goes in and comes out as written, and so does the
  // measurement that lies on the files' "none".
  ASSERT_EQ(RunTool({"import-csv", "--user", "Ann", "--password-file", Pw()},
                    "date,temperature.value\n2006-03-06,36.4\n2006-03-07,36.39\n").status,
            0);
  // 36.39 °C is 97.50 °F, the value beside the files' none, so it is kept as 9751 and reads back
  // as 36.394 °C. 36.4 °C is 97.52 °F and comes back as 36.40.
  EXPECT_EQ(RunTool({"export", "--user", "Ann", "--password-file", Pw(), "--from", "2006-03-06"}).out,
            "date,temperature.value,temperature.exclude,bleeding.value,bleeding.exclude,note.value,pain.cramps,"
            "mood.other,mood.note\n2006-03-06,36.40,false,,,,,,\n2006-03-07,36.394,false,,,,,,\n");
}

// One bad row anywhere leaves every file as it was, byte for byte.
TEST_F(ToolTest, BadCsvChangesNoFile) {
  tooltest::InstallDiaryFixture(root_.Root(), "Fix");
  // Joins the four data files into one string, so a change to any of them shows.
  const auto files = [&] {
    std::string all;
    for (const char* f : {"Temperature.dat", "Bleeding.dat", "Notes.dat", "NotePages.dat"}) {
      all += ReadText(UserFolder("Fix") + "/" + f);
    }
    return all;
  };
  const std::string before = files();
  // In order: an unknown column, no date column, a day after today, an impossible date, a
  // temperature the import refuses, and a quote never closed. The third, fourth and sixth cases
  // follow a good row.
  const char* bad[] = {
      "date,temperature.value,bleeding.value,note.value,weight\n",
      "temperature.value,bleeding.value,note.value\n36.5,1,\n",
      "date,temperature.value,bleeding.value,note.value\n2006-03-01,36.5,,\n2006-03-11,,1,\n",
      "date,temperature.value,bleeding.value,note.value\n2006-03-01,36.5,,\n2006-02-30,,1,\n",
      "date,temperature.value,bleeding.value,note.value\n2006-03-01,90,,\n",
      "date,temperature.value,bleeding.value,note.value\n2006-03-01,36.5,,\n2006-03-02,,,\"never closed\n",
  };
  for (const char* input : bad) {
    const ToolResult r = RunTool({"import-csv", "--user", "Fix", "--password-file", Pw()}, input);
    EXPECT_EQ(r.status, 2) << input;
    EXPECT_NE(r.err.find("line "), std::string::npos) << r.err;
    EXPECT_EQ(files(), before) << input;
  }
}

TEST_F(ToolTest, CheckReportsEveryFile) {
  tooltest::InstallDiaryFixture(root_.Root(), "Fix");
  // A three-byte Notes.dat stands for a damaged file; Temperature.dat is removed to make a missing
  // one.
  WriteText(UserFolder("Fix") + "/Notes.dat", "LT\x02");
  std::filesystem::remove(UserFolder("Fix") + "/Temperature.dat");
  const ToolResult r = RunTool({"check", "--user", "Fix", "--password-file", Pw()});
  // One failed file makes the exit 1. Each file gets a line with its name, state and detail, plus
  // its format when it was read.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Temperature.dat\tmissing\tThe file does not exist\n"
            "Bleeding.dat\tok\t7 records\thandheld\n"
            "Notes.dat\tfailed\tData file is corrupted or wrong type (57347)\n"
            "NotePages.dat\tok\t5 pages\thandheld\n");
  std::filesystem::remove(UserFolder("Fix") + "/Notes.dat");
  // Missing files alone are no failure: with two missing and two good, check exits 0.
  const ToolResult fine = RunTool({"check", "--user", "Fix", "--password-file", Pw()});
  EXPECT_EQ(fine.status, 0);
  EXPECT_EQ(fine.out,
            "Temperature.dat\tmissing\tThe file does not exist\n"
            "Bleeding.dat\tok\t7 records\thandheld\n"
            "Notes.dat\tmissing\tThe file does not exist\n"
            "NotePages.dat\tok\t5 pages\thandheld\n");
}

// A new user on a fresh machine: no device root yet, not even the folders
// above the default one.
TEST_F(ToolTest, ImportIntoADeviceRootThatDoesNotExistYet) {
  const std::string home = root_.Root() + "/home";
  // With LUNETTA_ROOT and XDG_DATA_HOME empty, HOME decides the root, and that home folder does
  // not exist yet.
  const std::vector<std::pair<std::string, std::string>> fresh = {
      {"LUNETTA_ROOT", ""}, {"XDG_DATA_HOME", ""}, {"HOME", home}};
  const ToolResult r =
      RunTool({"import", "--user", "Ann", "--password-file", NoPw(), "--table", "bleeding"}, "2006-03-01\t2\n", fresh);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "1 record(s) imported\n");
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", NoPw(), "--table", "bleeding"}, "", fresh).out,
            "2006-03-01\t2\n");

  // Nobody else may look into the diary.
  const auto mode = [](const std::string& path) {
    // A path that cannot be stat'ed gives 0, so a folder that was never made fails the check.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  };
  std::string folder = home;
  // The root ends up under home/.local/share/lunetta. Each folder from home itself down to Ann's
  // must be made with owner-only access.
  for (const char* part : {"", "/.local", "/share", "/lunetta", "/Program Files", "/Lunetta", "/Ann"}) {
    folder += part;
    EXPECT_EQ(mode(folder), 0700u) << folder;
  }
  EXPECT_EQ(mode(folder + "/Bleeding.dat"), 0600u);
}

// Two imports of one table at once: each read-modify-write holds the user's
// lock, so both keep their rows, round after round.
TEST_F(ToolTest, TwoImportsAtOnceBothKeepTheirRows) {
  // This first import makes the diary, so each round has two writers racing over an existing one.
  ASSERT_EQ(RunTool({"import", "--user", "Ann", "--password-file", NoPw(), "--table", "notes"}, "2006-01-01\t1\n").status,
            0);
  std::string expected = "2006-01-01\t1\n";
  // In each round one import runs on a second thread while the other runs here. Their dates never
  // overlap: February rows for one, March rows for the other.
  for (int round = 0; round < 8; ++round) {
    char a[32], b[32];
    std::snprintf(a, sizeof a, "2006-02-%02d\t1\n", round + 1);
    std::snprintf(b, sizeof b, "2006-03-%02d\t2\n", round + 1);
    ToolResult first, second;
    std::thread other([&] {
      second = RunTool({"import", "--user", "Ann", "--password-file", NoPw(), "--table", "notes"}, b);
    });
    first = RunTool({"import", "--user", "Ann", "--password-file", NoPw(), "--table", "notes"}, a);
    // Joined before the asserts: a std::thread destroyed while still joinable ends the program,
    // and a failing ASSERT would return from the test.
    other.join();
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
  }
  const std::string shown = RunTool({"show", "--user", "Ann", "--password-file", NoPw(), "--table", "notes"}).out;
  // All sixteen rows must be there; find does not check their order.
  for (int day = 1; day <= 8; ++day) {
    char a[32], b[32];
    std::snprintf(a, sizeof a, "2006-02-%02d\t1\n", day);
    std::snprintf(b, sizeof b, "2006-03-%02d\t2\n", day);
    EXPECT_NE(shown.find(a), std::string::npos) << a;
    EXPECT_NE(shown.find(b), std::string::npos) << b;
  }
}

// While the diary has her session open, the tool writes none of her files:
// the diary would save over them at its next minute.
TEST_F(ToolTest, AWritingCommandWaitsForTheDiaryToClose) {
  ASSERT_EQ(RunTool({"import", "--user", "Ann", "--password-file", NoPw(), "--table", "bleeding"}, "2006-03-01\t2\n")
                .status,
            0);
  // The backup is made before the session opens, so restore has a real backup to be refused.
  ASSERT_EQ(RunTool({"backup", "--user", "Ann", "--name", "b"}).status, 0);
  // UserSession stands for the diary having Ann's session open until End is called.
  UserSession session;
  ASSERT_TRUE(session.Begin(u"ann"));  // any case of her name
  const std::pair<std::vector<std::string>, std::string> commands[] = {
      {{"import", "--user", "Ann", "--password-file", NoPw(), "--table", "bleeding"}, "2006-03-02\t3\n"},
      {{"import-csv", "--user", "Ann", "--password-file", NoPw()}, "date,bleeding.value\n2006-03-02,3\n"},
      {{"restore", "--user", "Ann", "--name", "b"}, ""},
      {{"convert", "--user", "Ann", "--password-file", NoPw(), "--to", "handheld"}, ""}};
  // Each writing command, restore and convert included, exits 1 with the same message.
  for (const auto& [args, input] : commands) {
    const ToolResult r = RunTool(args, input);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "lunetta-tool: Ann's diary is open in Lunetta; close it first\n") << args[0];
  }
  // Reading is fine.
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", NoPw(), "--table", "bleeding"}).out,
            "2006-03-01\t2\n");
  // Once the session ends, the same import goes through.
  session.End();
  EXPECT_EQ(RunTool({"import", "--user", "Ann", "--password-file", NoPw(), "--table", "bleeding"}, "2006-03-02\t3\n")
                .status,
            0);
}

// A device root on a read-only file system: the new user is told why her
// diary cannot be made, with the folder it would be in.
TEST_F(ToolTest, AReadOnlyDeviceRootIsSaidSo) {
  const std::string mount = root_.Root() + "/ro";
  std::filesystem::create_directories(mount);
  // Mounting needs rights the test may lack; then the test is skipped rather than failed.
  if (std::system(("mount -t tmpfs -o ro,size=1m tmpfs '" + mount + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no read-only file system can be made here";
  }
  const ToolResult r = RunTool({"import", "--user", "Ann", "--password-file", NoPw(), "--table", "bleeding"},
                               "2006-03-01\t2\n", {{"LUNETTA_ROOT", mount}});
  std::system(("umount '" + mount + "'").c_str());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("The file system is read-only"), std::string::npos) << r.err;
  // The message also names the Program Files folder the diary would have gone under.
  EXPECT_NE(r.err.find(mount + "/Program Files"), std::string::npos) << r.err;
}

TEST_F(ToolTest, AFailedSaveSaysWhyInWords) {
  WriteText(root_.Root() + "/file", "not a folder");
  // A regular file sits where a folder of the root path must be, so making the folders fails.
  const ToolResult r = RunTool({"import", "--user", "Ann", "--password-file", NoPw(), "--table", "bleeding"},
                               "2006-03-01\t2\n", {{"LUNETTA_ROOT", root_.Root() + "/file/root"}});
  EXPECT_EQ(r.status, 1);
  // The text names the folder that could not be made, Lunetta, and the folder it was to be made
  // in.
  EXPECT_EQ(r.err, "lunetta-tool: A folder on the way does not exist: Lunetta in " + root_.Root() +
                       "/file/root/Program Files: the folder could not be made\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace

namespace {

// Returns the first byte of a file, or an empty string for an empty file. The tests tell the
// formats apart by it: L for handheld and 0x89 for modern.
std::string FirstByteOf(const std::string& path) { return ReadText(path).substr(0, 1); }

// The handheld diary of the fixture converted both ways: the data stay, the
// files change format, and check and the other commands read either. The
// real program: the new key has the limits every new diary gets.
TEST_F(ToolTest, ConvertMovesADiaryBetweenTheFormats) {
  tooltest::InstallDiaryFixture(root_.Root(), "Ann");
  const std::vector<std::string> show = {"show", "--user", "Ann", "--password-file", Pw(), "--table", "bleeding"};
  const std::string bleeding = RunTool(show).out;
  ASSERT_FALSE(bleeding.empty());
  const std::string file = UserFolder("Ann") + "/Bleeding.dat";
  ASSERT_EQ(FirstByteOf(file), "L");

  ToolResult r = tooltest::RunRealTool({"convert", "--user", "Ann", "--password-file", Pw(), "--to", "modern"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "converted to the modern format\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(FirstByteOf(file), "\x89");
  EXPECT_EQ(ReadText(file).substr(12, 8), std::string("\3\0\0\0\0\0\2\0", 8)) << "3 passes over 128 MiB";
  // The same rows come out of the modern file, and check reports its format as modern.
  EXPECT_EQ(RunTool(show).out, bleeding);
  r = RunTool({"check", "--user", "Ann", "--password-file", Pw()});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Bleeding.dat\tok\t7 records\tmodern"), std::string::npos) << r.out;
  // A wrong password still fails after the conversion.
  r = RunTool({"show", "--user", "Ann", "--password-file", root_.Root() + "/wrong", "--table", "bleeding"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lunetta-tool: User/Password invalid\n");
  // A second conversion to the same format does nothing and says so on standard error.
  EXPECT_EQ(RunTool({"convert", "--user", "Ann", "--password-file", Pw(), "--to", "modern"}).err,
            "the diary is already in the modern format\n");

  r = RunTool({"convert", "--user", "Ann", "--password-file", Pw(), "--to=handheld"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FirstByteOf(file), "L");
  EXPECT_EQ(RunTool(show).out, bleeding);
}

TEST_F(ToolTest, TheHandheldFormatRefusesAPasswordItCannotHold) {
  WriteText(root_.Root() + "/cyrillic", "пароль\n");
  const std::string pw = root_.Root() + "/cyrillic";
  const std::string row = "2006-03-01\t2\n";
  // пароль has no Windows-1252 form, so the handheld format refuses it with exit 1 before any
  // folder is made.
  ToolResult r = RunTool({"import", "--user", "Ann", "--password-file", pw, "--table", "bleeding", "--format", "handheld"},
                         row);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Windows-1252"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(UserFolder("Ann")));

  // The default, modern, takes it, and keeps it apart from "??????".
  r = RunTool({"import", "--user", "Ann", "--password-file", pw, "--table", "bleeding"}, row);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FirstByteOf(UserFolder("Ann") + "/Bleeding.dat"), "\x89");
  WriteText(root_.Root() + "/marks", "??????\n");
  // The question-mark password fails, so the Cyrillic one was not stored as question marks.
  EXPECT_EQ(RunTool({"show", "--user", "Ann", "--password-file", root_.Root() + "/marks", "--table", "bleeding"}).status,
            1);
  r = RunTool({"convert", "--user", "Ann", "--password-file", pw, "--to", "handheld"});
  // Converting that diary to handheld is refused with exit 2, and the file stays modern.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Windows-1252"), std::string::npos) << r.err;
  EXPECT_EQ(FirstByteOf(UserFolder("Ann") + "/Bleeding.dat"), "\x89");

  // --format names the format of a diary the command makes, and does not
  // change an existing one behind the user's back.
  r = RunTool({"import-csv", "--user", "Bea", "--password-file", Pw(), "--format", "handheld"},
              "date,bleeding.value\n2006-03-01,2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FirstByteOf(UserFolder("Bea") + "/Bleeding.dat"), "L");
  // Bea's diary is handheld, so asking for modern is refused with exit 1 instead of converting it.
  // An unknown format name is a usage error.
  r = RunTool({"import", "--user", "Bea", "--password-file", Pw(), "--table", "bleeding", "--format", "modern"}, row);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("handheld format"), std::string::npos) << r.err;
  EXPECT_EQ(RunTool({"import", "--user", "Bea", "--password-file", Pw(), "--table", "bleeding", "--format", "paper"}, row)
                .status,
            2);
}

TEST_F(ToolTest, ADamagedModernFileIsNamed) {
  ASSERT_EQ(RunTool({"import", "--user", "Ann", "--password-file", Pw(), "--table", "bleeding"}, "2006-03-01\t2\n").status,
            0);
  const std::string notes = UserFolder("Ann") + "/Notes.dat";
  std::string bytes = ReadText(notes);
  // Flipping the lowest bit of the last byte is enough for the modern format to notice the change.
  bytes.back() ^= 1;
  WriteText(notes, bytes);
  // Showing bleeding fails on the damaged Notes.dat all the same, so the load reads the other
  // files too.
  const ToolResult r = RunTool({"show", "--user", "Ann", "--password-file", Pw(), "--table", "bleeding"});
  EXPECT_EQ(r.status, 1);
  // The code's words, then the file with its folder and the cause.
  EXPECT_EQ(r.err.rfind("lunetta-tool: The data file is damaged: it was changed, cut or replaced since it was saved: "
                        "Notes.dat in " + UserFolder("Ann") + ": ",
                        0),
            0u)
      << r.err;
  // check marks the same file as failed and exits 1.
  const ToolResult check = RunTool({"check", "--user", "Ann", "--password-file", Pw()});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("Notes.dat\tfailed\tThe data file is damaged"), std::string::npos) << check.out;
}

}  // namespace
