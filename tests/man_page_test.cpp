// SPDX-License-Identifier: GPL-3.0-or-later
// The manual pages say what the programs' --help says: the same commands with
// the same arguments, the same options, environment variables and exit
// statuses. A command or option added to one and not the other fails here.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/test_tool_runner.h"

namespace {

using tooltest::ReadText;
using tooltest::RunProgram;

// The page's text of one section (.SH NAME up to the next .SH), the font
// changes and escapes taken out, so that it reads as the terminal shows it.
std::string Section(const std::string& page, const std::string& name) {
  const size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  const size_t body = start + name.size() + 6;
  const size_t end = page.find("\n.SH ", body);
  std::string text = page.substr(body, end == std::string::npos ? std::string::npos : end - body);
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return text;
}

std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    found.insert((*it)[1].str());
  }
  return found;
}

const char* const OPTION = R"((--[a-z][a-z-]*))";
const char* const VARIABLE = R"(\b([A-Z][A-Z0-9]*_[A-Z0-9_]+)\b)";

// What follows "Environment:" in a --help text, up to the next empty line.
std::string HelpEnvironment(const std::string& help) {
  const size_t start = help.find("Environment:");
  if (start == std::string::npos) return "";
  return help.substr(start, help.find("\n\n", start) - start);
}

struct Program {
  const char* binary;
  const char* page;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.binary; }

class ManPageTest : public ::testing::TestWithParam<Program> {};

TEST_P(ManPageTest, NamesTheOptionsAndVariablesOfTheHelp) {
  const auto help = RunProgram(std::string(LUNETTA_BINARY_DIR) + "/" + GetParam().binary, {"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  const std::string page = ReadText(std::string(LUNETTA_SOURCE_DIR) + "/resources/man/" + GetParam().page);
  ASSERT_FALSE(page.empty()) << GetParam().page;

  std::string whole;  // every section, unescaped
  for (const char* name : {"SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS"}) whole += Section(page, name);
  EXPECT_EQ(Matches(help.out, OPTION), Matches(whole, OPTION)) << "options of --help (left) and of the page";

  const std::string environment = Section(page, "ENVIRONMENT");
  for (const std::string& variable : Matches(HelpEnvironment(help.out), VARIABLE)) {
    EXPECT_NE(environment.find(variable), std::string::npos) << variable << " is not in the page's ENVIRONMENT";
  }
  for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES"}) {
    EXPECT_FALSE(Section(page, name).empty()) << "no section " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ManPageTest,
                         ::testing::Values(Program{"lunetta", "lunetta.1"},
                                           Program{"lunetta-restore", "lunetta-restore.1"},
                                           Program{"lunetta-tool", "lunetta-tool.1"}),
                         [](const auto& info) {
                           std::string name = info.param.binary;
                           std::erase(name, '-');
                           return name;
                         });

// Each command of lunetta-tool --help, with its arguments as the help writes
// them, is a heading of the page's COMMANDS, and the page has no other.
TEST(ManPage, ToolCommandsAndExitStatusesAreTheHelps) {
  const auto help = tooltest::RunRealTool({"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  std::set<std::string> helpCommands;
  for (const std::string& line : help.lines) {
    if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ') helpCommands.insert(line.substr(2));
  }
  ASSERT_FALSE(helpCommands.empty()) << help.out;

  const std::string page = ReadText(std::string(LUNETTA_SOURCE_DIR) + "/resources/man/lunetta-tool.1");
  std::set<std::string> pageCommands = Matches(Section(page, "COMMANDS"), R"(\.TP\n\.B ([a-z][^\n]*))");
  EXPECT_EQ(helpCommands, pageCommands) << "commands of --help (left) and headings of the page";

  // Every option a command takes is explained under OPTIONS.
  const std::set<std::string> explained = Matches(Section(page, "OPTIONS"), R"(\.TP\n\.B[IR]? (--[a-z-]+))");
  for (const std::string& command : helpCommands) {
    for (const std::string& option : Matches(command, OPTION)) {
      EXPECT_TRUE(explained.contains(option)) << option << " of '" << command << "' has no entry in OPTIONS";
    }
  }

  const size_t exit = help.out.find("Exit status:");
  ASSERT_NE(exit, std::string::npos);
  EXPECT_EQ(Matches(help.out.substr(exit), R"([:,] (\d+) )"),
            Matches(Section(page, "EXIT STATUS"), R"(\.TP\n\.B (\d+)\n)"));
}

}  // namespace
