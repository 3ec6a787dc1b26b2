/*
 * Answers --help and --version for the window programs and refuses every other argument. Both
 * answers build on the version string of the string table.
 */
#include "resources/strings/command_line.h"

#include <cstdio>
#include <cstring>

#include "core/translation.h"
#include "core/unicode.h"
#include "resources/strings/string_table.h"

std::string VersionNumber() {
  // The version is taken from the word after the last space. If the translated text had no space,
  // rfind would give npos, and npos + 1 wraps to 0, so the whole text would be kept.
  const std::string text = platform::ToUtf8(StringTableText(IDS_VERSION));  // "Version 2.00"
  return text.substr(text.rfind(' ') + 1);
}

int WindowProgramCommandLine(int argc, char** argv, const char* program, const char* description) {
  if (argc < 2) return -1;
  const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
  const bool version = std::strcmp(argv[1], "--version") == 0;
  if (version && argc == 2) {
    std::printf("%s %s\n", program, VersionNumber().c_str());
    return 0;
  }
  FILE* out = stdout;
  // The argument reported is argv[2] after --help or --version, else argv[1]. With "--help x" the
  // call prints x as unknown, sends the usage to standard error and returns 2.
  if (!help || argc > 2) {
    out = stderr;
    std::fprintf(out, platform::Tr("%s: unknown argument '%s'\n"), program, argv[help || version ? 2 : 1]);
  }
  std::fprintf(out,
               platform::Tr("Usage: %s [--help | --version]\n\n%s\n\n"
                            "Environment: LUNETTA_ROOT (the folder that holds the diaries, default "
                            "$XDG_DATA_HOME/lunetta),\nLUNETTA_SCREEN (WxH, the screen's size), LUNETTA_CLOCK "
                            "(YYYY-MM-DDTHH:MM, the device clock).\n"),
               program, description);
  return out == stdout ? 0 : 2;
}
