// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta: the diary program. One instance per device root; it asks who is
// using it, shows the view she used last, and keeps her diary on disk.
#include <cstdio>
#include <string>

#include "app/main_frame.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "framework/window.h"
#include "platform/shell.h"
#include "platform/start_host.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "resources/strings/command_line.h"
#include "resources/strings/string_table.h"

int main(int argc, char** argv) {
  platform::StartTranslations();
  const int status = WindowProgramCommandLine(
      argc, argv, "lunetta",
      platform::Tr(
          "Lunetta, a personal menstrual-cycle diary: bleeding, temperature and notes day by day, periods and\n"
          "cycles derived from them, and a year's prediction. The diary opens in a window; lunetta-tool reads\n"
          "and writes it from the command line, lunetta-restore puts a backup back in place."));
  if (status >= 0) return status;
  WCHAR title[101] = {};
  LoadStringText(1, title, 101);

  // A diary already open on this device root comes forward instead.
  if (HWND running = FindWindowW(FRAMEWORK_CLASS, title)) {
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(running) | 1));
    return 0;
  }
  if (!platform::StartHost(platform::ToUtf8(title))) return 1;
  // After the host: the pictures are those drawn for its DPI.
  std::string error;
  if (!RegisterProgramResources(ProgramBitmapFolder(), &error)) {
    std::fprintf(stderr, "lunetta: %s\n", error.c_str());
    platform::StopHost();
    return 1;
  }
  CatchSessionSignals();
  platform::SetDisplayLostHandler(&EndSessionWithoutDisplay);
  // The shell first, so that the window made with the default place lies between its bars.
  platform::StartShell();

  int code = 0;
  {
    MainFrame frame;
    if (frame.Create(0, nullptr, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                     nullptr, nullptr, nullptr)) {
      ShowWindow(frame.Handle(), SW_SHOW);
      UpdateWindow(frame.Handle());
      code = frame.RunMessageLoop();
    }
  }
  platform::StopHost();
  return code;
}
