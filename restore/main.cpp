// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-restore: see restore/restore_app.h.
#include <cstdio>
#include <string>

#include "core/translation.h"
#include "platform/start_host.h"
#include "resources/program_resources.h"
#include "resources/strings/command_line.h"
#include "restore/restore_app.h"

// The paths after StartHost all call StopHost before returning.
int main(int argc, char** argv) {
  platform::StartTranslations();
  const int status = WindowProgramCommandLine(
      argc, argv, "lunetta-restore",
      platform::Tr("Puts a backup of the last user's diary back in place while Lunetta is not running, then may start\n"
                   "Lunetta. Exit status -1 (255) after a restore sequence, 0 when none ran."));
  // A non-negative status from the command-line step ends the program with that status before any
  // host or window exists.
  if (status >= 0) return status;
  if (!platform::StartHost("Lunetta")) return 1;
  // After the host: the pictures are those drawn for its DPI.
  std::string error;
  // A failed registration is reported on stderr and ends with status 1.
  if (!RegisterProgramResources(ProgramBitmapFolder(), &error)) {
    std::fprintf(stderr, "lunetta-restore: %s\n", error.c_str());
    platform::StopHost();
    return 1;
  }
  const int code = RunRestoreProgram();
  platform::StopHost();
  return code;
}
