/*
 * Keeps a period's start date, end date and length linked while they are edited, and writes the
 * chosen period into the store. Each setter goes through ChangeField: every listener is asked, and
 * only if none refuses is the value stored and every listener told. PeriodRules, registered by the
 * dialog itself, refuses changes that break the length or today limits; when a change goes
 * through, it derives the dependent field and refreshes the controls. OnMessage turns picker and
 * arrow notifications into setter calls. RunPeriodHistory calls AddPeriod for each Add and
 * recomputes the prediction when Close ended the dialog.
 */
#include "app/period_history.h"

#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "core/wstr.h"
#include "foundation/date.h"
#include "framework/error_message.h"
#include "platform/controls.h"
#include "platform/datetime.h"
#include "platform/updown.h"
#include "prediction/user_data.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"

namespace {

// Read anew on every call, so each rule check compares against the device's local date at that
// moment.
SYSTEMTIME Today() {
  SYSTEMTIME today;
  GetLocalTime(&today);
  return today;
}

// An end date equal to today passes, so the last bleeding day is yesterday at the latest.
bool AfterToday(const SYSTEMTIME& day) { return IsLater(day, Today()); }

bool LengthAllowed(std::int32_t length) { return length >= MIN_PERIOD_DAYS && length <= MAX_PERIOD_DAYS; }

// The rule of the three linked fields: every listener is asked, even after a
// refusal; on none the value is stored and every listener told.
template <typename T, typename Changing, typename Changed>
int ChangeField(PeriodHistoryDialog* dialog, const SinkList<PeriodHistoryListener>& listeners, T& field,
                const T& value, Changing changing, Changed changed) {
  const T old = field;
  bool allowed = true;
  // The listener's call stands before && so it always runs; written the other way round, the first
  // refusal would skip every later listener.
  listeners.ForEach([&](PeriodHistoryListener* l) { allowed = (l->*changing)(dialog, old, value) && allowed; });
  if (!allowed) return 0;
  // Stored before the Changed calls, since PeriodRules reads the dialog's fields there;
  // ShowLength, for one, shows length_.
  field = value;
  listeners.ForEach([&](PeriodHistoryListener* l) { (l->*changed)(dialog, old, value); });
  return 1;
}

}  // namespace

// --- The dialog's own rules --------------------------------------------------------

int PeriodRules::OnStartDateChanging(PeriodHistoryDialog* dialog, const SYSTEMTIME&, const SYSTEMTIME& newDate) {
  // The start moves with the length held, so the end it implies must not pass today: with length
  // 5, a start 3 days ago gives an end 2 days ahead and is refused.
  return !AfterToday(AddDays(newDate, dialog->length_));
}

void PeriodRules::OnStartDateChanged(PeriodHistoryDialog* dialog, const SYSTEMTIME&, const SYSTEMTIME& newDate) {
  dialog->endDate_ = AddDays(newDate, dialog->length_);
  dialog->ShowDates();
  dialog->EnableAdd();
}

int PeriodRules::OnEndDateChanging(PeriodHistoryDialog* dialog, const SYSTEMTIME&, const SYSTEMTIME& newDate) {
  // The length is end minus start: start 11 days ago and end 4 days ago give 7, allowed; an end
  // before the start gives a negative length and is refused.
  return LengthAllowed(DayDiff(newDate, dialog->startDate_)) && !AfterToday(newDate);
}

void PeriodRules::OnEndDateChanged(PeriodHistoryDialog* dialog, const SYSTEMTIME&, const SYSTEMTIME& newDate) {
  dialog->length_ = DayDiff(newDate, dialog->startDate_);
  dialog->ShowLength();
  dialog->EnableAdd();
}

int PeriodRules::OnLengthChanging(PeriodHistoryDialog* dialog, std::int32_t, std::int32_t newLength) {
  // With the start held: a start 6 days ago allows length 6, which ends today, but refuses 7,
  // which would end tomorrow.
  return LengthAllowed(newLength) && !AfterToday(AddDays(dialog->startDate_, newLength));
}

void PeriodRules::OnLengthChanged(PeriodHistoryDialog* dialog, std::int32_t, std::int32_t newLength) {
  dialog->endDate_ = AddDays(dialog->startDate_, newLength);
  dialog->ShowDates();
  dialog->ShowLength();
  dialog->EnableAdd();
}

// --- The dialog ------------------------------------------------------------------

PeriodHistoryDialog::PeriodHistoryDialog(Window* parent)
    : Dialog(IDD_PERIOD_HISTORY, parent), startDate_(AddDays(Today(), -5)), endDate_(Today()) {
  listeners_.Add(&rules_);
}

PeriodHistoryDialog::~PeriodHistoryDialog() { listeners_.Remove(&rules_); }

