/*
 * Implements the login and change-password dialogs and the loops that run them through a
 * LoginHost. Each dialog checks its own input in OnOK and only then posts WM_DIALOG_OK. The host's
 * check (opening the diary, or comparing the old password and making the new key) runs in the
 * accept function given to RunModelessDialog, which can refuse and leave the dialog open. While a
 * password field has the focus, the input panel's word completion is off; the earlier flags are
 * saved and written back when the focus leaves. Password buffers are wiped when input is refused
 * and when a dialog is destroyed.
 */
#include "framework/login.h"

#include "core/last_error.h"
#include "core/translation.h"
#include "core/wipe.h"
#include "core/wstr.h"
#include "framework/error_message.h"
#include "platform/controls.h"
#include "platform/shell.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"
#include "storage/folders.h"

namespace {

void Warn(HWND owner, LPCWSTR text) { MessageBoxW(owner, text, platform::Tr(u"Warning"), MB_ICONEXCLAMATION); }

void WarnPasswordTooShort(HWND owner) {
  WCHAR text[200];
  WcsFormat(text, std::size(text), platform::Tr(u"Password should be at least %d long if specified!"),
            MIN_PASSWORD_CHARS);
  Warn(owner, text);
}

bool TooShort(LPCWSTR password) {
  // An empty password is allowed. Only 1 to MIN_PASSWORD_CHARS-1 characters count as too short:
  // "abc" (3) is refused, while "" and "abcd" pass.
  size_t length = WcsLen(password);
  return length > 0 && length < static_cast<size_t>(MIN_PASSWORD_CHARS);
}

void FocusControl(HWND dialog, int id) { SetFocus(GetDlgItem(dialog, id)); }

// The input panel's flags; false where there is no panel.
bool ReadInputFlags(DWORD* flags) {
  SIPINFO info{};
  // SHSipInfo needs the structure's size set before it fills the structure in.
  info.cbSize = sizeof info;
  if (!SHSipInfo(SPI_GETSIPINFO, 0, &info, 0)) return false;
  *flags = info.fdwFlags;
  return true;
}

// The panel is forced down and raised again so that it takes the flags.
void WriteInputFlags(DWORD flags) {
  SIPINFO info{};
  info.cbSize = sizeof info;
  if (!SHSipInfo(SPI_GETSIPINFO, 0, &info, 0)) return;
  info.fdwFlags = flags;
  SHSipInfo(SPI_SETSIPINFO, 0, &info, 0);
  SHSipPreference(nullptr, SIP_FORCEDOWN);
  SHSipPreference(nullptr, SIP_UP);
}

// Wipes the whole NAME_CHARS buffer, not just up to the terminator, so leftover characters of a
// longer earlier entry are cleared too.
void WipeText(WCHAR* text) { platform::SecureWipe(text, NAME_CHARS * sizeof(WCHAR)); }

}  // namespace

// --- Both password dialogs ----------------------------------------------------------

int PasswordEntryDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // The base's answer is not passed on; returning 1 likewise lets the dialog manager put the focus
  // on the first tab stop.
  Dialog::OnInitDialog(wParam, lParam);
  // The focus may already have come to a password field while the base made
  // the dialog active; the flags saved then are the ones to keep.
  if (!completionOff_) ReadInputFlags(&SavedInputFlags);
  return 1;
}

bool PasswordEntryDialog::IsPasswordField(int id) const {
  for (int field : passwordFields_) {
    // Unused slots hold 0, and the nonzero check keeps an id of 0 from counting as a password
    // field.
    if (field && field == id) return true;
  }
  return false;
}

int PasswordEntryDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  WORD code = HIWORD(wParam);
  // Only focus notifications from the password fields are taken here; they are answered as handled
  // and never reach the base.
  if (message == WM_COMMAND && (code == EN_SETFOCUS || code == EN_KILLFOCUS) && IsPasswordField(LOWORD(wParam))) {
    // Only the flags from before the first field turned completion off are
    // kept, however often the focus comes and goes.
    if (code == EN_KILLFOCUS && completionOff_) {
      WriteInputFlags(SavedInputFlags);
      completionOff_ = false;
    } else if (code == EN_SETFOCUS && !completionOff_ && ReadInputFlags(&SavedInputFlags)) {
      WriteInputFlags(SavedInputFlags | SIPF_DISABLECOMPLETION);
      completionOff_ = true;
    }
    if (result) *result = 0;
    return 1;
  }
  return Dialog::OnMessage(message, wParam, lParam, result);
}

LRESULT PasswordEntryDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The shell sees every message of the dialog before the framework handles it.
  SHInputDialog(Handle(), message, wParam);
  return Dialog::WindowProc(message, wParam, lParam);
}

// Posted to the dialog's own window; RunOwnerLoop takes it out before dispatch and runs the accept
// step.
void PasswordEntryDialog::Accept() { PostMessageW(Handle(), WM_DIALOG_OK, 0, 0); }

// Cancel runs no accept step; the owner loop ends as cancelled.
void PasswordEntryDialog::OnCancel() { PostMessageW(Handle(), WM_DIALOG_CANCEL, 0, 0); }

// --- Login dialog ----------------------------------------------------------------

LoginDialog::LoginDialog(Window* parent) : PasswordEntryDialog(IDD_LOGIN, parent, IDC_PASSWORD) {
  // The default offered name; RunLogin overwrites it with the host's name when that name is not
  // empty.
  WcsCopy(UserName, u"Unknown");
}

