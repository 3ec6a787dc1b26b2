/*
 * A pop-up month calendar window that works for the date picker whose handle and starting date
 * arrive in the creation parameters. OnCreate builds the month page (page_) and the cell geometry
 * (layout_) from the font, then takes the stylus capture. Stylus taps either page through months
 * via the title arrows or mark the day under the stylus, and lifting it over a day reports
 * DDN_PICKED. Keys forwarded by the picker move the marked day (cursor_) and re-page to its month.
 * A tap outside the client area, lost capture or Escape reports DDN_CANCELLED, and every Report
 * call is the last thing its handler does.
 */
#include "platform/ctl/month_drop_down.h"

#include "core/clock.h"
#include "core/host_locale.h"
#include "platform/ctl/classes.h"
#include "platform/common_controls.h"
#include "platform/dc_scope.h"

namespace platform::ctl {
namespace {

constexpr COLORREF TODAY_FRAME = RGB(0xD0, 0x00, 0x00);

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A small solid triangle pointing left (-1) or right (+1), centred in the box.
void Arrow(HDC dc, const RECT& box, int direction, COLORREF color) {
  // The base sits at cx - 2 * direction and the tip at cx + 2 * direction, so direction -1 puts
  // the tip on the left; the triangle is 4 pixels wide and 8 high.
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  constexpr int HALF = 4;
  POINT points[3] = {{cx - direction * 2, cy - HALF}, {cx - direction * 2, cy + HALF}, {cx + direction * 2, cy}};
  GdiObject pen(CreatePen(PS_SOLID, 1, color));
  GdiObject brush(CreateSolidBrush(color));
  // C++ destroys these in reverse order, so withBrush and withPen end before brush and pen do.
  SelectIn withPen(dc, pen);
  SelectIn withBrush(dc, brush);
  Polygon(dc, points, 3);
}

class MonthDropDown : public Control {
 public:
  using Control::Control;

 protected:
  bool OnCreate(const CREATESTRUCTW& create) override {
    const auto* start = static_cast<const MonthDropDownStart*>(create.lpCreateParams);
    // With no start block there is no picker to report to, so creation is refused.
    if (!start) return false;
    picker_ = start->picker;
    cursor_ = start->date;
    page_ = MonthGrid(cursor_.wYear, cursor_.wMonth);
    // Read once, so a calendar left open past midnight keeps framing the earlier day.
    GetLocalTime(&today_);
    layout_ = MonthLayout::Measure(Font());
    // From here on, stylus input anywhere comes to this window, which is how OnStylusDown sees
    // points outside the client area.
    SetCapture(Handle());
    return true;
  }

  void OnStylusDown(POINT point) override {
    RECT client{};
    GetClientRect(Handle(), &client);
    if (!Inside(client, point)) {
      Report(DDN_CANCELLED);
      return;
    }
    // An arrow box only pages where the span continues; at an end, a tap there falls through to
    // tracking, where CellAt gives -1 for the title, so nothing is marked or picked.
    if (Inside(layout_.Previous(), point) && page_.HasPrevious()) {
      ShowPage(page_.Previous());
    } else if (Inside(layout_.Next(), point) && page_.HasNext()) {
      ShowPage(page_.Next());
    } else {
      // A tap on the weekday row also starts tracking, but it only marks anything once the stylus
      // moves onto a day.
      tracking_ = true;
      Track(point);
    }
  }

  void OnStylusMove(POINT point) override {
    if (tracking_) Track(point);
  }

  void OnStylusUp(POINT point) override {
    if (!tracking_) return;  // the tap that dropped the calendar down ends here
    tracking_ = false;
    SYSTEMTIME day{};
    // The pick is the day under the release point, not necessarily cursor_; lifting off the grid
    // picks nothing and leaves the calendar open.
    if (page_.DateAt(layout_.CellAt(point), &day)) Report(DDN_PICKED, &day);
  }

