// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs answer on the command line before anything else:
// --version, and for the two window programs --help and the refusal of
// anything they do not take (they have no options of their own).
#pragma once

#include <string>

// "2.00": the version the About box shows.
std::string VersionNumber();

// The window programs' command line. Returns -1 when the program is to start
// (no arguments), else the exit status after printing: 0 for --help and
// --version (on standard output), 2 for anything else (on standard error).
int WindowProgramCommandLine(int argc, char** argv, const char* program, const char* description);