int PeriodHistoryDialog::SetStartDate(const SYSTEMTIME& date, bool force) {
  // Without force an unchanged day skips the listeners, so a picker notification that repeats the
  // stored day does not run the rules again.
  if (!force && IsSameDay(date, startDate_)) return 1;
  return ChangeField(this, listeners_, startDate_, date, &PeriodHistoryListener::OnStartDateChanging,
                     &PeriodHistoryListener::OnStartDateChanged);
}

int PeriodHistoryDialog::SetEndDate(const SYSTEMTIME& date, bool force) {
  if (!force && IsSameDay(date, endDate_)) return 1;
  return ChangeField(this, listeners_, endDate_, date, &PeriodHistoryListener::OnEndDateChanging,
                     &PeriodHistoryListener::OnEndDateChanged);
}

int PeriodHistoryDialog::SetLength(std::int32_t length, bool force) {
  if (!force && length == length_) return 1;
  return ChangeField(this, listeners_, length_, length, &PeriodHistoryListener::OnLengthChanging,
                     &PeriodHistoryListener::OnLengthChanged);
}

void PeriodHistoryDialog::SetKind(std::int32_t kind, bool force) {
  // The kind has no rules: any value is stored, and anything other than PERIOD_HEAVY is shown as
  // Normal. Without a window only kind_ changes.
  if (!force && kind == kind_) return;
  if (Handle()) {
    SetDlgItemTextW(Handle(), IDC_BLEEDING_KIND,
                    kind == PERIOD_HEAVY ? platform::Tr(u"Heavy") : platform::Tr(u"Normal"));
  }
  kind_ = kind;
}

void PeriodHistoryDialog::ShowDates() {
  if (!Handle()) return;
  SendDlgItemMessageW(Handle(), IDC_START_DATE, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&startDate_));
  SendDlgItemMessageW(Handle(), IDC_END_DATE, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&endDate_));
}

void PeriodHistoryDialog::ShowLength() {
  if (!Handle()) return;
  SendDlgItemMessageW(Handle(), IDC_LENGTH_UPDOWN, UDM_SETPOS, 0, MAKELPARAM(length_, 0));
  WCHAR text[12];
  WcsFormat(text, std::size(text), u"%d", length_);
  SetDlgItemTextW(Handle(), IDC_PERIOD_LENGTH, text);
}

void PeriodHistoryDialog::EnableAdd() {
  // Called after every accepted change; OnOK disables Add again, so Add is on only when a field
  // changed since the last Add.
  if (Handle()) EnableWindow(GetDlgItem(Handle(), IDOK), TRUE);
}

int PeriodHistoryDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  Dialog::OnInitDialog(wParam, lParam);
  ShowDates();
  // UDM_SETRANGE takes the upper limit in the low word and the lower limit in the high word, so
  // the length arrows run from 2 to 7 and the kind arrows from 0 to 1.
  SendDlgItemMessageW(Handle(), IDC_LENGTH_UPDOWN, UDM_SETRANGE, 0, MAKELPARAM(MAX_PERIOD_DAYS, MIN_PERIOD_DAYS));
  SendDlgItemMessageW(Handle(), IDC_KIND_UPDOWN, UDM_SETRANGE, 0, MAKELPARAM(PERIOD_HEAVY, PERIOD_NORMAL));
  SendDlgItemMessageW(Handle(), IDC_PERIOD_LENGTH, EM_SETREADONLY, TRUE, 0);
  SendDlgItemMessageW(Handle(), IDC_BLEEDING_KIND, EM_SETREADONLY, TRUE, 0);
  // Forced although the value is the same, so the rules run once: the end is derived from start
  // and length, the length is shown and Add is enabled.
  SetLength(length_, true);
  SetKind(kind_, true);
  SendDlgItemMessageW(Handle(), IDC_KIND_UPDOWN, UDM_SETPOS, 0, MAKELPARAM(kind_, 0));
  return 1;
}

int PeriodHistoryDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY) {
    const NMHDR* header = platform::NotifyRecord<NMHDR>(lParam);
    if (!header || header->code != DTN_DATETIMECHANGE ||
        (header->idFrom != IDC_START_DATE && header->idFrom != IDC_END_DATE))
      return Dialog::OnMessage(message, wParam, lParam, result);
    const auto* change = platform::NotifyRecord<NMDATETIMECHANGE>(lParam);
    if (change->dwFlags == GDT_VALID) {
      bool start = header->idFrom == IDC_START_DATE;
      if (!(start ? SetStartDate(change->st, false) : SetEndDate(change->st, false))) {
        const SYSTEMTIME& stored = start ? startDate_ : endDate_;
        // The picker already shows the refused date, so it is put back on the stored one; a month
        // stepped up past today snaps back this way.
        SendMessageW(header->hwndFrom, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&stored));
      }
    }
    if (result) *result = 0;
    return 1;
  }
  if (message == WM_VSCROLL && lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    std::int32_t position = static_cast<std::int16_t>(HIWORD(wParam));
    if (control == GetDlgItem(Handle(), IDC_LENGTH_UPDOWN)) {
      // The arrows would otherwise go on from a length that was refused.
      if (!SetLength(position, false)) SendMessageW(control, UDM_SETPOS, 0, MAKELPARAM(length_, 0));
    } else if (control == GetDlgItem(Handle(), IDC_KIND_UPDOWN)) {
      SetKind(position, false);
    } else {
      return Dialog::OnMessage(message, wParam, lParam, result);
    }
    if (result) *result = 0;
    return 1;
  }
  return Dialog::OnMessage(message, wParam, lParam, result);
}

void PeriodHistoryDialog::OnOK() {
  HWND add = GetDlgItem(Handle(), IDOK);
  // The title bar's OK and the Enter key reach here too; with Add disabled
  // they would add the same period once more.
  if (add && !IsWindowEnabled(add)) return;
  UpdateData(TRUE);
  // Disabled before the post, so a second tap before the loop takes WM_DIALOG_OK cannot add the
  // same period twice; the next accepted field change enables it again.
  EnableWindow(add, FALSE);
  PostMessageW(Handle(), WM_DIALOG_OK, 0, 0);
}

void PeriodHistoryDialog::OnCancel() {
  closeRequested_ = true;
  PostMessageW(Handle(), WM_DIALOG_CANCEL, 0, 0);
}

// --- Adding a period ---------------------------------------------------------------

void FillPeriodIntensities(std::int32_t kind, std::int32_t n, std::int32_t* out) {
  for (std::int32_t i = 0; i < n; ++i) {
    if (kind == PERIOD_NORMAL) {
      // Up to and including index n/2: for n = 5 that gives {2,2,2,1,1}, for n = 2 it gives {2,2}.
      out[i] = i <= n / 2 ? 2 : 1;
    } else if (kind == PERIOD_HEAVY) {
      // For n = 5, n/3 is 1 and 2n/3 is 3, giving {3,3,2,2,1}; any other kind leaves out as it
      // was.
      out[i] = i <= n / 3 ? 3 : i > 2 * n / 3 ? 1 : 2;
    }
  }
}

int AddPeriod(UserStore& store, const SYSTEMTIME& start, std::int32_t length, std::int32_t kind) {
  // Checked first, so the fixed array below, of MAX_PERIOD_DAYS entries, always holds length
  // values.
  if (!LengthAllowed(length)) {
    SetLastError(IDS_FAILED_TO_CHANGE_VALUE);
    return 0;
  }
  // Every day is checked before any is written, so this refusal leaves the store as it was.
  for (std::int32_t i = 0; i < length; ++i) {
    if (store.GetBleeding(AddDays(start, i)) != 0) {
      SetLastError(IDS_BLEEDING_ENTRY_EXISTS);
      return 0;
    }
  }
  std::int32_t intensities[MAX_PERIOD_DAYS] = {};
  FillPeriodIntensities(kind, length, intensities);
  for (std::int32_t i = 0; i < length; ++i) {
    // SetBleeding writes to the store's current day, so each day is selected first; the current
    // day is left on the period's last day.
    if (!store.SetCurrentDay(AddDays(start, i))) {
      SetLastError(IDS_FAILED_TO_CHANGE_DATE);
      return 0;
    }
    if (!store.SetBleeding(intensities[i])) {
      SetLastError(IDS_FAILED_TO_CHANGE_VALUE);
      return 0;
    }
  }
  return 1;
}

void RunPeriodHistory(DialogHost& host, UserData& store) {
  PeriodHistoryDialog dialog(host.DialogOwner());
  auto prepare = [&] {
    // Refused when that day's period would reach past today; the start stays.
    dialog.SetStartDate(store.GetCurrentDay(), false);
    dialog.SetLength(5, false);
    dialog.SetKind(PERIOD_NORMAL, false);
  };
  auto add = [&] {
    if (!AddPeriod(store, dialog.GetStartDate(), dialog.GetLength(), dialog.GetKind()))
      ShowErrorWarning(dialog.Handle(), GetLastError());
    // Answers false after every Add, whether it worked or not; the tests show the dialog staying
    // open for another period.
    return false;
  };
  RunModelessDialog(host, dialog, IDD_PERIOD_HISTORY, false, prepare, add);
  // A quit request ends the loop without the recomputation Close asks for.
  if (dialog.CloseRequested()) store.ComputePrediction(1);
}
