// SPDX-License-Identifier: GPL-3.0-or-later
// Who is using the program: the login and change-password dialogs, the loops
// their owner runs them in, and the session password kept masked between uses.
//
// The dialogs and the loops know their owner only through LoginHost, so that
// the diary's main frame and the restore program (which has no store and no
// views) run the same login.
#pragma once

#include "framework/dialog.h"
#include "framework/dialog_host.h"
#include "framework/settings.h"

// A non-empty password has at least this many characters.
inline constexpr int MIN_PASSWORD_CHARS = 4;

// The password of the logged-in user. Between uses the first sixteen
// characters (eight 32-bit words) lie XOR-masked with a random word, and every
// MaskPassword draws a new one; the rest of the buffer, which a password of up
// to 31 characters may reach, is kept as it is. Every use in the clear is
// bracketed: UnmaskPassword, use, MaskPassword (or WipePassword when the
// password is no longer needed). Construction and destruction wipe it.
struct MaskedPassword {
  // The buffer is kept out of swap where the system allows.
  MaskedPassword();
  ~MaskedPassword();
  MaskedPassword(const MaskedPassword&) = delete;
  MaskedPassword& operator=(const MaskedPassword&) = delete;

  // Mask 0; the masked words become random values.
  void WipePassword();
  // A fresh mask XORed into the masked words.
  void MaskPassword();
  // The masked words XOR the mask; the mask is kept.
  void UnmaskPassword();
  // WipePassword, then the password (cut to 31 characters, the rest of the
  // buffer zeros), then MaskPassword.
  void TakePassword(LPCWSTR password);

  WCHAR SessionPassword[NAME_CHARS] = {};
  DWORD PasswordMask = 0;
};

// The owner of the login dialogs: the main frame, or the restore program's window.
class LoginHost : public DialogHost {
 public:
  // The logged-in user's name, NAME_CHARS characters with the terminator: the
  // name offered at login (empty: "Unknown"), the accepted name afterwards.
  virtual LPWSTR LoginUserName() = 0;
  virtual MaskedPassword& LoginPassword() = 0;
  // The login's accept step: opens the user's diary with the name and the
  // password in the clear. False with the last-error code set keeps the
  // dialog open and shows that code's message. The restore program, which
  // needs no diary, accepts every name the dialog lets through.
  virtual bool OpenUser(LPCWSTR user, LPCWSTR password) = 0;
  // The password change's accept step: the key of the new password, so that
  // the next save rewrites every file under it. False with the last-error
  // code set keeps the dialog open and the old password.
  virtual bool ChangeKey(LPCWSTR /*newPassword*/) { return true; }
};

// What both password dialogs share: they run modeless and post their OK and
// Cancel to the owner loop, and the input panel stops completing words while
// one of their password fields has the focus, so that it neither learns nor
// offers a password.
class PasswordEntryDialog : public Dialog {
 public:
  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

  DWORD SavedInputFlags = 0;  // the input panel's flags before completion was turned off

 protected:
  // The ids of the password fields: one, two or three.
  PasswordEntryDialog(UINT resourceId, Window* parent, int first, int second = 0, int third = 0)
      : Dialog(resourceId, parent), passwordFields_{first, second, third} {}
  // Accepts after validation: WM_DIALOG_OK to the owner loop.
  void Accept();

 private:
  bool IsPasswordField(int id) const;

  int passwordFields_[3];
  bool completionOff_ = false;  // by a password field that has the focus
};

// Dialog 108. Fields are exchanged through 32-character buffers, so longer
// input is cut to 31 characters.
class LoginDialog : public PasswordEntryDialog {
 public:
  explicit LoginDialog(Window* parent);
  ~LoginDialog() override;

  void ExchangeData(DataExchange& exchange) override;
  // Refuses an empty name, a name that cannot be a folder name and a password
  // of 1 to 3 characters with their messages; otherwise accepts.
  void OnOK() override;

  // After a refused login: the password field emptied and focused.
  void ClearPassword();

  WCHAR UserName[NAME_CHARS];
  WCHAR Password[NAME_CHARS] = {};
};

// Dialog 109.
class ChangePasswordDialog : public PasswordEntryDialog {
 public:
  explicit ChangePasswordDialog(Window* parent);
  ~ChangePasswordDialog() override;

  void ExchangeData(DataExchange& exchange) override;
  // New password and confirmation must agree and be empty or long enough;
  // otherwise accepts.
  void OnOK() override;

  // After a wrong old password: that field emptied and focused.
  void ClearOldPassword();

  WCHAR OldPassword[NAME_CHARS] = {};
  WCHAR NewPassword[NAME_CHARS] = {};
  WCHAR Confirmation[NAME_CHARS] = {};
};

// Asks who is using the program until the host opens a diary for the name and
// password given, or the user cancels. 1: the host's user name and password
// are the accepted ones (the password masked); 0: cancelled or a quit
// request, and nothing of the host changed.
int RunLogin(LoginHost& host);

// Replaces the host's password once the old one is given and the host has
// made its key (ChangeKey). 1: replaced; 0: cancelled.
int RunChangePassword(LoginHost& host);
