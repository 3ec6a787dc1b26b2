/*
 * Runs the modal note dialog. The constructor sets the date to the local day; OnInitDialog writes
 * that date's label before the base init and raises the input panel. ExchangeData moves the text
 * and the two check marks between the controls and the members, and OnOK reads them back before
 * closing. OnOK, OnCancel and WM_DESTROY each force the panel down, and every message first passes
 * through SHInputDialog.
 */
#include "views/notes_dialog.h"

#include "core/clock.h"
#include "core/wstr.h"
#include "foundation/date.h"
#include "platform/shell.h"

NotesDialog::NotesDialog(Window* parent) : Dialog(IDD_NOTES, parent) { GetLocalTime(&date); }

LRESULT NotesDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  SHInputDialog(Handle(), message, wParam);
  return Dialog::WindowProc(message, wParam, lParam);
}

int NotesDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_CTLCOLORSTATIC: {
      // The default brush is kept and returned; only the text colour changes, and only for the two
      // marks.
      const LRESULT brush = Default();
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      if (id == IDC_CRAMPS) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 64, 64));
      } else if (id == IDC_PMS) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(190, 0, 0));
      }
      if (result != nullptr) *result = brush;
      return 1;
    }
    case WM_DESTROY:
      SHSipPreference(Handle(), SIP_FORCEDOWN);
      if (result != nullptr) *result = 0;
      return 1;
    default:
      return Dialog::OnMessage(message, wParam, lParam, result);
  }
}

void NotesDialog::ExchangeData(DataExchange& exchange) {
  ExchangeText(exchange, IDC_NOTE_TEXT, text, NOTE_TEXT_CHARS);
  ExchangeCheck(exchange, IDC_CRAMPS, cramps);
  ExchangeCheck(exchange, IDC_PMS, pms);
}

int NotesDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // The date before the base lays the controls out, so that it gets the room it needs.
  WCHAR label[32];
  FormatDateLabel(date, label, 32);
  SetDlgItemTextW(Handle(), IDC_NOTE_DATE, label);
  Dialog::OnInitDialog(wParam, lParam);
  SHSipPreference(Handle(), SIP_UP);
  return 1;
}

void NotesDialog::OnOK() {
  // The members take the controls' values before the dialog ends, so the opener reads what was
  // entered.
  UpdateData(TRUE);
  SHSipPreference(Handle(), SIP_FORCEDOWN);
  EndDialog(Handle(), IDOK);
}

void NotesDialog::OnCancel() {
  SHSipPreference(Handle(), SIP_FORCEDOWN);
  EndDialog(Handle(), IDCANCEL);
}

void NotesDialog::FormatDateLabel(const SYSTEMTIME& date, LPWSTR buffer, int size) {
  if (size <= 0) return;
  // The size is capped at 32, so a bigger buffer still gets at most 31 units plus the terminator.
  FormatDayLabel(date, buffer, static_cast<size_t>(size < 32 ? size : 32), Weekday::SHOWN);
}
