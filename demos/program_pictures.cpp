// SPDX-License-Identifier: GPL-3.0-or-later
// program_pictures [DIR]: the screens of both programs' resources at 240 x 320
// on the headless screen, saved as PNG files in DIR (made when missing; by
// default the folder this program lies in):
//   dialog_<id>.png  every dialog template, full screen as the programs show
//                    them, with sample contents
//   message_box.png  a warning box over the login dialog
//   date_picker.png  a date picker with its month calendar dropped down
//   menu_bar.png     the main window's menu bar with Tools and Options open
// Exits 1 when something cannot be made or a file not written.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "demos/picture_program.h"
#include "foundation/date.h"
#include "framework/dialog.h"
#include "platform/combobox.h"
#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/datetime.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/shell.h"
#include "platform/surface.h"
#include "resources/program_resources.h"

namespace {

using demos::PressKey;
using demos::PumpMessages;
using demos::SavePicture;

// Takes the picture from a timer, once everything is painted, while a loop
// that is not ours (a message box, a menu) runs; then types the keys that end it.
struct Shot {
  const char* name = nullptr;
  std::vector<UINT> thenKeys;
  bool taken = false;
};
Shot g_shot;

void ShootSoon(const char* name, std::vector<UINT> thenKeys) {
  g_shot = {name, std::move(thenKeys), false};
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SavePicture(g_shot.name);
    g_shot.taken = true;
    for (UINT key : g_shot.thenKeys) PressKey(key);
  });
}

// Runs the loop until the picture is taken.
void UntilShot() {
  while (!g_shot.taken) {
    WaitMessage();
    PumpMessages();
  }
}

// A plain main window: white, titled as the diary's.
HWND MakeMainWindow() {
  WNDCLASSW c{};
  c.lpfnWndProc = DefWindowProcW;
  c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  c.lpszClassName = u"ProgramPictures";
  RegisterClassW(&c);
  return CreateWindowExW(0, c.lpszClassName, u"Lunetta", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

// The menu bar as the Diary view shows it: its five buttons, notes and
// bleeding checked. Then Tools is tapped and Options opened with the keys;
// the picture is taken from a timer once the menus are painted.
void MenuBarPicture() {
  HWND frame = MakeMainWindow();
  SHMENUBARINFO info{};
  info.cbSize = sizeof(info);
  info.hwndParent = frame;
  info.nToolBarId = IDR_MENU_BAR;
  info.nBmpId = IDB_MENU_BAR;
  info.cBmpImages = MENU_BAR_IMAGE_COUNT;
  if (!frame || !SHCreateMenuBar(&info)) {
    std::fprintf(stderr, "program_pictures: no menu bar\n");
    demos::Pictures().failed = true;
    return;
  }
  HWND bar = info.hwndMB;
  SendMessageW(bar, TB_SETTOOLTIPS, MENU_BAR_BUTTON_COUNT, reinterpret_cast<LPARAM>(MENU_BAR_TOOL_TIPS));
  const struct {
    UINT command;
    BYTE state;
  } buttons[] = {{ID_SHOW_NOTES, TBSTATE_ENABLED | TBSTATE_CHECKED},
                 {ID_SHOW_BLEEDING, TBSTATE_ENABLED | TBSTATE_CHECKED},
                 {ID_SHOW_PERIOD, TBSTATE_ENABLED},
                 {ID_SHOW_OVULATION, TBSTATE_ENABLED},
                 {ID_SHOW_PREGNANCY, TBSTATE_ENABLED}};
  for (auto [command, state] : buttons) {
    TBBUTTONINFOW button{};
    button.cbSize = sizeof(button);
    button.dwMask = TBIF_STATE | TBIF_STYLE;
    button.fsState = state;
    button.fsStyle = TBSTYLE_CHECK;
    SendMessageW(bar, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&button));
  }
  HMENU tools = GetSubMenu(reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0)), 0);
  CheckMenuItem(tools, ID_SHOW_NOTES, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(tools, ID_SHOW_BLEEDING, MF_BYCOMMAND | MF_CHECKED);
  EnableMenuItem(tools, ID_SHOW_TEMPERATURE, MF_BYCOMMAND | MF_GRAYED);
  PumpMessages();

  RECT barRect{};
  GetWindowRect(bar, &barRect);
  platform::input::StylusDown(12, barRect.top + 12);
  platform::input::StylusUp(12, barRect.top + 12);
  for (UINT key : {VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT}) PressKey(key);
  ShootSoon("menu_bar.png", {VK_ESCAPE, VK_ESCAPE});
  PumpMessages();  // the menu runs inside the bar's tap, and has ended when this returns
  DestroyWindow(frame);
  PumpMessages();
}

// A dialog made from its template and set up as the framework does it: full
// screen, OK in the navigation bar, input panel down, the controls laid out
// for the screen's width. Its object lives as long as the program.
HWND OpenDialog(UINT id, HWND) {
  static std::vector<std::unique_ptr<Dialog>> dialogs;
  dialogs.push_back(std::make_unique<Dialog>(id, nullptr));
  if (!Dialog::CreateModeless(dialogs.back().get(), id, nullptr)) {
    std::fprintf(stderr, "program_pictures: cannot make dialog %u\n", id);
    demos::Pictures().failed = true;
    return nullptr;
  }
  HWND window = dialogs.back()->Handle();
  ShowWindow(window, SW_SHOW);
  return window;
}

