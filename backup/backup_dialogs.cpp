/*
 * Shows what a person sees of backing up and restoring a user's diary files. The Backup dialog
 * collects a name and a save-first flag. The Restore dialog lists the user's backups, can delete
 * the selected one, and ends either with EndDialog or by posting a message to itself, depending on
 * postMode_. RunBackupCommand, RunRestoreCommand and ConfirmAndRestore chain dialog, question and
 * file work, and tell every outcome in a message box.
 */
#include "backup/backup_dialogs.h"

#include <string>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "core/wstr.h"
#include "foundation/date.h"
#include "framework/error_message.h"
#include "framework/messages.h"
#include "platform/combobox.h"
#include "platform/shell.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"

namespace {

// Message text comes from the string table by id, shown with an OK button and the given icon.
void Tell(HWND owner, UINT stringId, LPCWSTR caption, UINT icon) {
  ShowStringMessage(owner, stringId, caption, MB_OK | icon);
}

}  // namespace

BackupDialog::BackupDialog(Window* parent) : Dialog(IDD_BACKUP, parent) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The offered name is the current local time, for example "23-May-2006 12-03" at
  // 2006-05-23T12:03.
  FormatBackupName(now, Name, MAX_PATH);
}

int BackupDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  const int result = Dialog::OnInitDialog(wParam, lParam);
  // Raises the input panel for typing the name; OK and Cancel lower it again.
  SHSipPreference(Handle(), SIP_UP);
  return result;
}

void BackupDialog::ExchangeData(DataExchange& exchange) {
  ExchangeText(exchange, IDC_BACKUP_NAME, Name, MAX_PATH);
  ExchangeCheck(exchange, IDC_SAVE_FIRST, SaveFirst);
}

void BackupDialog::OnOK() {
  // Copies the edit box and check box into Name and SaveFirst before the name is checked.
  UpdateData(TRUE);
  // The name becomes a folder name: refused here, where it can be mended.
  if (!IsValidBackupName(Name)) {
    ShowErrorWarning(Handle(), IDS_INVALID_BACKUP_NAME);
    SetFocus(GetDlgItem(Handle(), IDC_BACKUP_NAME));
    return;
  }
  SHSipPreference(Handle(), SIP_DOWN);
  EndDialog(Handle(), IDOK);
}

void BackupDialog::OnCancel() {
  SHSipPreference(Handle(), SIP_DOWN);
  EndDialog(Handle(), IDCANCEL);
}

// postMode is stored to choose, in Close, between ending the dialog and posting a message.
RestoreDialog::RestoreDialog(LPCWSTR user, std::int32_t postMode, Window* parent)
    : Dialog(IDD_RESTORE, parent), postMode_(postMode) {
  WcsNCopy(user_, user, MAX_PATH - 1);
}

int RestoreDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  const HWND list = GetDlgItem(Handle(), IDC_BACKUP_LIST);
  bool first = true;
  // Fills the list from ListBackups in the order it returns; Selection starts as the first name,
  // cut to 99 characters.
  for (const std::u16string& name : ListBackups(user_)) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (first) WcsNCopy(Selection, name.c_str(), BACKUP_SELECTION_CHARS - 1);
    first = false;
  }
  // No backups: the warning is shown and the dialog closes as cancelled before the base
  // initialisation runs.
  if (first) {
    Tell(Handle(), IDS_NO_BACKUPS, platform::Tr(u"Warning"), MB_ICONEXCLAMATION);
    SHSipPreference(Handle(), SIP_DOWN);
    Close(IDCANCEL);
    return 1;
  }
  // The start-after-restore box is shown only when postMode_ is nonzero.
  if (postMode_) ShowWindow(GetDlgItem(Handle(), IDC_START_AFTER_RESTORE), SW_SHOW);
  const int result = Dialog::OnInitDialog(wParam, lParam);
  SHSipPreference(Handle(), SIP_UP);
  return result;
}

int RestoreDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Returning 1 keeps the Delete button's command away from the base handler.
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_DELETE_BACKUP) {
    DeleteSelected();
    return 1;
  }
  return Dialog::OnMessage(message, wParam, lParam, result);
}

void RestoreDialog::ExchangeData(DataExchange& exchange) {
  ExchangeComboText(exchange, IDC_BACKUP_LIST, Selection, BACKUP_SELECTION_CHARS);
  ExchangeCheck(exchange, IDC_START_AFTER_RESTORE, StartAfter);
}

void RestoreDialog::OnOK() {
  UpdateData(TRUE);
  SHSipPreference(Handle(), SIP_DOWN);
  Close(IDOK);
}

void RestoreDialog::OnCancel() {
  SHSipPreference(Handle(), SIP_DOWN);
  Close(IDCANCEL);
}

