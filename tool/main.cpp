// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool: look into, check and fill a user's diary from the command
// line. A command is one entry in the table below.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/translation.h"
#include "resources/strings/command_line.h"
#include "tool/tool.h"

namespace {

// One command of the tool: main picks it by name and returns what run returns as the exit status.
struct Command {
  const char* name;
  const char* usage;  // the arguments after the name
  // Only marked for translation here; PrintHelp translates it with platform::Tr when printing.
  const char* summary;
  // Gets the arguments after the command name.
  int (*run)(const std::vector<std::string>& args);
};

// main compares argv[1] with each name exactly, in table order, and help lists the commands in the
// same order. The continuation lines of a summary start with six spaces to match the indent
// PrintHelp gives the first line.
constexpr Command kCommands[] = {
    {"show", "--user NAME [--password-file FILE] --table bleeding|temperature|notes|note-text",
     platform::TextToTranslate("print one table, one record per line: YYYY-MM-DD<TAB>value, in date order"),
     tool::ShowCommand},
    {"import",
     "--user NAME [--password-file FILE] --table bleeding|temperature|notes|note-text [--format modern|handheld]",
     platform::TextToTranslate(
         "read lines as 'show' prints them from standard input, set them and save; a user without a diary\n"
         "      gets one in the format given (default modern)"),
     tool::ImportCommand},
    {"check", "--user NAME [--password-file FILE]",
     platform::TextToTranslate("read each of the user's four data files and report its state"), tool::CheckCommand},
    {"predict", "--user NAME [--password-file FILE] [--today YYYY-MM-DD] [--json]",
     platform::TextToTranslate("the prediction as on that day (default: today): status, counts, then one line per day"),
     tool::PredictCommand},
    {"export", "--user NAME [--password-file FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD]",
     platform::TextToTranslate(
         "write the diary as CSV in the trackers' common layout to standard output, one row per day"),
     tool::ExportCommand},
    {"import-csv", "--user NAME [--password-file FILE] [--format modern|handheld]",
     platform::TextToTranslate(
         "read such a CSV from standard input; its values replace the diary's on the same days, empty cells\n"
         "      leave them; every row is checked first; a summary goes to standard error; a user without a\n"
         "      diary gets one in the format given (default modern)"),
     tool::ImportCsvCommand},
    {"convert", "--user NAME [--password-file FILE] --to modern|handheld",
     platform::TextToTranslate(
         "rewrite the user's four data files in that format, under the same password; the handheld format\n"
         "      refuses a password with characters outside Windows-1252"),
     tool::ConvertCommand},
    {"backup", "--user NAME [--name NAME]",
     platform::TextToTranslate(
         "copy the user's data files into a named backup (default: the date and time, as the diary names\n"
         "      it), replacing a backup of that name whole; prints the name"),
     tool::BackupCommand},
    {"backups", "--user NAME", platform::TextToTranslate("list the user's backups, one name per line"),
     tool::BackupsCommand},
    {"restore", "--user NAME --name NAME",
     platform::TextToTranslate(
         "put the backup in place of the user's data files, all or nothing; refused while Lunetta runs"),
     tool::RestoreCommand},
    {"report", "--user NAME [--password-file FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD] --output FILE.pdf",
     platform::TextToTranslate(
         "write a report for a doctor as a PDF: a summary of the cycles with the next expected period,\n"
         "      a table of the cycles, a temperature chart per cycle and the notes (default range: the\n"
         "      twelve months up to today); paper from LC_PAPER, the diary's temperature unit. FILE must end\n"
         "      in .pdf and is replaced whole or not at all; an unreadable diary writes nothing"),
     tool::ReportCommand},
};

// The closing text is the translated string used as the printf format. It holds one %zu, filled
// with Password::MAX_CHARS, so a translation must keep exactly that one conversion.
void PrintHelp(FILE* out) {
  std::fprintf(
      out, "%s",
      platform::Tr("Usage: lunetta-tool COMMAND [OPTIONS]\n       lunetta-tool --help | --version\n\nCommands:\n"));
  // Each command gets a line with its name and usage, then its translated summary indented below.
  for (const Command& c : kCommands) std::fprintf(out, "  %s %s\n      %s\n", c.name, c.usage, platform::Tr(c.summary));
  std::fprintf(
      out,
      platform::Tr("\nThe password is the first line of --password-file FILE (- reads it from standard input; an\n"
                   "empty file stands for a diary without a password). Without that option a terminal asks for it\n"
                   "without echo; with no terminal the command fails. Passwords are cut to %zu characters, as at\n"
                   "the diary's login. The commands that read a diary fail for a user who has none (\"no diary for\n"
                   "user NAME\"); import and import-csv make a new user's. User names match without regard to case.\n"
                   "-- ends the options.\n"
                   "\nValues: bleeding 1 Slight, 2 Norm, 3 Heavy (0 removes the day); temperature in hundredths of\n"
                   "a degree Fahrenheit (nothing after the tab removes it; 9750, a measured 97.5 F, is kept as 9751,\n"
                   "which every reader shows as 97.5 F and 36.4 C); notes: marks, 1 Cramps + 2 PMS (0 removes them);\n"
                   "note-text: the day's note with \\n, \\t, \\r and \\\\ escaped (an empty text removes it).\n"
                   "\nCSV columns: date, temperature.value (degrees Celsius), temperature.exclude, bleeding.value\n"
                   "(1 to 3; 0, spotting, is skipped), bleeding.exclude, note.value, pain.cramps (the Cramps mark),\n"
                   "mood.other true with mood.note PMS (the PMS mark). import-csv also takes the trackers' other\n"
                   "columns and counts their values as ignored; excluded values are skipped, notes longer than\n"
                   "127 characters cut. Temperatures must lie from 25 to 45 degrees Celsius.\n"
                   "\nEnvironment: LUNETTA_ROOT (device root), LUNETTA_CLOCK (YYYY-MM-DDTHH:MM, the device clock).\n"
                   "Exit status: 0 done, 1 the diary could not be read or written (or there is none), 2 wrong command\n"
                   "line or input. Every failure is told on standard error, as are the summaries of what was done.\n"),
      tool::Password::MAX_CHARS);
}

}  // namespace

int main(int argc, char** argv) {
  // Started before anything is printed, so every later platform::Tr call is translated.
  platform::StartTranslations();
  // --version counts only as the sole argument; with more arguments it falls through to the
  // command lookup and is reported as unknown.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("lunetta-tool %s\n", VersionNumber().c_str());
    // The exit status reports whether the version line actually reached stdout: a failed flush,
    // such as a full disk, gives EXIT_FAILED.
    return std::fflush(stdout) == 0 ? tool::EXIT_OK : tool::EXIT_FAILED;
  }
  // No command at all prints help to stderr with EXIT_USAGE. An explicit --help, -h or help prints
  // it to stdout with EXIT_OK.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "help") == 0) {
    PrintHelp(argc < 2 ? stderr : stdout);
    return argc < 2 ? tool::EXIT_USAGE : tool::EXIT_OK;
  }
  for (const Command& c : kCommands) {
    // The program name and the command name are dropped; the rest go to the command as strings.
    if (std::strcmp(argv[1], c.name) == 0) return c.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  // A message longer than 511 bytes, for instance from a very long argument, is truncated by
  // snprintf.
  char text[512];
  std::snprintf(text, sizeof text, platform::Tr("unknown command '%s' (see lunetta-tool --help)"), argv[1]);
  tool::PrintError(text);
  return tool::EXIT_USAGE;
}
