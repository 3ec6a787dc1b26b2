// SPDX-License-Identifier: GPL-3.0-or-later
// The resources of both programs besides the string table: the dialog
// templates, the menu bar (menu, toolbar description, tool tips), the
// accelerator table and the pictures, with the numbers the code finds them by.
#pragma once

#include <string>

#include "core/types.h"

// Dialog templates.
inline constexpr UINT IDD_ABOUT = 103;
inline constexpr UINT IDD_LOGIN = 108;
inline constexpr UINT IDD_CHANGE_PASSWORD = 109;
inline constexpr UINT IDD_NOTES = 113;
inline constexpr UINT IDD_PERIOD_HISTORY = 117;
inline constexpr UINT IDD_BACKUP = 121;
inline constexpr UINT IDD_RESTORE = 122;
inline constexpr UINT IDD_REPORT = 125;

// The menu bar: menu 102 and its toolbar description 102, images from bitmap 120.
inline constexpr UINT IDR_MENU_BAR = 102;
inline constexpr int MENU_BAR_IMAGE_COUNT = 6;
inline constexpr int MENU_BAR_BUTTON_COUNT = 7;
// The buttons' tool tips in button order, for TB_SETTOOLTIPS: the first (Tools) has none.
extern const LPCWSTR MENU_BAR_TOOL_TIPS[MENU_BAR_BUTTON_COUNT];

inline constexpr UINT IDA_MAIN = 3;  // Ctrl+A About, Ctrl+Q Exit

// Colour pictures, read from PNG files at start.
inline constexpr UINT IDB_ROSE = 105;      // 25 x 30, beside the Graph view's date line
inline constexpr UINT IDB_MENU_BAR = 120;  // 96 x 16: notes, bleeding, period, ovulation, pregnancy, temperature
inline constexpr UINT IDB_WORDMARK = 123;  // 238 x 63, the About box
inline constexpr UINT IDB_PROGRAM_ICON = 130;  // 64 x 64 with transparency: the window's icon on the desktop

// Commands of menu 102 and the toolbar.
inline constexpr UINT ID_EXIT_ACCELERATOR = 1;  // Ctrl+Q
inline constexpr UINT ID_REMOVE_VALUE_ACCELERATOR = 2;  // Delete: the Graph view's value of the current day
inline constexpr UINT ID_ABOUT = 40003;
inline constexpr UINT ID_TOOLS = 40004;
inline constexpr UINT ID_VIEW_DIARY = 40005;
inline constexpr UINT ID_VIEW_GRAPH = 40006;
inline constexpr UINT ID_SHOW_BLEEDING = 40007;
inline constexpr UINT ID_SHOW_PERIOD = 40008;
inline constexpr UINT ID_SHOW_OVULATION = 40009;
inline constexpr UINT ID_SHOW_PREGNANCY = 40010;
inline constexpr UINT ID_SHOW_TEMPERATURE = 40011;
inline constexpr UINT ID_CHANGE_PASSWORD = 50030;
inline constexpr UINT ID_SHOW_NOTES = 50032;
inline constexpr UINT ID_HELP = 50033;
inline constexpr UINT ID_EXIT = 50034;
inline constexpr UINT ID_HISTORY = 50035;
inline constexpr UINT ID_BACKUP = 50042;
inline constexpr UINT ID_RESTORE = 50043;
inline constexpr UINT ID_REPORT = 50044;

// Controls of the dialogs. Some numbers serve in several dialogs.
inline constexpr int IDC_USER_NAME = 1002;         // login
inline constexpr int IDC_PASSWORD = 1003;          // login; the new password of "Change password"
inline constexpr int IDC_CONFIRM_PASSWORD = 1004;  // change password
inline constexpr int IDC_OLD_PASSWORD = 1006;      // change password
inline constexpr int IDC_CRAMPS = 1014;            // notes
inline constexpr int IDC_PMS = 1015;               // notes
inline constexpr int IDC_NOTE_TEXT = 1016;         // notes
inline constexpr int IDC_PERIOD_LENGTH = 1016;     // period history: read-only edit
inline constexpr int IDC_BACKUP_NAME = 1016;       // backup
inline constexpr int IDC_BLEEDING_KIND = 1017;     // period history: read-only edit
inline constexpr int IDC_NOTE_DATE = 1018;         // notes
inline constexpr int IDC_START_DATE = 1019;        // period history
inline constexpr int IDC_END_DATE = 1020;          // period history
inline constexpr int IDC_LENGTH_UPDOWN = 1021;     // period history
inline constexpr int IDC_KIND_UPDOWN = 1022;       // period history
inline constexpr int IDC_BACKUP_LIST = 1023;       // restore
inline constexpr int IDC_SAVE_FIRST = 1024;        // backup
inline constexpr int IDC_DELETE_BACKUP = 1025;     // restore
inline constexpr int IDC_START_AFTER_RESTORE = 1026;  // restore; hidden unless the restore program shows it
inline constexpr int IDC_REPORT_FROM = 1027;          // report
inline constexpr int IDC_REPORT_TO = 1028;            // report

// Registers every resource above and the diary's small pictures. The colour
// pictures are read from the PNG files in `bitmapFolder`: when one is missing,
// damaged or not of its size, nothing is registered of it and the call
// returns false with `error` naming the file and what is wrong. Call once at
// start, before the first window (the icon is the window's from then on).
bool RegisterProgramResources(const std::string& bitmapFolder, std::string* error);
// Where a program finds the PNG files: share/lunetta/bitmaps beside the bin
// folder it was installed in, else bitmaps/ beside it in the build folder.
// When neither holds them, the installed place, for the error to name.
std::string ProgramBitmapFolder();
// The build folder's bitmaps/, for tests, demonstrations and benchmarks
// wherever their executables lie. It is a file of its own: the installed
// programs never call it, so no path of the build machine is linked into them.
std::string DefaultBitmapFolder();
