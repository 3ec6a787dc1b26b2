#include "framework/dialog.h"

#include <algorithm>
#include <climits>

#include "framework/text_fit.h"
#include "platform/gdi.h"
#include "platform/shell.h"

namespace {

Window* mainWindowObject = nullptr;
Dialog* pendingDialog = nullptr;  // set while RunModal or CreateModeless runs, taken at WM_INITDIALOG

HWND OwnerOf(Window* parent) {
  if (!parent) parent = mainWindowObject;
  return parent ? parent->Handle() : nullptr;
}

LPCDLGTEMPLATEW FindTemplate(UINT resourceId) {
  HRSRC resource = FindResourceW(ModuleInstance(), MAKEINTRESOURCEW(resourceId), RT_DIALOG);
  return static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(ModuleInstance(), resource)));
}

// A dialog that the dialog manager never initialised leaves its object pending.
void ClearPending(Dialog* dialog) {
  if (pendingDialog == dialog) pendingDialog = nullptr;
}

}  // namespace

Window* MainWindowObject() { return mainWindowObject; }
void SetMainWindowObject(Window* window) { mainWindowObject = window; }

int Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        OnOK();
      } else if (LOWORD(wParam) == IDCANCEL) {
        OnCancel();
      } else {
        return 0;
      }
      break;
    case WM_INITDIALOG: answer = OnInitDialog(wParam, lParam); break;
    case WM_SIZE:
      // A full-screen dialog follows the screen when the window is resized.
      if (!templateRects_.empty()) LayOutControls();
      return 0;
    default: return 0;
  }
  if (result) *result = answer;
  return 1;
}

INT_PTR Dialog::RunModal() {
  HWND owner = OwnerOf(parent_);
  pendingDialog = this;
  INT_PTR result = DialogBoxIndirectParamW(ModuleInstance(), FindTemplate(resourceId_), owner, FrameworkDialogProc, 0);
  ClearPending(this);
  return result;
}

int Dialog::OnInitDialog(WPARAM, LPARAM) {
  UpdateData(FALSE);
  if (fullScreen_) {
    SetForegroundWindow(Handle());
    // OK in the title bar, the screen between the bars, the input panel down.
    SHINITDLGINFO info{SHIDIM_FLAGS, Handle(), SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    // A dialog the shell cannot make full screen works at its own size.
    SHInitDialog(&info);
  }
  templateRects_.clear();
  for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    templateRects_.push_back({child, RectInDialog(Handle(), child)});
  }
  LayOutControls();
  return 1;
}

void Dialog::LayOutControls() {
  // A template fills the handheld's screen, 240 logical pixels wide. On a
  // narrower screen (a phone at a high DPI) whose edge would cut a control,
  // the columns are drawn closer together, the template's margins kept in
  // proportion; a text that then no longer fits on its line wraps.
  RECT client{};
  GetClientRect(Handle(), &client);
  LONG left = INT_MAX, right = 0;
  for (const Placed& p : templateRects_) {
    left = std::min(left, p.rect.left);
    right = std::max(right, p.rect.right);
  }
  const LONG needed = right + std::max<LONG>(left, 0), width = client.right - client.left;
  const bool narrower = width > 0 && right > width;
  for (const Placed& p : templateRects_) {
    if (!IsWindow(p.control)) continue;
    RECT r = p.rect;
    if (narrower) {
      r.left = MulDiv(r.left, width, needed);
      r.right = MulDiv(r.right, width, needed);
    }
    const RECT now = RectInDialog(Handle(), p.control);
    if (r.left != now.left || r.top != now.top || r.right != now.right || r.bottom != now.bottom)
      MoveWindow(p.control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  // A translation may be longer than the English text the template was made for.
  FitControlTexts(Handle());
}

void Dialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(Handle(), IDOK);
}

void Dialog::OnCancel() { EndDialog(Handle(), IDCANCEL); }

BOOL Dialog::CreateModeless(Dialog* dialog, UINT resourceId, Window* parent) {
  if (!dialog) return 0;
  dialog->resourceId_ = resourceId;
  dialog->parent_ = parent;
  pendingDialog = dialog;
  HWND window =
      CreateDialogIndirectParamW(ModuleInstance(), FindTemplate(resourceId), OwnerOf(parent), FrameworkDialogProc, 0);
  ClearPending(dialog);
  return window ? 1 : 0;
}

INT_PTR FrameworkDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  Dialog* pending = pendingDialog;
  pendingDialog = nullptr;
  if (pending) pending->Subclass(dialog);
  return FrameworkWindowProc(dialog, WM_INITDIALOG, wParam, lParam);
}

bool RunOwnerLoop(HWND dialog, const std::function<bool()>& accept) {
  HACCEL keys = LoadAcceleratorsW(ModuleInstance(), MAKEINTRESOURCEW(OWNER_LOOP_ACCELERATORS));
  MSG msg;
  for (;;) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (msg.message == WM_DIALOG_OK) {
      if (accept()) return true;
      continue;
    }
    if (msg.message == WM_DIALOG_CANCEL) return false;
    if (keys && TranslateAcceleratorW(msg.hwnd, keys, &msg)) continue;
    // The device's loop has no keyboard handling for the dialog; without it
    // Enter, Escape and Tab would do nothing in a modeless dialog.
    if (IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
