/*
 * Runs the restore program inside the creation of its one window. WM_CREATE drives the login, the
 * Restore dialog and the copy, and then posts quit. RunRestoreProgram pumps messages until that
 * quit arrives, destroys the window and starts the diary only when the dialog's tick asked for it.
 * The exit status is the quit code, or 0 when creation failed or another window was found.
 */
#include "restore/restore_app.h"

#include "backup/backup_dialogs.h"
#include "core/translation.h"
#include "core/wstr.h"
#include "framework/dialog_host.h"
#include "framework/messages.h"
#include "framework/settings.h"
#include "platform/common_controls.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"

namespace {

constexpr WCHAR TITLE[] = u"Lunetta";

}  // namespace

bool RestoreApp::RunRestoreSequence() {
  // Date and up-down control classes are registered before the login or the Restore dialog is
  // created.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  FrameSettings settings;
  ReadSettings(settings);
  ShowRegistryNotice(nullptr);
  // The stored user's name is the login's default, cut to NAME_CHARS − 1 units.
  WcsNCopy(UserName, settings.UserName, NAME_CHARS - 1);
  StartMain = 1;
  if (!RunLogin(*this)) return false;

  RestoreDialog dialog(UserName, 1, this);
  RunModelessDialog(*this, dialog, IDD_RESTORE, true, nullptr, [&] {
    if (ConfirmAndRestore(Handle(), UserName, dialog.Selection)) {
      Restored = true;
      ShowStringMessage(nullptr, IDS_RESTORE_DONE, platform::Tr(u"Message"), MB_OK);
    }
    return true;
  });
  // Only a StartAfter of exactly 1 starts the diary. Any other value means no start.
  StartMain = dialog.StartAfter == 1 ? 1 : 0;
  // The quit is queued and ends the message loop with −1 once creation has returned.
  PostQuitMessage(-1);
  return true;
}

int RestoreApp::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_CREATE:
      // Answering −1 makes Create fail, so a cancelled login leaves RunRestoreProgram returning 0
      // without a message loop.
      answer = RunRestoreSequence() ? 0 : -1;
      break;
    case WM_PAINT:
      Paint();
      break;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(Handle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      answer = 1;
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_EXIT_ACCELERATOR || LOWORD(wParam) == ID_EXIT) {
        SendMessageW(Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
        SendMessageW(Handle(), WM_CLOSE, 0, 0);
      } else if (LOWORD(wParam) != ID_ABOUT) {
        return Window::OnMessage(message, wParam, lParam, result);
      }
      break;
    default:
      return Window::OnMessage(message, wParam, lParam, result);
  }
  if (result) *result = answer;
  return 1;
}

void RestoreApp::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Handle(), &paint);
  RECT client{};
  GetClientRect(Handle(), &client);
  DrawTextW(dc, TITLE, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EndPaint(Handle(), &paint);
}

int RunRestoreProgram() {
  // A window of the same class and title, whether the diary or another restore, is only brought
  // forward.
  if (HWND running = FindWindowW(FRAMEWORK_CLASS, TITLE)) {
    SetForegroundWindow(running);
    return 0;
  }
  RestoreApp app;
  if (!app.Create(0, nullptr, TITLE, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  nullptr, nullptr, nullptr))
    return 0;
  ShowWindow(app.Handle(), SW_SHOW);
  UpdateWindow(app.Handle());
  HACCEL keys = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDA_MAIN));
  MSG msg{};
  int code = -1;
  while (true) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // On a GetMessageW error, code stays −1. On WM_QUIT it takes the posted value.
    if (got <= 0) {
      if (got == 0) code = static_cast<int>(msg.wParam);
      break;
    }
    if (!keys || !TranslateAcceleratorW(app.Handle(), keys, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Gone before the diary starts, so that the diary's own single-instance
  // check does not take this window for a running diary.
  if (IsWindow(app.Handle())) DestroyWindow(app.Handle());
  // A failed start shows the last-error message, but the exit code is unchanged.
  if (app.StartMain && !CreateProcessW(DIARY_PROGRAM, u"")) ShowLastErrorMessage();
  return code;
}
