// AgendaCtrl: a table of rows, one per day beside the calendar strip. Each
// row has the same number of narrow coloured columns and may have a text,
// drawn in a yellow bubble right of the columns with an arrow from its row.
// The control knows nothing of days: every paint asks the owner for each
// visible row through ControlSink::OnQuery, and taps go back through
// ControlSink::OnAgendaClick.
#pragma once

#include <cstddef>

#include "controls/control_notify.h"
#include "foundation/sink_list.h"
#include "framework/window.h"

// Messages; each has a direct call of the same name without the prefix.
inline constexpr UINT ACM_SETCOLUMNS = 1025;  // wParam: columns; lParam: column width in pixels
inline constexpr UINT ACM_HITTEST = 1026;     // lParam: AgendaHitTest*; result ACHT_*

// Where a hit test's point lies.
inline constexpr int ACHT_COLUMN = 1;
inline constexpr int ACHT_BEYOND = 2;  // right of the last column
inline constexpr int ACHT_OUTSIDE = 3;

inline constexpr int AGENDA_TEXT_SIZE = 128;  // units of a row text, terminator included

struct AgendaCell {
  COLORREF color;      // the box colour
  HBITMAP background;  // or null: a monochrome picture drawn in the box colour on a white box
  HBITMAP mark;        // or null: a monochrome picture drawn in black over the box
};

// CN_QUERY for each row. The control sets the header, rowIndex and
// columnCount; the owner fills the rest for every row, as nothing is cleared
// between rows.
struct AgendaRowQuery {
  ControlNotify header;
  LONG rowIndex;                 // 0 for the top row
  LONG rowHeight;                // pixels; a height below 1 is taken as 1
  WCHAR text[AGENDA_TEXT_SIZE];  // empty for no bubble; a line feed ends a first line drawn bold
  LONG columnCount;              // the number of cells
  AgendaCell* cells;             // columnCount cells, left to right; owned by the control
};

struct AgendaHitTest {
  POINT pt;     // in, client coordinates
  LONG column;  // out, only for ACHT_COLUMN
};

class AgendaCtrl : public Window {
 public:
  // The widest grid accepted: as far as a stylus coordinate reaches. Keeps
  // the row record, the brushes and every coordinate of the grid bounded.
  static constexpr int MAX_GRID_WIDTH = 32767;

  AgendaCtrl() = default;
  ~AgendaCtrl() override = default;
  AgendaCtrl(const AgendaCtrl&) = delete;
  AgendaCtrl& operator=(const AgendaCtrl&) = delete;

  // Window text "AgendaCtrl", style WS_CHILD | WS_VISIBLE in the diary.
  BOOL Create(LPCWSTR text, DWORD style, int x, int y, int width, int height, HWND parent, UINT id);

  // The sink must outlive its registration; the owner removes it before it goes.
  BOOL AddSink(ControlSink* sink) { return sinks_.Add(sink) ? TRUE : FALSE; }
  BOOL RemoveSink(ControlSink* sink) { return sinks_.Remove(sink) ? TRUE : FALSE; }

  // FALSE, and nothing changes, for fewer than 1 column, a width below 1 or
  // a grid wider than MAX_GRID_WIDTH.
  BOOL SetColumns(int columns, int columnWidth);
  int HitTest(AgendaHitTest* hit) const;

  int Columns() const { return columns_; }
  int ColumnWidth() const { return columnWidth_; }

 protected:
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void Paint(HDC dc);
  void NotifyClick(int x, int y);

  SinkList<ControlSink> sinks_;
  int columns_ = 1;
  int columnWidth_ = 10;
};
