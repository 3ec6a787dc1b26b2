// SPDX-License-Identifier: GPL-3.0-or-later
// GraphView: one curve over a run of days, and where values are entered.
//
// From top to bottom: the graph of the daily temperature (or bleeding
// intensity); a horizontal day strip with the °F/°C buttons (or, in bleeding
// mode, a picture) in the margin on its left; a scroll bar; and a row with the
// date picker and the value box with its up-down control. The store's
// CurrentDay is the day being edited; the view refuses to let it move into
// the future, which keeps it out of the future for the whole program.
// Temperatures are kept in hundredths of a degree Fahrenheit and shown in
// hundredths of the current unit, rounded to tenths of a degree.
//
// With the focus, the keys act on the current day as the stylus does: Left
// and Right move it a day, Home goes to today, Up and Down change its value
// by one step (an intensity, or a tenth of a degree), Delete removes it. The
// graph then carries a dotted focus mark. Tab and Shift+Tab (MoveFocus, which
// the frame calls) go round the view, the date picker, the value box and the
// unit buttons that are shown.
#pragma once

#include <climits>
#include <cstdint>

#include "controls/calendar_ctrl.h"
#include "controls/graph_ctrl.h"
#include "controls/toggle_button.h"
#include "foundation/sink_list.h"
#include "framework/bitmap.h"
#include "framework/window.h"
#include "prediction/user_data.h"
#include "views/view_scrolling.h"

class GraphView;

inline constexpr UINT IDC_GRAPH_GRAPH = 3001;
inline constexpr UINT IDC_GRAPH_CALENDAR = 3002;
inline constexpr UINT IDC_GRAPH_SCROLLBAR = 3003;
inline constexpr UINT IDC_GRAPH_FAHRENHEIT = 3004;
inline constexpr UINT IDC_GRAPH_CELSIUS = 3005;
inline constexpr UINT IDC_GRAPH_DATE = 3006;
inline constexpr UINT IDC_GRAPH_VALUE = 3007;
inline constexpr UINT IDC_GRAPH_UPDOWN = 3008;

// Modes, stored as "GraphView_ShowFlags": exactly one of the two at a time.
inline constexpr int GRAPH_BLEEDING = 1;
inline constexpr int GRAPH_TEMPERATURE = 2;
// Units, stored as "TemperatureMeasure".
inline constexpr int UNIT_FAHRENHEIT = 0;
inline constexpr int UNIT_CELSIUS = 1;

// Hundredths of a degree, rounded to tenths: 9750 -> 3640, 3640 -> 9750.
std::int32_t FahrenheitToCelsius(std::int32_t fahrenheit);
std::int32_t CelsiusToFahrenheit(std::int32_t celsius);

// Told when the mode or the unit changes, so that the frame's menu and
// buttons follow.
class GraphViewSink {
 public:
  virtual void OnBleedingModeSet(GraphView* view, int value) = 0;
  virtual void OnTemperatureModeSet(GraphView* view, int value) = 0;
  virtual void OnTemperatureUnitChanged(GraphView* view, int value) = 0;

 protected:
  ~GraphViewSink() = default;
};

class GraphView : public Window, public UserDataListener, public ToggleButtonSink, public GraphListener {
 public:
  // The store must outlive the view.
  explicit GraphView(UserData& store);
  ~GraphView() override;

  // A child window with the text "Graph view".
  BOOL Create(HWND parent, int x, int y, int width, int height);

  BOOL AddSink(GraphViewSink* sink) { return sinks_.Add(sink) ? TRUE : FALSE; }
  BOOL RemoveSink(GraphViewSink* sink) { return sinks_.Remove(sink) ? TRUE : FALSE; }

  int GetShowFlags() const { return mode_; }
  int Unit() const { return unit_; }
  // Switch to a mode when on is 1 and the mode is not already the current one.
  void SetBleedingMode(int on);
  void SetTemperatureMode(int on);
  // Changes the unit and tells the sinks.
  void SetUnit(int unit);

