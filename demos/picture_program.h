// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture programs share: the folder they write to, a device root of
// their own, and saving a picture with word of where it went or why not.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/translation.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/window.h"

namespace demos {

// The folder the program itself lies in (the build folder's demos/).
inline std::string DefaultFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, size_t(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

struct PictureRun {
  std::string program;
  std::string folder;
  std::string root;
  bool failed = false;
};

inline PictureRun& Pictures() {
  static PictureRun run;
  return run;
}

// Call first: the pictures go to the folder the first argument names, else
// beside the program (made when missing; a failure shows when the first
// picture cannot be written). Top-level windows are published in the device
// root, and some programs keep a diary there: all of it goes into a folder of
// the program's own under /tmp, removed at exit. False when that cannot be made.
inline bool StartPictures(const char* program, int argc, char** argv) {
  // In the language the environment chooses, as the programs are.
  platform::StartTranslations();
  PictureRun& run = Pictures();
  run.program = program;
  run.folder = argc > 1 ? argv[1] : DefaultFolder();
  std::error_code ignored;
  std::filesystem::create_directories(run.folder, ignored);
  std::string pattern = std::string("/tmp/") + program + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return false;
  run.root = pattern;
  setenv("LUNETTA_ROOT", run.root.c_str(), 1);
  std::atexit([] {
    std::error_code e;
    std::filesystem::remove_all(Pictures().root, e);
  });
  return true;
}

// Saves the screen, or the rectangle `window` covers, as `file` in the
// folder and prints the path; says on standard error why not, and the run
// has then failed.
inline bool SavePicture(const std::string& file, HWND window = nullptr) {
  PictureRun& run = Pictures();
  const std::string path = run.folder + "/" + file;
  if (!platform::SaveScreenshot(path, window)) {
    std::fprintf(stderr, "%s: cannot write %s\n", run.program.c_str(), path.c_str());
    run.failed = true;
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

// Runs the loop until nothing waits but timers, so that the screen shows
// everything asked of it.
inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A key pressed and let go, as the keyboard would.
inline void PressKey(UINT key) {
  platform::input::KeyDown(key);
  platform::input::KeyUp(key);
}

// The exit status: 1 when any picture (or anything else, `Pictures().failed`) failed.
inline int PicturesExitCode() { return Pictures().failed ? 1 : 0; }

}  // namespace demos
