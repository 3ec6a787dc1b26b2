// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs: the diary from the restore program, and the help viewer.
//
// The handheld starts a program by its device path and a command line. Here
// two names mean something:
// - a program in the programs' own folder, "\Program Files\Lunetta\Lunetta.exe"
//   or "...\LunettaRestore.exe", starts the `lunetta` or `lunetta-restore`
//   executable that lies beside the running one;
// - "PegHelp.exe" is the help viewer: its command line "Lunetta.htm#anchor"
//   opens the program's help page at that anchor in the desktop's browser
//   (`xdg-open`, or the program named by LUNETTA_HELP_OPENER).
// The help page is found in $LUNETTA_HELP_DIR, else in share/lunetta/help
// beside the installed executable's bin folder, else in help/ beside the
// executable (the build folder). The started program runs on by itself: it is
// neither waited for nor a child left to reap.
#pragma once

#include <string>

#include "core/types.h"

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

// TRUE when the program was started. Every parameter after the command line
// is accepted for its shape and may be null; the started program gets the
// caller's environment. Fails with ERROR_FILE_NOT_FOUND for a program that is
// neither of the above, or whose executable or help page is missing.
BOOL CreateProcessW(LPCWSTR imageName, LPCWSTR commandLine, void* processAttributes = nullptr,
                    void* threadAttributes = nullptr, BOOL inheritHandles = FALSE, DWORD creationFlags = 0,
                    void* environment = nullptr, LPCWSTR currentDirectory = nullptr, void* startupInfo = nullptr,
                    PROCESS_INFORMATION* processInformation = nullptr);

namespace platform {

// The host path of the help page, or "" when it cannot be found.
std::string HelpPagePath();

}  // namespace platform

namespace platform {

// Opens a document (a host path) in the desktop's viewer for its kind, with
// `xdg-open` or the program named by LUNETTA_DOCUMENT_OPENER, which runs on by
// itself. False, with the last-error code set, when it could not be started.
bool OpenDocument(const std::string& hostPath);

}  // namespace platform
