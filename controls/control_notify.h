// SPDX-License-Identifier: GPL-3.0-or-later
// What the calendar strip and the agenda share: their listener interface, the
// tap record of both, and the month colours that every owner of a calendar
// strip paints its bands with. The record header, ControlNotify, is every
// control's (framework/control.h).
#pragma once

#include "framework/control.h"

// Codes of the records a ControlSink receives.
inline constexpr UINT CN_QUERY = 1;          // OnQuery
inline constexpr UINT CN_AGENDACLICK = 2;    // OnAgendaClick
inline constexpr UINT CN_CALENDARCLICK = 3;  // OnCalendarClick

// A tap on the agenda (CN_AGENDACLICK) or the calendar strip
// (CN_CALENDARCLICK), in the control's client coordinates.
struct ControlClick {
  ControlNotify header;
  LONG x;
  LONG y;
};

// The owner's side of a calendar strip or an agenda. Each takes the control
// that calls and the record, whose header's code is the operation's slot + 1.
class ControlSink {
 public:
  // Nonzero when the sink filled in the record's answer.
  virtual BOOL OnQuery(Window* control, ControlNotify* record) = 0;
  // Only the agenda calls this.
  virtual BOOL OnAgendaClick(Window* control, ControlNotify* record) = 0;
  // Only the calendar strip calls this; the result is ignored.
  virtual BOOL OnCalendarClick(Window* control, ControlNotify* record) = 0;

 protected:
  ~ControlSink() = default;  // owners are never deleted through their sink
};

// Calls the operation that record->code names; 0 for a code that names none.
// Lets an owner handle a record that reached it as WM_NOTIFY exactly as the
// direct call.
inline BOOL CallControlSink(ControlSink& sink, Window* control, ControlNotify* record) {
  switch (record->code) {
    case CN_QUERY:
      return sink.OnQuery(control, record);
    case CN_AGENDACLICK:
      return sink.OnAgendaClick(control, record);
    case CN_CALENDARCLICK:
      return sink.OnCalendarClick(control, record);
    default:
      return FALSE;
  }
}

// Band colours of the calendar strip, January first.
inline constexpr COLORREF MONTH_COLORS[12] = {
    RGB(128, 128, 255), RGB(190, 190, 255), RGB(190, 255, 190), RGB(128, 255, 128),
    RGB(255, 255, 128), RGB(255, 255, 0),   RGB(237, 192, 88),  RGB(231, 169, 24),
    RGB(187, 141, 96),  RGB(170, 126, 94),  RGB(146, 146, 163), RGB(0, 128, 192),
};

// The band colour of month 1..12. A date handed in from outside may carry any
// month; anything else gets white rather than a read past the table.
constexpr COLORREF MonthColor(int month) {
  return month >= 1 && month <= 12 ? MONTH_COLORS[month - 1] : RGB(255, 255, 255);
}