void RestoreDialog::Close(int code) {
  // Any code other than IDOK posts WM_DIALOG_CANCEL.
  if (postMode_) {
    PostMessageW(Handle(), code == IDOK ? WM_DIALOG_OK : WM_DIALOG_CANCEL, 0, 0);
  } else {
    EndDialog(Handle(), code);
  }
}

void RestoreDialog::DeleteSelected() {
  const HWND list = GetDlgItem(Handle(), IDC_BACKUP_LIST);
  const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  // With nothing selected, Delete does nothing.
  if (index == CB_ERR) return;
  WCHAR name[BACKUP_SELECTION_CHARS] = {};
  // A name as long as the buffer or longer is skipped rather than read into it.
  if (SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= BACKUP_SELECTION_CHARS) return;
  SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  // The listed names are backups' names, so nothing outside the user's
  // backups can be reached; what cannot be deleted is told on the way.
  DeleteFailureMessages messages;
  // The list entry is removed afterwards whatever DeleteBackup reports; failures are shown through
  // messages.
  DeleteBackup(user_, name, &messages);
  // CB_DELETESTRING returns the count left, or CB_ERR, which is negative. Zero or less means the
  // list is empty, and the dialog ends as cancelled.
  if (SendMessageW(list, CB_DELETESTRING, static_cast<WPARAM>(index), 0) <= 0) {
    Tell(Handle(), IDS_NO_BACKUPS, platform::Tr(u"Warning"), MB_ICONEXCLAMATION);
    Close(IDCANCEL);
    SHSipPreference(Handle(), SIP_DOWN);
    return;
  }
  // Reselects the first remaining backup so Delete and OK always have a current entry.
  SendMessageW(list, CB_SETCURSEL, 0, 0);
}

void DeleteFailureMessages::OnDeleteFailed(LPCWSTR path, bool isFolder) {
  WCHAR text[MAX_PATH + 100];
  // Chooses the folder or file wording and formats the failed path into a buffer of MAX_PATH plus
  // 100 characters.
  WcsFormat(text, std::size(text),
            isFolder ? platform::Tr(u"Fail to delete folder '%s'") : platform::Tr(u"Fail to delete file '%s'"), path);
  MessageBoxW(nullptr, text, platform::Tr(u"Error"), MB_OK);
}

bool RunBackupCommand(Window* owner, LPCWSTR user, const std::function<bool()>& saveSession) {
  BackupDialog dialog(owner);
  if (dialog.RunModal() != IDOK) return false;
  // SaveFirst of 1 (box checked) and a callable saveSession are both needed for the save. On a
  // failed save, the last error and then "Backup fails!" are shown and nothing is backed up.
  if (dialog.SaveFirst == 1 && saveSession && !saveSession()) {
    ShowErrorWarning(nullptr, GetLastError());
    Tell(nullptr, IDS_BACKUP_FAILS, platform::Tr(u"Warning"), MB_ICONEXCLAMATION);
    return false;
  }
  if (!BackupUser(user, dialog.Name)) {
    // A backup folder that could not be created gets its own error box before the general failure.
    if (GetLastError() == IDS_CANNOT_CREATE_BACKUP_FOLDER) {
      Tell(nullptr, IDS_CANNOT_CREATE_BACKUP_FOLDER, platform::Tr(u"Error"), 0);
    }
    Tell(nullptr, IDS_BACKUP_FAILS, platform::Tr(u"Warning"), MB_ICONEXCLAMATION);
    return false;
  }
  Tell(nullptr, IDS_BACKUP_DONE, platform::Tr(u"Message"), 0);
  return true;
}

bool ConfirmAndRestore(HWND owner, LPCWSTR user, LPCWSTR name) {
  if (ShowStringMessage(owner, IDS_RESTORE_CONFIRM, platform::Tr(u"Warning"), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    return false;
  }
  // Clears any earlier detail so only one raised by this restore is appended.
  platform::ClearFailureDetail();
  if (RestoreUser(user, name)) return true;
  // "Restore fails!", and below it what was wrong, when that is known.
  std::u16string text = StringTableText(IDS_RESTORE_FAILS);
  const std::u16string detail = platform::FailureDetailText();
  // Cleared again after reading, so the detail does not carry over to a later failure.
  platform::ClearFailureDetail();
  if (!detail.empty()) text += u"\n" + detail;
  MessageBoxW(owner, text.c_str(), platform::Tr(u"Warning"), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool RunRestoreCommand(Window* owner, LPCWSTR user) {
  // postMode 0: the dialog ends through EndDialog and RunModal returns its code.
  RestoreDialog dialog(user, 0, owner);
  if (dialog.RunModal() != IDOK) return false;
  return ConfirmAndRestore(owner ? owner->Handle() : nullptr, user, dialog.Selection);
}
