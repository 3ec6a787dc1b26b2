// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every dialog of the program, and the loop in which an owner
// runs a modeless dialog.
//
// A Dialog object runs its dialog from the template with its resource id:
// modally (RunModal, which returns what EndDialog was given) or modeless
// (CreateModeless). The dialog manager makes the window; at WM_INITDIALOG the
// framework dialog procedure attaches the pending object (Subclass), so from
// then on every message of the dialog runs through the object, and what it
// leaves goes back to the dialog manager's default handling. OK (id 1) and
// Cancel (id 2) commands reach OnOK and OnCancel whatever their notification
// code.
#pragma once

#include <functional>
#include <vector>

#include "framework/window.h"
#include "platform/dialog.h"

// The private messages of modeless dialogs: posted to the dialog's own window
// by its OnOK and OnCancel, and taken out by the owner loop before dispatch.
inline constexpr UINT WM_DIALOG_OK = WM_APP + 1;
inline constexpr UINT WM_DIALOG_CANCEL = WM_APP + 2;

// The key table that owner loops translate with (Ctrl+A, Ctrl+Q).
inline constexpr UINT OWNER_LOOP_ACCELERATORS = 3;

// The window object that owns dialogs made without a parent: the program's
// main window, which sets itself (null when there is none).
Window* MainWindowObject();
void SetMainWindowObject(Window* window);

class Dialog : public Window {
 public:
  Dialog() = default;
  Dialog(UINT resourceId, Window* parent) : parent_(parent), resourceId_(resourceId) {}

  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Runs the dialog modally over its owner (the parent's window, else the main
  // window object's). The value given to EndDialog; -1 when the template is
  // missing or the dialog cannot be made.
  virtual INT_PTR RunModal();
  // Members to controls (UpdateData(FALSE)); with the full-screen flag the
  // dialog comes to the front and fills the screen below the navigation bar,
  // with OK in the title bar. 1: the focus goes to the first tab stop.
  virtual int OnInitDialog(WPARAM wParam, LPARAM lParam);
  // Controls to members, then EndDialog(1).
  virtual void OnOK();
  // EndDialog(2).
  virtual void OnCancel();

  // Makes the dialog `resourceId` modeless for the object, owned by the
  // parent's window (else the main window object's); the object keeps the id
  // and parent. 1 when the window was made, else 0.
  static BOOL CreateModeless(Dialog* dialog, UINT resourceId, Window* parent);

  Window* Parent() const { return parent_; }
  UINT ResourceId() const { return resourceId_; }

 private:
  // Lays the controls out for the dialog's width again, from where the
  // template put them.
  void LayOutControls();

  Window* parent_ = nullptr;
  UINT resourceId_ = 0;
  struct Placed {
    HWND control;
    RECT rect;
  };
  std::vector<Placed> templateRects_;  // taken at WM_INITDIALOG

 protected:
  int fullScreen_ = 1;  // every dialog of the program keeps 1
};

// The framework dialog procedure: FALSE for everything except WM_INITDIALOG,
// where it attaches the pending dialog object and answers what the object
// answers.
INT_PTR FrameworkDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The owner's loop while its modeless dialog runs: every message of the
// thread goes through it. WM_DIALOG_OK (to whatever window) runs accept, which
// ends the loop as accepted by answering true or lets the dialog go on;
// WM_DIALOG_CANCEL and a quit request end it as cancelled. Neither private
// message reaches a window. Everything else is offered to the key table 3
// (addressed to the message's window), then to the dialog's keyboard handling
// (Tab, Enter, Escape, as in a modal dialog), then translated and dispatched.
// True when accepted. The quit request stays posted for the loops around.
bool RunOwnerLoop(HWND dialog, const std::function<bool()>& accept);
