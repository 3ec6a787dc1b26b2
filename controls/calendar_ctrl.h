// CalendarCtrl: a strip of consecutive days, one square cell per day, laid
// out left to right or (CCS_VERTICAL) top to bottom, with the days grouped
// into month bands whose colours the owner gives. The owner scrolls it by
// setting the first day and hears about taps through ControlSink.
#pragma once

#include "controls/control_notify.h"
#include "foundation/sink_list.h"
#include "framework/window.h"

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

class CalendarCtrl : public Window {
 public:
  CalendarCtrl();
  ~CalendarCtrl() override = default;
  CalendarCtrl(const CalendarCtrl&) = delete;
  CalendarCtrl& operator=(const CalendarCtrl&) = delete;

  // style: WS_CHILD | WS_VISIBLE, with CCS_VERTICAL for the vertical strip.
  BOOL Create(LPCWSTR text, DWORD style, int x, int y, int width, int height, HWND parent, UINT id);

  // The sink must outlive its registration; the owner removes it before it goes.
  BOOL AddSink(ControlSink* sink) { return sinks_.Add(sink) ? TRUE : FALSE; }
  BOOL RemoveSink(ControlSink* sink) { return sinks_.Remove(sink) ? TRUE : FALSE; }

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
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  struct Geometry;
  Geometry Measure() const;
  // Painting asks the sinks for colours, so it cannot be const.
  void Paint(HDC dc);
  void PaintBands(HDC dc, const Geometry& g);
  void PaintDays(HDC dc, const Geometry& g) const;
  COLORREF QueryMonthColor(const SYSTEMTIME& month, COLORREF previous);
  void NotifyClick(int x, int y);

  SinkList<ControlSink> sinks_;
  SYSTEMTIME firstDay_;  // the day in cell 0
  int dayCount_ = 15;    // at least 1
};