  // Whatever took the stylus away (a window that went, the picker closing
  // the calendar) ends it.
  void OnCaptureLost() override { Report(DDN_CANCELLED); }

  // The keys come from the picker, which keeps the focus.
  void OnKeyDown(UINT key) override {
    switch (key) {
      case VK_LEFT: MoveCursor(AddDaysWithin(cursor_, -1)); break;
      case VK_RIGHT: MoveCursor(AddDaysWithin(cursor_, 1)); break;
      case VK_UP: MoveCursor(AddDaysWithin(cursor_, -7)); break;
      case VK_DOWN: MoveCursor(AddDaysWithin(cursor_, 7)); break;
      case VK_PRIOR: MoveCursor(AddMonthsWithin(cursor_, -1)); break;
      case VK_NEXT: MoveCursor(AddMonthsWithin(cursor_, 1)); break;
      // Moves back by wDay - 1 days, e.g. from the 17th by -16 to the 1st.
      case VK_HOME: MoveCursor(AddDaysWithin(cursor_, 1 - cursor_.wDay)); break;
      case VK_END:
        // Moves forward to the month's last day, e.g. the 10th of February 2004 by 29 - 10 = 19
        // days to the 29th.
        MoveCursor(AddDaysWithin(cursor_, DaysInMonth(cursor_.wYear, cursor_.wMonth) - cursor_.wDay));
        break;
      case VK_RETURN: Report(DDN_PICKED, &cursor_); break;
      case VK_ESCAPE: Report(DDN_CANCELLED); break;
    }
  }

  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    PaintTitle(dc, client);

    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int column = 0; column < MonthGrid::COLUMNS; ++column) {
      RECT box{column * layout_.cellWidth, layout_.titleHeight, (column + 1) * layout_.cellWidth,
               layout_.titleHeight + layout_.cellHeight};
      // Column to weekday: with Monday first (1), column 6 gives (1 + 6) % 7 = 0, Sunday.
      WCHAR letter = WeekdayLetter((page_.FirstDayOfWeek() + column) % 7);
      DrawTextW(dc, &letter, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The one-pixel line fills the row that GridTop adds below the weekday letters.
    RECT line{0, layout_.GridTop() - 1, client.right, layout_.GridTop()};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));

    // Cells that DateAt rejects (before 1601 or after 9999) are left blank.
    for (int cell = 0; cell < MonthGrid::CELLS; ++cell) PaintDay(dc, cell);
  }

