// SPDX-License-Identifier: GPL-3.0-or-later
// What a dialog run from a command needs of the window it runs over, and the
// loop that runs a modeless dialog there.
#pragma once

#include <functional>

#include "framework/dialog.h"

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // The window that owns the dialog; it is disabled while the dialog runs.
  virtual Window* DialogOwner() = 0;
  // Hides (0) or shows again (1) the current view's toolbar buttons while a
  // dialog runs. Windows without views have none.
  virtual void ShowViewButtons(int /*show*/) {}
};

// The owner loop of a modeless dialog over the host: the owner disabled, the
// dialog made from its template, `prepare` run on the new window, the view
// buttons hidden and the dialog shown (with the input panel raised for
// dialogs with text entry); then RunOwnerLoop with `accept`; afterwards
// everything put back and the window destroyed. The dialog object stays the
// caller's. True when accepted; false when cancelled, after a quit request,
// or when the dialog could not be made.
bool RunModelessDialog(DialogHost& host, Dialog& dialog, UINT resourceId, bool textEntry,
                       const std::function<void()>& prepare, const std::function<bool()>& accept);
