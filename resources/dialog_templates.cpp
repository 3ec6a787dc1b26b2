// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog templates of both programs, in dialog units of the system font.
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/datetime.h"
#include "platform/dialog.h"
#include "platform/shell.h"
#include "platform/updown.h"
#include "resources/program_resources.h"

namespace {

using platform::DialogItem;
using platform::DialogTemplate;

// Child window style shared by the controls, visible from creation.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
// DS_SETFONT makes the dialog use the template's font name and size, FONT and FONT_SIZE.
constexpr DWORD DIALOG = WS_POPUP | WS_CAPTION | DS_SETFONT;
constexpr LPCWSTR FONT = u"System";
constexpr WORD FONT_SIZE = 8;
// Id for labels the code never looks up.
constexpr int NO_ID = -1;

// Static text, left-aligned unless a caller passes SS_RIGHT to align it against the field it
// names.
DialogItem Label(LPCWSTR text, short x, short y, short cx, short cy, DWORD align = SS_LEFT, int id = NO_ID) {
  return {id, WC_STATIC, text, CHILD | align, x, y, cx, cy};
}

// Bordered and in the tab order; style adds password, multiline or read-only behaviour.
DialogItem Edit(int id, DWORD style, short x, short y, short cx, short cy) {
  return {id, WC_EDIT, nullptr, CHILD | WS_BORDER | WS_TABSTOP | style, x, y, cx, cy};
}

// Always a tab stop; style chooses push, default push or checkbox.
DialogItem Button(int id, LPCWSTR text, DWORD style, short x, short y, short cx, short cy) {
  return {id, WC_BUTTON, text, CHILD | WS_TABSTOP | style, x, y, cx, cy};
}

// About: the word-mark and two lines are painted by the dialog, which also
// moves its OK button under them.
const DialogItem kAbout[] = {
    Button(IDOK, u"OK", BS_DEFPUSHBUTTON, 45, 85, 50, 14),
};

// Login: the password field comes first, so that it has the focus at start.
const DialogItem kLogin[] = {
    Edit(IDC_PASSWORD, ES_PASSWORD | ES_AUTOHSCROLL, 7, 52, 124, 14),
    Edit(IDC_USER_NAME, ES_AUTOHSCROLL, 7, 17, 124, 14),
    Label(u"User name:", 7, 7, 124, 8),
    Label(u"Password:", 7, 42, 124, 8),
    Button(IDOK, u"OK", BS_DEFPUSHBUTTON, 13, 85, 50, 14),
    Button(IDCANCEL, u"Cancel", BS_PUSHBUTTON, 73, 85, 50, 14),
};

// Each label sits 10 units above its field, and the fields are 12 high, so the three pairs fit
// above the buttons at y 88 in a dialog 109 high.
const DialogItem kChangePassword[] = {
    Edit(IDC_OLD_PASSWORD, ES_PASSWORD | ES_AUTOHSCROLL, 7, 17, 124, 12),
    Label(u"Old password:", 7, 7, 124, 8),
    Edit(IDC_PASSWORD, ES_PASSWORD | ES_AUTOHSCROLL, 7, 41, 124, 12),
    Label(u"New password:", 7, 31, 124, 8),
    Edit(IDC_CONFIRM_PASSWORD, ES_PASSWORD | ES_AUTOHSCROLL, 7, 65, 124, 12),
    Label(u"Confirm new password:", 7, 55, 124, 8),
    Button(IDOK, u"OK", BS_DEFPUSHBUTTON, 13, 88, 50, 14),
    Button(IDCANCEL, u"Cancel", BS_PUSHBUTTON, 73, 88, 50, 14),
};

const DialogItem kNotes[] = {
    Label(u"Mon Jan, 01", 7, 7, 51, 10, SS_LEFT | WS_GROUP, IDC_NOTE_DATE),  // up to the PMS box: no date wraps
    Button(IDC_PMS, u"PMS", BS_AUTOCHECKBOX, 59, 7, 26, 10),
    Button(IDC_CRAMPS, u"Cramps", BS_AUTOCHECKBOX, 96, 7, 35, 10),
    Edit(IDC_NOTE_TEXT,
         ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL, 7, 20, 124, 61),
    Button(IDOK, u"OK", BS_DEFPUSHBUTTON, 14, 88, 50, 14),
    Button(IDCANCEL, u"Cancel", BS_PUSHBUTTON, 74, 88, 50, 14),
};

// BS_MULTILINE and a height of 20 let the long checkbox text wrap within 124 units.
const DialogItem kBackup[] = {
    Label(u"Select name for backup:", 7, 7, 124, 8),
    Edit(IDC_BACKUP_NAME, ES_AUTOHSCROLL, 7, 17, 124, 14),
    Button(IDC_SAVE_FIRST, u"Save current changes before backup", BS_AUTOCHECKBOX | BS_MULTILINE, 7, 37, 124, 20),
    Button(IDOK, u"Backup now", BS_DEFPUSHBUTTON, 13, 85, 50, 14),
    Button(IDCANCEL, u"Cancel", BS_PUSHBUTTON, 73, 85, 50, 14),
};

// Period history: the up-downs step the numbers, which the dialog writes into
// the read-only edits itself.
constexpr DWORD UPDOWN = UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// UDS_AUTOBUDDY attaches each up-down to the item just before it in this list, so each up-down
// must stay directly after its read-only edit. UDS_ALIGNRIGHT puts it at that edit's right edge.
const DialogItem kPeriodHistory[] = {
    Label(u"Start date:", 7, 10, 50, 8, SS_RIGHT),
    {IDC_START_DATE, DATETIMEPICK_CLASSW, nullptr, CHILD | WS_TABSTOP, 65, 7, 66, 15},
    Label(u"End date:", 7, 28, 50, 8, SS_RIGHT),
    {IDC_END_DATE, DATETIMEPICK_CLASSW, nullptr, CHILD | WS_TABSTOP, 65, 25, 66, 15},
    Label(u"Period length:", 7, 47, 50, 8, SS_RIGHT),
    Edit(IDC_PERIOD_LENGTH, ES_READONLY, 65, 44, 66, 15),
    {IDC_LENGTH_UPDOWN, UPDOWN_CLASSW, nullptr, CHILD | UPDOWN, 122, 44, 9, 14},
    Label(u"Bleeding:", 7, 66, 50, 8, SS_RIGHT),
    Edit(IDC_BLEEDING_KIND, ES_READONLY, 65, 64, 66, 15),
    {IDC_KIND_UPDOWN, UPDOWN_CLASSW, nullptr, CHILD | UPDOWN, 122, 64, 9, 14},
    Button(IDOK, u"Add", BS_DEFPUSHBUTTON, 13, 88, 50, 14),
    Button(IDCANCEL, u"Close", BS_PUSHBUTTON, 73, 88, 50, 14),
};

// The combo box height of 80 includes its dropped-down list, and CBS_SORT keeps the names in
// order. The start-after-restore checkbox uses WS_CHILD without WS_VISIBLE, so it starts hidden.
const DialogItem kRestore[] = {
    {IDC_BACKUP_LIST, WC_COMBOBOX, nullptr, CHILD | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 7, 9, 84,
     80},
    Button(IDC_DELETE_BACKUP, u"Delete\nCurrent", BS_PUSHBUTTON | BS_MULTILINE, 95, 5, 36, 22),
    {IDC_START_AFTER_RESTORE, WC_BUTTON, u"Start Lunetta after restore", WS_CHILD | BS_AUTOCHECKBOX | WS_TABSTOP, 7,
     36, 124, 10},
    Button(IDOK, u"Restore", BS_DEFPUSHBUTTON, 13, 85, 50, 14),
    Button(IDCANCEL, u"Cancel", BS_PUSHBUTTON, 73, 85, 50, 14),
};

// Report: the range, then where the file goes.
const DialogItem kReport[] = {
    Label(u"From:", 7, 10, 40, 8, SS_RIGHT),
    {IDC_REPORT_FROM, DATETIMEPICK_CLASSW, nullptr, CHILD | WS_TABSTOP, 55, 7, 76, 15},
    Label(u"To:", 7, 28, 40, 8, SS_RIGHT),
    {IDC_REPORT_TO, DATETIMEPICK_CLASSW, nullptr, CHILD | WS_TABSTOP, 55, 25, 76, 15},
    Label(u"A PDF for your doctor goes into your documents folder.", 7, 47, 124, 24),
    Button(IDOK, u"Write", BS_DEFPUSHBUTTON, 13, 85, 50, 14),
    Button(IDCANCEL, u"Cancel", BS_PUSHBUTTON, 73, 85, 50, 14),
};

// Each entry gives title, style, width and height in dialog units, font, size and items. Only
// About adds WS_EX_CAPTIONOKBTN.
const DialogTemplate kTemplates[] = {
    {u"About Lunetta", DIALOG, 138, 106, FONT, FONT_SIZE, kAbout, WS_EX_CAPTIONOKBTN},
    {u"Login user", DIALOG, 138, 106, FONT, FONT_SIZE, kLogin},
    {u"Change password", DIALOG, 138, 109, FONT, FONT_SIZE, kChangePassword},
    {u"Notes", DIALOG, 138, 109, FONT, FONT_SIZE, kNotes},
    {u"Backup", DIALOG, 138, 106, FONT, FONT_SIZE, kBackup},
    {u"Menstrual Period History", DIALOG, 138, 109, FONT, FONT_SIZE, kPeriodHistory},
    {u"Restore", DIALOG, 138, 106, FONT, FONT_SIZE, kRestore},
    {u"Report", DIALOG, 138, 106, FONT, FONT_SIZE, kReport},
};
// Matched with kTemplates by index, so both must keep the same order; the static_assert checks
// only the count.
constexpr UINT kIds[] = {IDD_ABOUT,          IDD_LOGIN,   IDD_CHANGE_PASSWORD, IDD_NOTES, IDD_BACKUP,
                         IDD_PERIOD_HISTORY, IDD_RESTORE, IDD_REPORT};
static_assert(std::size(kIds) == std::size(kTemplates));

}  // namespace

// Registers each template under the id at the same index.
void RegisterDialogTemplates() {
  for (size_t i = 0; i < std::size(kIds); ++i) platform::RegisterDialogResource(kIds[i], &kTemplates[i]);
}