  void SetFirstDay(const SYSTEMTIME& date);
  const SYSTEMTIME& FirstDay() const { return firstDay_; }
  // Everything drawn again from the store (after its data were replaced).
  void Refresh();
  // Removes the current day's value of the current mode (the Delete key, and
  // the pop-up of a tap on the value box).
  void RemoveValue();

  // The day's temperature in hundredths of the current unit; stores one given
  // so for CurrentDay.
  std::int32_t GetTemperatureInUnit(const SYSTEMTIME& day);
  bool SetTemperatureInUnit(std::int32_t value);
  // Days whose cells the strip shows at least in part.
  int VisibleDays() const;
  // The focus to the next (or, back, the previous) of the view and its
  // fields that can take it, round; from outside them, to the first (last).
  bool MoveFocus(bool back);

  GraphControl& Graph() { return graph_; }
  CalendarCtrl& Calendar() { return calendar_; }
  ToggleButton& FahrenheitButton() { return fahrenheit_; }
  ToggleButton& CelsiusButton() { return celsius_; }
  int DayWidth() const { return dayWidth_; }
  int LeftMargin() const { return leftMargin_; }
  const RECT& ValueLabelRect() const { return valueLabelRect_; }

  // UserDataListener
  bool OnDayChanging(UserStore* store, const SYSTEMTIME* current, const SYSTEMTIME* next) override;
  void OnDayChanged(UserStore* store, const SYSTEMTIME* previous, const SYSTEMTIME* current) override;
  void OnTemperatureChanged(UserStore* store, std::int32_t value) override;
  void OnBleedingChanged(UserStore* store, std::int32_t value) override;

  // ToggleButtonSink
  void OnClicked(ToggleButtonSink* sink, ToggleButton* button) override;

  // GraphListener
  int GetScales(GraphControl* control, GraphScaleQuery* query) override;
  int GetLabel(GraphControl* control, GraphLabelQuery* query) override;
  int GetData(GraphControl* control, GraphDataQuery* query) override;
  int OnPointChanging(GraphControl* control, GraphPointChange* change) override;
  int OnPointChanged(GraphControl* control, GraphPointChange* change) override;
  void GetRange(GraphControl* control, std::int32_t& lowest, std::int32_t& highest) override;

 protected:
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void OnCreate();
  // Places the controls, labels and the rose in the client area.
  void PlaceChildren();
  // The day strip's days in cells of its width, and the graph's day width from them.
  void FitDays();
  void OnDestroy();
  void OnPaint(HDC dc);
  void OnHScroll(int code, HWND bar);
  void OnKeyDown(UINT key);
  // The current day's value `steps` steps up (or down), within what the up-down control allows.
  void StepValue(int steps);
  void OnDatePicked(const SYSTEMTIME& date, DWORD flag);
  void ShowModeControls(int mode);
  void ApplyUnit(int unit);
  void SetupValueControls();
  void ShowCurrentValue();
  // NO_VALUE_SHOWN: a day without a temperature.
  static constexpr std::int32_t NO_VALUE_SHOWN = INT32_MIN;
  void ShowValueText(std::int32_t value);
  // A tap on the value box: a pop-up that removes the day's temperature.
  void OfferRemoval();
  HWND Child(UINT id) const { return GetDlgItem(Handle(), static_cast<int>(id)); }

  UserData& store_;
  views::MonthColorSink calendarSink_;
  SinkList<GraphViewSink> sinks_;
  int mode_ = GRAPH_TEMPERATURE;
  int unit_ = UNIT_FAHRENHEIT;
  std::int32_t tempMin_ = 9500;
  std::int32_t tempMax_ = 10000;
  GraphControl graph_;
  CalendarCtrl calendar_;
  ToggleButton fahrenheit_;
  ToggleButton celsius_;
  RECT dateLabelRect_{};
  RECT valueLabelRect_{};
  int leftMargin_ = 34;
  int dayWidth_ = 10;
  Bitmap picture_;
  RECT pictureRect_{};
  SYSTEMTIME firstDay_{};
};