LoginDialog::~LoginDialog() { WipeText(Password); }

void LoginDialog::ExchangeData(DataExchange& exchange) {
  ExchangeText(exchange, IDC_USER_NAME, UserName, NAME_CHARS);
  ExchangeText(exchange, IDC_PASSWORD, Password, NAME_CHARS);
}

void LoginDialog::OnOK() {
  UpdateData(TRUE);
  if (UserName[0] == 0) {
    Warn(Handle(), platform::Tr(u"User name should not be empty"));
    // An empty name sends the focus to the password field.
    FocusControl(Handle(), IDC_PASSWORD);
  } else if (!IsValidUserName(UserName)) {
    // The name becomes a folder name; one that would leave the program's
    // folder is refused where it was typed.
    ShowErrorWarning(Handle(), IDS_INVALID_USER_NAME);
    FocusControl(Handle(), IDC_USER_NAME);
  } else if (TooShort(Password)) {
    WarnPasswordTooShort(Handle());
    FocusControl(Handle(), IDC_PASSWORD);
  } else {
    // The host's check runs only after this post, through the owner loop.
    Accept();
  }
}

void LoginDialog::ClearPassword() {
  WipeText(Password);
  UpdateData(FALSE);
  FocusControl(Handle(), IDC_PASSWORD);
}

// --- Change password dialog --------------------------------------------------------

ChangePasswordDialog::ChangePasswordDialog(Window* parent)
    : PasswordEntryDialog(IDD_CHANGE_PASSWORD, parent, IDC_OLD_PASSWORD, IDC_PASSWORD, IDC_CONFIRM_PASSWORD) {}

ChangePasswordDialog::~ChangePasswordDialog() {
  WipeText(OldPassword);
  WipeText(NewPassword);
  WipeText(Confirmation);
}

void ChangePasswordDialog::ExchangeData(DataExchange& exchange) {
  ExchangeText(exchange, IDC_OLD_PASSWORD, OldPassword, NAME_CHARS);
  ExchangeText(exchange, IDC_PASSWORD, NewPassword, NAME_CHARS);
  ExchangeText(exchange, IDC_CONFIRM_PASSWORD, Confirmation, NAME_CHARS);
}

void ChangePasswordDialog::OnOK() {
  UpdateData(TRUE);
  // Checked before the length, so two short passwords that differ are reported as a mismatch. Both
  // new fields are wiped and shown empty again, and the old password stays as typed.
  if (WcsCmp(NewPassword, Confirmation) != 0) {
    Warn(Handle(), platform::Tr(u"New passwords do not match!"));
    WipeText(NewPassword);
    WipeText(Confirmation);
    UpdateData(FALSE);
    FocusControl(Handle(), IDC_PASSWORD);
  } else if (TooShort(NewPassword)) {
    WarnPasswordTooShort(Handle());
    FocusControl(Handle(), IDC_PASSWORD);
  } else {
    Accept();
  }
}

void ChangePasswordDialog::ClearOldPassword() {
  WipeText(OldPassword);
  UpdateData(FALSE);
  FocusControl(Handle(), IDC_OLD_PASSWORD);
}

// --- The loops -------------------------------------------------------------------

int RunLogin(LoginHost& host) {
  LoginDialog dialog(host.DialogOwner());
  LPWSTR userName = host.LoginUserName();
  // An empty host name leaves "Unknown". A longer name is cut to NAME_CHARS-1 characters, and the
  // terminator is always set.
  if (userName[0]) {
    WcsNCopy(dialog.UserName, userName, NAME_CHARS - 1);
    dialog.UserName[NAME_CHARS - 1] = 0;
  }
  // The password reaches OpenUser in the clear. On refusal, the last error's message is shown and
  // the password is emptied and focused, so the dialog goes on.
  bool accepted = RunModelessDialog(host, dialog, IDD_LOGIN, true, {}, [&] {
    if (host.OpenUser(dialog.UserName, dialog.Password)) return true;
    ShowErrorWarning(dialog.Handle(), GetLastError());
    dialog.ClearPassword();
    return false;
  });
  // Cancelled or quit: the host's name and password have not been touched.
  if (!accepted) return 0;
  // The host's buffer receives the accepted name; TakePassword stores the password masked.
  WcsCopy(userName, dialog.UserName);
  host.LoginPassword().TakePassword(dialog.Password);
  return 1;
}

int RunChangePassword(LoginHost& host) {
  ChangePasswordDialog dialog(host.DialogOwner());
  MaskedPassword& session = host.LoginPassword();
  bool accepted = RunModelessDialog(host, dialog, IDD_CHANGE_PASSWORD, true, {}, [&] {
    // The session password is in the clear only for this comparison.
    session.UnmaskPassword();
    bool same = WcsCmp(session.SessionPassword, dialog.OldPassword) == 0;
    session.MaskPassword();
    if (same) {
      // The new password replaces the session one only after the loop accepts, so a failed
      // ChangeKey leaves the old password in place.
      if (host.ChangeKey(dialog.NewPassword)) return true;
      ShowErrorWarning(dialog.Handle(), GetLastError());
      return false;
    }
    // A wrong old password is emptied and focused; the new fields keep their text.
    Warn(dialog.Handle(), platform::Tr(u"Old password does not match!"));
    dialog.ClearOldPassword();
    return false;
  });
  if (!accepted) return 0;
  session.TakePassword(dialog.NewPassword);
  return 1;
}
