// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-restore: puts one of a user's backups back without the diary, then
// may start the diary.
//
// The whole sequence (login without checking the password, the Restore
// dialog, the question and the copy) runs while the program's window is
// being created; the window is shown only for a moment before the posted
// quit ends the program. The diary is started only after that window is
// destroyed: the diary refuses to open while a window of its class and
// title exists, and the restore program's window is one.
#pragma once

#include <cstdint>

#include "framework/login.h"
#include "framework/window.h"

// The device path the diary is started by.
inline constexpr WCHAR DIARY_PROGRAM[] = u"\\Program Files\\Lunetta\\Lunetta.exe";

class RestoreApp : public Window, public LoginHost {
 public:
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // LoginHost: any name the login dialog lets through is taken; the password
  // is kept masked and never used, since backups are copied as they are.
  Window* DialogOwner() override { return this; }
  LPWSTR LoginUserName() override { return UserName; }
  MaskedPassword& LoginPassword() override { return password_; }
  bool OpenUser(LPCWSTR, LPCWSTR) override { return true; }

  // The restore sequence; false when the login was cancelled.
  bool RunRestoreSequence();

  WCHAR UserName[NAME_CHARS] = {};
  std::int32_t StartMain = 1;
  bool Restored = false;

 private:
  void Paint();

  MaskedPassword password_;
};

// The program: 0 when another instance (or the diary) runs or the login was
// cancelled, else -1 once the sequence ran. Starts the diary afterwards when
// asked; a failure to start it is shown.
int RunRestoreProgram();
