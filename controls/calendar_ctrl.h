// SPDX-License-Identifier: GPL-3.0-or-later
// CalendarCtrl: a strip of consecutive days, one square cell per day, laid
// out left to right or (CCS_VERTICAL) top to bottom, with the days grouped
// into month bands whose colours the owner gives. The owner scrolls it by
// setting the first day and hears about taps through ControlSink. Created
// with the style WS_CHILD | WS_VISIBLE, and CCS_VERTICAL for the vertical strip.
#pragma once

#include <vector>

#include "controls/control_notify.h"
#include "framework/control.h"

// Style bit: cells top to bottom along the right edge, bands to their left.
inline constexpr DWORD CCS_VERTICAL = 0x0002;

// Messages; each has a direct call of the same name without the prefix.
inline constexpr UINT CCM_SETFIRSTDAY = 1025;  // lParam: const SYSTEMTIME*
inline constexpr UINT CCM_SETDAYCOUNT = 1026;  // wParam: requested number of days
inline constexpr UINT CCM_HITTEST = 1027;      // lParam: CalendarHitTest*; result CCHT_*
inline constexpr UINT CCM_GETDAYRECT = 1028;   // lParam: DayRectQuery*; result 1 when shown

// Where a hit test's point lies.
inline constexpr int CCHT_BANDS = 1;
inline constexpr int CCHT_DAYCELLS = 2;
inline constexpr int CCHT_OUTSIDE = 3;

// CN_QUERY before a month band is drawn: the owner answers with its colour.
struct MonthColorQuery {
  ControlNotify header;
  SYSTEMTIME date;  // year and month of the band; the other fields are the first day's
  COLORREF color;   // out; comes in as the colour of the band before
};

struct CalendarHitTest {
  POINT pt;         // in, client coordinates
  SYSTEMTIME date;  // out: the day of the cell the point names
  RECT cell;        // out: that day's cell
};

struct DayRectQuery {
  SYSTEMTIME date;  // in
  RECT cell;        // out, only when the day is shown
};

class CalendarCtrl : public AskingControl<CalendarCtrl, ControlSink> {
 public:
  CalendarCtrl();
  ~CalendarCtrl() override = default;
  CalendarCtrl(const CalendarCtrl&) = delete;
  CalendarCtrl& operator=(const CalendarCtrl&) = delete;

  // A date that is not a calendar day is taken as the day it counts as
  // (30 February is 2 March), so cells, bands and letters always agree.
  void SetFirstDay(const SYSTEMTIME& date);
  // Makes whole cells fill the strip's length L: cells of L / n pixels, and as
  // many as fit. n is taken into 1..L, so the cells are never empty.
  void SetDayCount(int n);
  int HitTest(CalendarHitTest* hit) const;
  BOOL GetDayRect(DayRectQuery* query) const;
  // True for the dayCount days shown and for the day after them, which the
  // strip's leftover pixels show in part.
  bool IsDateShown(const SYSTEMTIME& date) const;

  const SYSTEMTIME& FirstDay() const { return firstDay_; }
  int DayCount() const { return dayCount_; }

 protected:
  void OnStylusUp(POINT point) override;
  bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  friend AskingControl<CalendarCtrl, ControlSink>;

  // The layout of the moment, from the client rectangle and the style.
  struct Geometry {
    RECT client{};
    bool vertical = false;
    int cell = 1;  // c
    RECT days{};   // D: the strip of day cells
    RECT bands{};  // B: the month bands
    // Where cells and bands run: x (horizontal) or y (vertical).
    int start = 0, end = 0, length = 0;
  };
  struct Band {
    int month;       // 1..12
    int at, length;  // along the strip, in pixels
    COLORREF colour;
  };
  // What a paint draws: the strip as it was when the paint began, and the
  // colour the owner gave each band.
  struct Snapshot {
    Geometry geometry;
    SYSTEMTIME firstDay;
    int dayCount;
    int arrowAt;  // today's position along the strip; no band contains it when today is not shown
    std::vector<Band> bands;
  };

  Geometry Measure() const;
  void Ask(Snapshot& snapshot, const RECT& dirty);
  void Draw(HDC dc, const Snapshot& snapshot) const;
  struct Labels;  // where the numbers go and the fonts that fit
  static void DrawBands(HDC dc, const Snapshot& snapshot, const Labels& labels);
  static void DrawDays(HDC dc, const Snapshot& snapshot, const Labels& labels);
  COLORREF QueryMonthColor(const SYSTEMTIME& month, COLORREF previous);

  SYSTEMTIME firstDay_;  // the day in cell 0
  int dayCount_ = 15;    // at least 1
};
