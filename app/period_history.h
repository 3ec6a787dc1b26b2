// SPDX-License-Identifier: GPL-3.0-or-later
// Past periods entered in one go: the period history dialog, the loop its
// command runs it in, and the bleeding records one period adds.
//
// The dialog keeps start date, end date (the day after the last bleeding
// day) and length consistent through its own listener: length 2 to 7 days,
// end = start + length, and the end never after today, so the last bleeding
// day is at the latest yesterday. Each Add writes one record per day with a
// typical intensity curve, so that the prediction has cycles at once.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "foundation/sink_list.h"
#include "framework/dialog.h"
#include "framework/dialog_host.h"

class UserData;
class UserStore;
class PeriodHistoryDialog;

inline constexpr std::int32_t MIN_PERIOD_DAYS = 2;
inline constexpr std::int32_t MAX_PERIOD_DAYS = 7;
inline constexpr std::int32_t PERIOD_NORMAL = 0;
inline constexpr std::int32_t PERIOD_HEAVY = 1;

// Observers of the dialog's three linked fields. The ...Changing calls may
// refuse a change by answering 0; all of them are asked even after a refusal.
class PeriodHistoryListener {
 public:
  virtual ~PeriodHistoryListener() = default;
  virtual int OnStartDateChanging(PeriodHistoryDialog* dialog, const SYSTEMTIME& oldDate,
                                  const SYSTEMTIME& newDate) = 0;
  virtual void OnStartDateChanged(PeriodHistoryDialog* dialog, const SYSTEMTIME& oldDate,
                                  const SYSTEMTIME& newDate) = 0;
  virtual int OnEndDateChanging(PeriodHistoryDialog* dialog, const SYSTEMTIME& oldDate,
                                const SYSTEMTIME& newDate) = 0;
  virtual void OnEndDateChanged(PeriodHistoryDialog* dialog, const SYSTEMTIME& oldDate,
                                const SYSTEMTIME& newDate) = 0;
  virtual int OnLengthChanging(PeriodHistoryDialog* dialog, std::int32_t oldLength, std::int32_t newLength) = 0;
  virtual void OnLengthChanged(PeriodHistoryDialog* dialog, std::int32_t oldLength, std::int32_t newLength) = 0;
};

// The dialog's own rules (today is the device's date at each check).
class PeriodRules : public PeriodHistoryListener {
 public:
  int OnStartDateChanging(PeriodHistoryDialog* dialog, const SYSTEMTIME& oldDate, const SYSTEMTIME& newDate) override;
  void OnStartDateChanged(PeriodHistoryDialog* dialog, const SYSTEMTIME& oldDate, const SYSTEMTIME& newDate) override;
  int OnEndDateChanging(PeriodHistoryDialog* dialog, const SYSTEMTIME& oldDate, const SYSTEMTIME& newDate) override;
  void OnEndDateChanged(PeriodHistoryDialog* dialog, const SYSTEMTIME& oldDate, const SYSTEMTIME& newDate) override;
  int OnLengthChanging(PeriodHistoryDialog* dialog, std::int32_t oldLength, std::int32_t newLength) override;
  void OnLengthChanged(PeriodHistoryDialog* dialog, std::int32_t oldLength, std::int32_t newLength) override;
};

// Dialog 117, run modeless by RunPeriodHistory.
class PeriodHistoryDialog : public Dialog {
 public:
  // Start today - 5, end today, length 5, "Normal"; the own rules listening.
  explicit PeriodHistoryDialog(Window* parent);
  ~PeriodHistoryDialog() override;

  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // Add: disabled until a field changes again, then WM_DIALOG_OK.
  void OnOK() override;
  // Close: WM_DIALOG_CANCEL.
  void OnCancel() override;

  // Without force an unchanged value answers 1 at once. Otherwise every
  // listener is asked; on a refusal nothing changes and 0 is returned, else
  // the value is stored, every listener told, and 1 returned.
  int SetStartDate(const SYSTEMTIME& date, bool force);
  int SetEndDate(const SYSTEMTIME& date, bool force);
  int SetLength(std::int32_t length, bool force);
  // "Normal" (0) or "Heavy" (1) into the kind field; no listener is asked.
  void SetKind(std::int32_t kind, bool force);

  const SYSTEMTIME& GetStartDate() const { return startDate_; }
  const SYSTEMTIME& GetEndDate() const { return endDate_; }
  std::int32_t GetLength() const { return length_; }
  std::int32_t GetKind() const { return kind_; }

  // Close was pressed (the loop may also end with a quit request).
  bool CloseRequested() const { return closeRequested_; }

  bool AddListener(PeriodHistoryListener* listener) { return listeners_.Add(listener); }
  bool RemoveListener(PeriodHistoryListener* listener) { return listeners_.Remove(listener); }

 private:
  friend class PeriodRules;

  // The controls, when the window exists.
  void ShowDates();
  void ShowLength();
  void EnableAdd();

  PeriodRules rules_;
  SinkList<PeriodHistoryListener> listeners_;
  SYSTEMTIME startDate_;
  SYSTEMTIME endDate_;
  std::int32_t length_ = 5;
  std::int32_t kind_ = PERIOD_NORMAL;
  bool closeRequested_ = false;
};

// Fills out[0 .. n-1] with the intensities of an n-day period of that kind
// (n is 2..7): "Normal" 2 for the first half, then 1; "Heavy" 3 for the
// first third, 2, then 1 for the last third. Another kind fills nothing.
void FillPeriodIntensities(std::int32_t kind, std::int32_t n, std::int32_t* out);

// Writes the period's bleeding, day by day through the store's current day.
// 1 on success; 0 with the last-error code set when a day already has
// bleeding (nothing written), or when the store refused to move to a day or
// to take a value (the days before stay written).
int AddPeriod(UserStore& store, const SYSTEMTIME& start, std::int32_t length, std::int32_t kind);

// Runs the dialog over the host's window, adding a period for each Add and
// showing why one failed; on Close the prediction is recomputed and its
// status shown.
void RunPeriodHistory(DialogHost& host, UserData& store);