// What a person would have typed or ticked, so that every control shows something.
void FillIn(UINT id, HWND dialog) {
  switch (id) {
    case IDD_LOGIN:
      SetDlgItemTextW(dialog, IDC_USER_NAME, u"Anna");
      SetDlgItemTextW(dialog, IDC_PASSWORD, u"secret");
      break;
    case IDD_CHANGE_PASSWORD:
      SetDlgItemTextW(dialog, IDC_OLD_PASSWORD, u"secret");
      SetDlgItemTextW(dialog, IDC_PASSWORD, u"moonlight");
      break;
    case IDD_NOTES: {
      WCHAR date[32];
      FormatDayLabel(FromDateKey(ToDateKey(SYSTEMTIME{2026, 3, 0, 7, 0, 0, 0, 0})), date, 32, Weekday::SHOWN);
      SetDlgItemTextW(dialog, IDC_NOTE_DATE, date);
      SendDlgItemMessageW(dialog, IDC_CRAMPS, BM_SETCHECK, BST_CHECKED, 0);
      SetDlgItemTextW(dialog, IDC_NOTE_TEXT,
                      u"Slept badly, a long walk in the afternoon helped.\r\nTea with ginger in the evening.");
      break;
    }
    case IDD_PERIOD_HISTORY: {
      SYSTEMTIME start{2026, 2, 0, 8, 0, 0, 0, 0}, end{2026, 2, 0, 12, 0, 0, 0, 0};
      SendDlgItemMessageW(dialog, IDC_START_DATE, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
      SendDlgItemMessageW(dialog, IDC_END_DATE, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&end));
      SetDlgItemTextW(dialog, IDC_PERIOD_LENGTH, u"5");
      SetDlgItemTextW(dialog, IDC_BLEEDING_KIND, u"Normal");
      break;
    }
    case IDD_RESTORE:
      for (LPCWSTR name : {u"07-Mar-2026 09-41", u"01-Feb-2026 20-15", u"28-Dec-2025 18-02"}) {
        SendDlgItemMessageW(dialog, IDC_BACKUP_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      }
      SendDlgItemMessageW(dialog, IDC_BACKUP_LIST, CB_SETCURSEL, 0, 0);
      // As the restore program shows it.
      ShowWindow(GetDlgItem(dialog, IDC_START_AFTER_RESTORE), SW_SHOW);
      SendDlgItemMessageW(dialog, IDC_START_AFTER_RESTORE, BM_SETCHECK, BST_CHECKED, 0);
      break;
    case IDD_BACKUP:
      SetDlgItemTextW(dialog, IDC_BACKUP_NAME, u"07-Mar-2026 09-41");
      SendDlgItemMessageW(dialog, IDC_SAVE_FIRST, BM_SETCHECK, BST_CHECKED, 0);
      break;
  }
}

void DialogPictures(HWND owner) {
  for (UINT id : {IDD_ABOUT, IDD_LOGIN, IDD_CHANGE_PASSWORD, IDD_NOTES, IDD_PERIOD_HISTORY, IDD_BACKUP, IDD_RESTORE}) {
    HWND dialog = OpenDialog(id, owner);
    if (!dialog) continue;
    FillIn(id, dialog);
    // Laid out again for what was filled in, as the dialogs' own set-up does before the layout.
    RECT client{};
    GetClientRect(dialog, &client);
    SendMessageW(dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    PumpMessages();
    SavePicture(("dialog_" + std::to_string(id) + ".png").c_str());
    DestroyWindow(dialog);
    PumpMessages();
  }
}

void MessageBoxPicture(HWND owner) {
  HWND login = OpenDialog(IDD_LOGIN, owner);
  if (!login) return;
  FillIn(IDD_LOGIN, login);
  PumpMessages();
  ShootSoon("message_box.png", {VK_RETURN});
  MessageBoxW(login, u"Password should be at least 4 long if specified!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
  ShootSoon("message_box_three_buttons.png", {VK_ESCAPE});
  MessageBoxW(login,
              u"When Lunetta last ended, your diary could not be saved, and the changes of that session were "
              u"kept.\n\nBring them back now?",
              u"Lunetta", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  DestroyWindow(login);
  PumpMessages();
}

// A date picker as the Graph view shows one, dropped down with F4.
void DatePickerPicture(HWND owner) {
  HWND picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 60, 8, 100, 22,
                                owner, nullptr, nullptr, nullptr);
  if (!picker) {
    std::fprintf(stderr, "program_pictures: no date picker\n");
    demos::Pictures().failed = true;
    return;
  }
  SYSTEMTIME day{2026, 3, 6, 7, 9, 41, 0, 0};
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
  SetFocus(picker);
  PumpMessages();
  ShootSoon("date_picker.png", {VK_ESCAPE});
  PressKey(0x73);  // F4
  UntilShot();
  PumpMessages();
  DestroyWindow(picker);
  PumpMessages();
}

}  // namespace

int main(int argc, char** argv) {
  demos::StartPictures("program_pictures", argc, argv);
  setenv("LUNETTA_CLOCK", "2026-03-07T09:41", 1);  // the same clock in every picture
  std::string problem;
  if (!RegisterProgramResources(DefaultBitmapFolder(), &problem)) {
    std::fprintf(stderr, "program_pictures: %s\n", problem.c_str());
    return 1;
  }
  platform::StartShell();
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&classes);
  HWND owner = MakeMainWindow();
  DialogPictures(owner);
  MessageBoxPicture(owner);
  DatePickerPicture(owner);
  DestroyWindow(owner);
  MenuBarPicture();
  return demos::PicturesExitCode();
}
