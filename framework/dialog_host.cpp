/*
 * Runs a modeless dialog as its owner's modal step: the owner is disabled, the dialog made,
 * prepared and shown with the view buttons hidden, RunOwnerLoop gives the answer, and the steps
 * are undone in reverse order.
 */
#include "framework/dialog_host.h"

#include "platform/shell.h"

bool RunModelessDialog(DialogHost& host, Dialog& dialog, UINT resourceId, bool textEntry,
                       const std::function<void()>& prepare, const std::function<bool()>& accept) {
  Window* owner = host.DialogOwner();
  HWND ownerWindow = owner ? owner->Handle() : nullptr;
  if (ownerWindow) EnableWindow(ownerWindow, FALSE);
  bool accepted = false;
  if (Dialog::CreateModeless(&dialog, resourceId, owner)) {
    if (prepare) prepare();
    host.ShowViewButtons(0);
    ShowWindow(dialog.Handle(), SW_SHOW);
    if (textEntry) SHSipPreference(dialog.Handle(), SIP_UP);
    accepted = RunOwnerLoop(dialog.Handle(), accept);
    if (textEntry) SHSipPreference(dialog.Handle(), SIP_FORCEDOWN);
    DestroyWindow(dialog.Handle());
    host.ShowViewButtons(1);
  }
  // This runs even when the dialog could not be made, because the owner was disabled before the
  // attempt.
  if (ownerWindow) EnableWindow(ownerWindow, TRUE);
  return accepted;
}
