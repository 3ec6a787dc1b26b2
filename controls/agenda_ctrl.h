// SPDX-License-Identifier: GPL-3.0-or-later
// AgendaCtrl: a table of rows, one per day beside the calendar strip. Each
// row has the same number of narrow coloured columns and may have a text,
// drawn in a yellow bubble right of the columns with an arrow from its row.
// The control knows nothing of days: every paint asks the owner for each
// visible row through ControlSink::OnQuery, and taps go back through
// ControlSink::OnAgendaClick. Created with the window text "AgendaCtrl" and
// the style WS_CHILD | WS_VISIBLE in the diary.
#pragma once

#include <string>
#include <vector>

#include "controls/control_notify.h"
#include "framework/control.h"

// Messages; each has a direct call of the same name without the prefix.
inline constexpr UINT ACM_SETCOLUMNS = 1025;  // wParam: columns; lParam: column width in pixels
inline constexpr UINT ACM_HITTEST = 1026;     // lParam: AgendaHitTest*; result ACHT_*
// wParam: row, lParam: column of the cell that shows the keyboard's focus
// mark; a row below 0 for none.
inline constexpr UINT ACM_SETFOCUSCELL = 1027;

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

class AgendaCtrl : public AskingControl<AgendaCtrl, ControlSink> {
 public:
  // The widest grid accepted: as far as a stylus coordinate reaches. Keeps
  // the row record, the brushes and every coordinate of the grid bounded.
  static constexpr int MAX_GRID_WIDTH = 32767;

  AgendaCtrl() = default;
  ~AgendaCtrl() override = default;
  AgendaCtrl(const AgendaCtrl&) = delete;
  AgendaCtrl& operator=(const AgendaCtrl&) = delete;

  // FALSE, and nothing changes, for fewer than 1 column, a width below 1 or
  // a grid wider than MAX_GRID_WIDTH.
  BOOL SetColumns(int columns, int columnWidth);
  int HitTest(AgendaHitTest* hit) const;
  // The cell where the keyboard acts, framed in dots of black and white that
  // show on every colour; a row below 0 (or a column beyond the grid) for
  // none. Repaints the control when it changes.
  void SetFocusCell(int row, int column);

  int Columns() const { return columns_; }
  int ColumnWidth() const { return columnWidth_; }
  int FocusRow() const { return focusRow_; }
  int FocusColumn() const { return focusColumn_; }

 protected:
  void OnStylusUp(POINT point) override;
  bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  friend AskingControl<AgendaCtrl, ControlSink>;

  // One row as the owner answered it.
  struct Row {
    int height;                     // at least 1
    std::u16string text;            // up to its terminator
    std::vector<AgendaCell> cells;  // the leading cells that draw inside the paint's area
  };
  // What a paint draws: the grid it asked with and every answered row.
  struct Snapshot {
    RECT client;
    int columns, columnWidth;
    int focusRow, focusColumn;
    std::vector<Row> rows;
  };

  void Ask(Snapshot& snapshot, const RECT& dirty);
  void Draw(HDC dc, const Snapshot& snapshot) const;

  int columns_ = 1;
  int columnWidth_ = 10;
  int focusRow_ = -1;
  int focusColumn_ = 0;
};
