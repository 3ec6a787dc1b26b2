// SPDX-License-Identifier: GPL-3.0-or-later
// The Backup and Restore dialogs and the two commands built on them, shared
// by the diary's Tools menu and the restore program.
//
// The file work is storage/backups.h; this adds what a person sees: the
// names offered and refused where they are typed, the questions, and every
// outcome told, a failure never as success.
#pragma once

#include <cstdint>
#include <functional>

#include "core/types.h"
#include "framework/dialog.h"
#include "storage/backups.h"

// The longest backup name the Restore dialog hands on, terminator included.
inline constexpr int BACKUP_SELECTION_CHARS = 100;

// Dialog 121, run modally. OK refuses a name that cannot be a backup with
// its message and keeps the dialog open.
class BackupDialog : public Dialog {
 public:
  // The name offered is the device's date and time ("23-May-2006 12-03").
  explicit BackupDialog(Window* parent);

  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void ExchangeData(DataExchange& exchange) override;
  void OnOK() override;
  void OnCancel() override;

  std::int32_t SaveFirst = 1;
  WCHAR Name[MAX_PATH] = {};
};

// Dialog 122: the user's backups, "Delete\nCurrent" and Restore. Modal in the
// diary (postMode 0: EndDialog), modeless in the restore program (postMode 1:
// WM_DIALOG_OK / WM_DIALOG_CANCEL posted to itself, and the "Start Lunetta
// after restore" box shown). Without backups it says so and ends as
// cancelled from its initialisation.
class RestoreDialog : public Dialog {
 public:
  RestoreDialog(LPCWSTR user, std::int32_t postMode, Window* parent);

  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void ExchangeData(DataExchange& exchange) override;
  void OnOK() override;
  void OnCancel() override;

  WCHAR Selection[BACKUP_SELECTION_CHARS] = {};
  std::int32_t StartAfter = 1;

 private:
  void Close(int code);
  void DeleteSelected();

  WCHAR user_[MAX_PATH] = {};
  std::int32_t postMode_ = 0;
};

// Shows "Fail to delete file '...'" or "Fail to delete folder '...'" for each
// entry that could not be deleted, as both programs report them.
class DeleteFailureMessages : public DeleteFailureSink {
 public:
  void OnDeleteFailed(LPCWSTR path, bool isFolder) override;
};

// The Backup command for the logged-in user: the dialog, then, when asked,
// saveSession (false when the save failed: that failure is shown and nothing
// is backed up, so "Backup is done!" never stands for older files), then the
// backup and its outcome. True when a backup was made.
bool RunBackupCommand(Window* owner, LPCWSTR user, const std::function<bool()>& saveSession);

// The Restore command's dialog, question and copy. True when the user's files
// were replaced: the session in memory is then stale and must be dropped
// without saving (no timed save either) and the user logged in again. A
// failed restore is told and leaves the files as they were.
bool RunRestoreCommand(Window* owner, LPCWSTR user);

// The question and the copy once the Restore dialog was accepted; shared with
// the restore program. True when restored.
bool ConfirmAndRestore(HWND owner, LPCWSTR user, LPCWSTR name);