 private:
  void PaintTitle(HDC dc, const RECT& client) {
    RECT title{0, 0, client.right, layout_.titleHeight};
    FillRect(dc, &title, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    SetTextColor(dc, text);
    // Room for at most 18 name characters, a space and four year digits: 23 of 24.
    WCHAR caption[24];
    int length = 0;
    // A name is cut where the year would no longer fit the caption.
    for (const char16_t* c = MonthName(page_.Month()); *c && length < 18; ++c) caption[length++] = *c;
    caption[length++] = u' ';
    // Exactly four digits, e.g. 2006 as 2, 0, 0, 6; page years stay within 1601..9999.
    for (int divisor = 1000; divisor > 0; divisor /= 10) {
      caption[length++] = static_cast<WCHAR>(u'0' + page_.Year() / divisor % 10);
    }
    DrawTextW(dc, caption, length, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Arrows are drawn under the same HasPrevious/HasNext test that OnStylusDown uses to page.
    if (page_.HasPrevious()) Arrow(dc, layout_.Previous(), -1, text);
    if (page_.HasNext()) Arrow(dc, layout_.Next(), 1, text);
  }

  void PaintDay(HDC dc, int cell) {
    SYSTEMTIME day{};
    if (!page_.DateAt(cell, &day)) return;
    RECT box = layout_.Cell(cell);
    bool marked = SameDay(day, cursor_);
    if (marked) FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (SameDay(day, today_)) {
      GdiObject pen(CreatePen(PS_SOLID, 1, TODAY_FRAME));
      SelectIn withPen(dc, pen);
      // A hollow brush makes Rectangle draw only the frame, so a marked cell's highlight shows
      // through.
      SelectIn hollow(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
    // The marked colour wins, then this month's days, with neighbouring months' days greyed.
    int color = marked ? COLOR_HIGHLIGHTTEXT : page_.InMonth(cell) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
    SetTextColor(dc, GetSysColor(color));
    WCHAR number[2];
    int length = 0;
    // Day 7 gives "7" and day 23 gives "2" "3"; days never exceed 31.
    if (day.wDay >= 10) number[length++] = static_cast<WCHAR>(u'0' + day.wDay / 10);
    number[length++] = static_cast<WCHAR>(u'0' + day.wDay % 10);
    DrawTextW(dc, number, length, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

  // Only the page changes; cursor_ stays and may lie off the new page.
  void ShowPage(const MonthGrid& page) {
    page_ = page;
    Redraw();
  }

  void Track(POINT point) {
    SYSTEMTIME day{};
    // Points off the grid or on the day already marked cause no redraw.
    if (!page_.DateAt(layout_.CellAt(point), &day) || SameDay(day, cursor_)) return;
    cursor_ = day;
    Redraw();
  }

  void MoveCursor(const SYSTEMTIME& day) {
    cursor_ = day;
    // Re-paging to the cursor's month keeps a key-moved day always in view.
    page_ = MonthGrid(day.wYear, day.wMonth);
    Redraw();
  }

  // The picker may destroy this window in its answer.
  void Report(UINT message, const SYSTEMTIME* day = nullptr) {
    // wParam carries this window and lParam the day or null.
    SendMessageW(picker_, message, reinterpret_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(day));
  }

  HWND picker_ = nullptr;
  SYSTEMTIME cursor_{};  // the marked day: the picker's date until the stylus or a key moves it
  SYSTEMTIME today_{};
  // MonthGrid has no default constructor; OnCreate replaces this page.
  MonthGrid page_{FIRST_YEAR, 1};
  MonthLayout layout_{};
  bool tracking_ = false;  // the stylus went down on the days and has not come up
};

}  // namespace

MonthLayout MonthLayout::Measure(HFONT font) {
  HDC dc = GetDC(nullptr);
  TEXTMETRICW metrics{};
  SIZE digits{};
  {
    SelectIn selected(dc, font);
    GetTextMetricsW(dc, &metrics);
    // The two digits' width sets the cell width.
    GetTextExtentPoint32W(dc, u"00", 2, &digits);
  }
  ReleaseDC(nullptr, dc);
  // Cells a fingertip can tell apart, wide enough for two digits with room.
  return MonthLayout{digits.cx + 10, metrics.tmHeight + 4, metrics.tmHeight + 8};
}

RECT MonthLayout::Cell(int cell) const {
  // Row by row: cell 10 is column 3 of row 1.
  int left = cell % MonthGrid::COLUMNS * cellWidth, top = GridTop() + cell / MonthGrid::COLUMNS * cellHeight;
  return RECT{left, top, left + cellWidth, top + cellHeight};
}

int MonthLayout::CellAt(POINT point) const {
  // Left of, right of or above the grid gives -1; below the sixth row is caught by the row test.
  if (point.x < 0 || point.x >= MonthGrid::COLUMNS * cellWidth || point.y < GridTop()) return -1;
  int row = (point.y - GridTop()) / cellHeight;
  return row < MonthGrid::ROWS ? row * MonthGrid::COLUMNS + point.x / cellWidth : -1;
}

ControlClass MonthDropDownClass() { return ControlClassOf<MonthDropDown>(MONTH_DROP_DOWN_CLASS, -1, ICC_DATE_CLASSES); }

}  // namespace platform::ctl
