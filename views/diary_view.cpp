#include "views/diary_view.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "core/clock.h"
#include "core/wstr.h"
#include "foundation/date.h"
#include "framework/messages.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/scrollbar.h"
#include "prediction/day_flags.h"
#include "resources/diary_bitmaps.h"
#include "views/notes_dialog.h"
#include "views/view_scrolling.h"
#include "views/view_settings.h"

namespace {

constexpr WCHAR SHOW_FLAGS_VALUE[] = u"DiaryView_ShowFlags";
constexpr COLORREF WHITE = RGB(255, 255, 255);
// The handheld's screen shows at least 20 days, in rows of at most 16 pixels
// (its whole 320-pixel height shared by 20), and the rows of the 240-pixel
// width are at most a 15th of it. Other screens keep those rows at the
// logical DPI: a taller one shows more days, a narrower one narrower rows, so
// the grid leaves the bubbles the share of the width they have there.
constexpr int DAYS_ASKED = 20;
constexpr int MAX_ROW_HEIGHT = 16;  // pixels at 96 DPI
constexpr int WIDTH_PER_ROW = 15;
constexpr int DIARY_ITEMS = 5;
// What the handheld leaves beside the grid of five columns for the bubbles
// and their arrows, about, in pixels at 96 DPI.
constexpr int BUBBLE_ROOM = 100;
constexpr int ROWS_ABOVE = 10;  // rows above the current day at creation

int ShownItems(DWORD flags) { return std::popcount(flags & DIARY_SHOW_ALL); }

// The keys that move the current day, and by how many days.
struct DayKey {
  UINT key;
  int days;
};
constexpr DayKey DAY_KEYS[] = {{VK_UP, -1}, {VK_DOWN, 1}, {VK_PRIOR, -10}, {VK_NEXT, 10}};

// The box colour of the Notes column: both marks, PMS only, cramps only, none.
COLORREF NotesColor(std::uint32_t marks) {
  const bool cramps = (marks & NOTE_CRAMPS) != 0;
  const bool pms = (marks & NOTE_PMS) != 0;
  if (cramps && pms) return RGB(255, 0, 0);
  if (pms) return RGB(255, 64, 64);
  if (cramps) return RGB(255, 128, 128);
  return WHITE;
}


}  // namespace

DiaryView::DiaryView(UserData& store) : store_(store) {
  GetLocalTime(&firstDay_);
  calendar_.AddSink(&calendarSink_);
  agenda_.AddSink(&agendaSink_);
}

DiaryView::~DiaryView() {
  calendar_.RemoveSink(&calendarSink_);
  agenda_.RemoveSink(&agendaSink_);
  store_.RemoveListener(this);
}

BOOL DiaryView::Create(HWND parent, int x, int y, int width, int height) {
  return Window::Create(0, nullptr, u"Diary view", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, nullptr,
                        nullptr);
}

int DiaryView::ItemOfColumn(DWORD flags, int column) {
  if (column < 0) return -1;
  for (int bit = 0; bit < 5; ++bit) {
    if ((flags & (1u << bit)) != 0 && column-- == 0) return bit;
  }
  return -1;
}

std::uint32_t DiaryView::TextMask(DWORD flags) {
  std::uint32_t mask = 0x1E00000;  // the warnings for today: texts 26 to 29
  if ((flags & (DIARY_SHOW_BLEEDING | DIARY_SHOW_PERIOD)) != 0) mask |= 0x1FF;
  if ((flags & DIARY_SHOW_OVULATION) != 0) mask |= 0x7E00;
  if ((flags & DIARY_SHOW_PREGNANCY) != 0) mask |= 0x1F1000;
  return mask;
}

HWND DiaryView::ScrollBar() const { return GetDlgItem(Handle(), IDC_DIARY_SCROLLBAR); }

int DiaryView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_SIZE:
      // A new screen size: the strip keeps its number of days, the rows follow its cells.
      PlaceChildren();
      FitRows();
      UpdateColumns();
      break;
    case WM_PAINT:
      // The children cover the whole client area: the window text drawn
      // beneath them would never show, only lie under the bubbles.
      PaintWindow(Handle(), [](HDC) {});
      break;
    case WM_ERASEBKGND:
      views::EraseToWhite(Handle(), reinterpret_cast<HDC>(wParam));
      answer = 1;
      break;
    case WM_NOTIFY: {
      // The controls' records may also arrive as notifications; they are
      // answered exactly as the direct calls.
      auto* record = reinterpret_cast<ControlNotify*>(lParam);
      if (record == nullptr) return 0;
      if (record->idFrom == IDC_DIARY_AGENDA && (record->code == CN_QUERY || record->code == CN_AGENDACLICK)) {
        answer = CallControlSink(agendaSink_, &agenda_, record);
      } else if (record->idFrom == IDC_DIARY_CALENDAR && record->code == CN_QUERY) {
        answer = CallControlSink(calendarSink_, &calendar_, record);
      } else {
        return 0;
      }
      break;
    }
    case WM_HELP:
      answer = OpenHelp(Handle(), u"Lunetta.htm#_Calendar_diary") ? TRUE : FALSE;
      break;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
      break;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = message == WM_SETFOCUS;  // GetFocus() still names the view while it loses the focus
      ShowFocusMark();
      break;
    default:
      return 0;
  }
  if (result != nullptr) *result = answer;
  return 1;
}

void DiaryView::OnCreate() {
  CreateWindowExW(0, u"scrollbar", u"", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, Handle(),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_DIARY_SCROLLBAR)), ModuleInstance(), nullptr);
  calendar_.Create(u"CalendarCtrl", WS_CHILD | WS_VISIBLE | CCS_VERTICAL, 0, 0, 0, 0, Handle(), IDC_DIARY_CALENDAR);
  agenda_.Create(u"AgendaCtrl", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Handle(), IDC_DIARY_AGENDA);
  PlaceChildren();

  store_.AddListener(this);

  views::SetInitialScrollRange(ScrollBar(), store_);

  FitRows();

  ReadViewSetting(SHOW_FLAGS_VALUE, DIARY_SHOW_ALL, showFlags_);
  UpdateColumns();
  SetFirstDay(AddDays(store_.GetCurrentDay(), -ROWS_ABOVE));

  predicted_.Load(ModuleInstance(), IDB_MARK_PREDICTED);
  drop_.Load(ModuleInstance(), IDB_DROP);
  discarded_.Load(ModuleInstance(), IDB_MARK_DISCARDED);
  note_.Load(ModuleInstance(), IDB_NOTE);
}

void DiaryView::PlaceChildren() {
  RECT c;
  GetClientRect(Handle(), &c);
  TEXTMETRICW metrics{};
  if (HDC dc = GetDC(Handle())) {
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(Handle(), dc);
  }
  // Three lines wide holds the month band, the day numbers and the cells,
  // which never outgrow the handheld's.
  const int calendarWidth = 3 * metrics.tmHeight;
  // The scroll bar's arrows are a tap wide where the bubbles beside the
  // widest grid still have the room they have on the handheld.
  int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int tap = views::TapSize(Handle());
  const int besideGrid = c.right - c.left - tap - calendarWidth - DIARY_ITEMS * RowLimit(c);
  if (tap > barWidth && besideGrid >= platform::Scaled(BUBBLE_ROOM)) barWidth = tap;
  MoveWindow(ScrollBar(), c.left, c.top, barWidth, c.bottom - c.top, TRUE);

  const int calendarLeft = c.left + barWidth - 1;
  const int calendarRight = calendarLeft + calendarWidth;
  MoveWindow(calendar_.Handle(), calendarLeft, c.top, calendarWidth, c.bottom - c.top, TRUE);
  MoveWindow(agenda_.Handle(), calendarRight - 1, c.top, c.right - calendarRight, c.bottom - c.top, TRUE);
}

int DiaryView::RowLimit(const RECT& client) {
  const int width = client.right - client.left;
  return std::max(1, std::min(platform::Scaled(MAX_ROW_HEIGHT), width / WIDTH_PER_ROW));
}

void DiaryView::FitRows() {
  RECT c;
  GetClientRect(Handle(), &c);
  const int row = RowLimit(c);
  // As many rows as it takes to keep them no taller than that.
  calendar_.SetDayCount(std::max(DAYS_ASKED, static_cast<int>(c.bottom - c.top + row - 1) / row));
  CalendarHitTest hit{};
  hit.pt = POINT{0, 0};
  calendar_.HitTest(&hit);
  rowHeight_ = std::max<int>(1, hit.cell.bottom - hit.cell.top);
}

void DiaryView::OnDestroy() {
  WriteViewSetting(SHOW_FLAGS_VALUE, showFlags_);
  store_.RemoveListener(this);
}

void DiaryView::UpdateColumns() {
  agenda_.SetColumns(ShownItems(showFlags_), rowHeight_);
  ShowFocusMark();
}

void DiaryView::OnKeyDown(UINT key) {
  const SYSTEMTIME current = store_.GetCurrentDay();
  for (const DayKey& k : DAY_KEYS) {
    if (k.key != key) continue;
    // Never past today, as the Graph view keeps it for the whole program:
    // ten days on from a day nearer today than that stops at today.
    SYSTEMTIME next = AddDays(current, k.days);
    if (k.days > 0 && IsLater(next, views::Today())) next = views::Today();
    store_.SetCurrentDay(next);
    return;
  }
  switch (key) {
    case VK_HOME:
      store_.SetCurrentDay(views::Today());
      break;
    case VK_LEFT:
    case VK_RIGHT:
      focusColumn_ += key == VK_RIGHT ? 1 : -1;
      ShowFocusMark();
      break;
    case VK_RETURN:
      OpenNotesOf(current);
      break;
    default:
      break;
  }
}

void DiaryView::ShowFocusMark() {
  if (agenda_.Handle() == nullptr) return;
  focusColumn_ = std::clamp(focusColumn_, 0, std::max(0, ShownItems(showFlags_) - 1));
  const std::int64_t row = DayDiff(store_.GetCurrentDay(), firstDay_);
  const bool shown = focused_ && row >= 0 && row <= std::numeric_limits<int>::max();
  agenda_.SetFocusCell(shown ? static_cast<int>(row) : -1, focusColumn_);
}

void DiaryView::SetFirstDay(const SYSTEMTIME& date) {
  if (IsSameDay(date, firstDay_)) return;
  const std::int64_t shift = DayDiff(date, firstDay_);
  firstDay_ = date;
  calendar_.SetFirstDay(date);
  if (agenda_.Handle() != nullptr) InvalidateRect(agenda_.Handle(), nullptr, FALSE);
  views::MoveScrollBar(ScrollBar(), shift);
  ShowFocusMark();
}

void DiaryView::OnVScroll(int code, HWND bar) {
  if (const int days = views::ScrollRequestDays(code, bar)) SetFirstDay(AddDays(firstDay_, days));
}

void DiaryView::Refresh() {
  agenda_.Invalidate(TRUE);
  agenda_.Update();
  calendar_.Invalidate(TRUE);
  calendar_.Update();
  Invalidate(TRUE);
  Update();
}

void DiaryView::SetShowFlag(int bit, int shown) {
  const DWORD mask = 1u << bit;
  if (((showFlags_ & mask) != 0) == (shown != 0)) return;
  const DWORD next = shown != 0 ? showFlags_ | mask : showFlags_ & ~mask;
  if (next == 0) return;  // the last shown item stays
  showFlags_ = next;
  UpdateColumns();
  sinks_.ForEach([&](DiaryViewSink* sink) {
    switch (bit) {
      case 0:
        sink->OnShowNotesChanged(this, shown != 0);
        break;
      case 1:
        sink->OnShowBleedingChanged(this, shown != 0);
        break;
      case 2:
        sink->OnShowPeriodChanged(this, shown != 0);
        break;
      case 3:
        sink->OnShowOvulationChanged(this, shown != 0);
        break;
      default:
        sink->OnShowPregnancyChanged(this, shown != 0);
        break;
    }
  });
}

void DiaryView::OnDayChanged(UserStore*, const SYSTEMTIME*, const SYSTEMTIME* current) {
  if (current == nullptr) return;
  ShowFocusMark();
  if (calendar_.IsDateShown(*current)) return;
  RECT agenda{};
  GetClientRect(agenda_.Handle(), &agenda);
  const int rows = (agenda.bottom - agenda.top + rowHeight_ - 1) / rowHeight_;
  if (DayDiff(*current, firstDay_) >= 0) {
    SetFirstDay(AddDays(*current, -(rows - 2)));  // into the second-last row
  } else {
    SetFirstDay(AddDays(*current, -2));  // into the third row
  }
}

BOOL DiaryView::AgendaSink::OnQuery(Window*, ControlNotify* record) {
  return view_.FillRow(*reinterpret_cast<AgendaRowQuery*>(record));
}

BOOL DiaryView::AgendaSink::OnAgendaClick(Window*, ControlNotify* record) {
  const auto* click = reinterpret_cast<const ControlClick*>(record);
  view_.OpenNotes(POINT{click->x, click->y});
  return TRUE;
}

BOOL DiaryView::FillRow(AgendaRowQuery& row) {
  const SYSTEMTIME date = AddDays(firstDay_, row.rowIndex);
  const SYSTEMTIME today = views::Today();
  row.text[0] = 0;
  row.rowHeight = rowHeight_;
  const bool afterToday = IsLater(date, today);
  const bool isToday = IsSameDay(date, today);
  const bool beforeToday = IsEarlier(date, today);
  // Recorded or predicted bleeding: a mark for a day still to come (or today,
  // when today has none recorded), "Err" for a day of a discarded period.
  auto bleedingMark = [&]() -> HBITMAP {
    if (afterToday || (isToday && store_.TodayHasBleeding == 0)) return predicted_.Handle();
    if (beforeToday && store_.IsBleedingCounted(date) == 0) return discarded_.Handle();
    return nullptr;
  };
  const bool afterPeriodStart = IsLater(date, store_.LastPeriodStart);
  for (int c = 0; c < row.columnCount; ++c) {
    AgendaCell& cell = row.cells[c];
    cell = AgendaCell{WHITE, nullptr, nullptr};
    switch (ItemOfColumn(showFlags_, c)) {
      case 0:
        cell.color = NotesColor(store_.GetNoteMarks(date));
        if (store_.GetNoteText(date) != nullptr) cell.mark = note_.Handle();
        break;
      case 1:
        cell.color = BlendColor(RGB(0, 0, 255), WHITE, store_.GetIntensity(date) * 0.33333334f);
        if (cell.color != WHITE) {
          cell.background = drop_.Handle();
          cell.mark = bleedingMark();
        }
        break;
      case 2:
        cell.color = BlendColor(RGB(0, 0, 255), WHITE, store_.GetBleedingChance(date));
        if (cell.color != WHITE) cell.mark = bleedingMark();
        break;
      case 3:
        cell.color = BlendColor(RGB(255, 128, 0), WHITE, store_.GetOvulationChance(date));
        if (cell.color != WHITE && afterPeriodStart) cell.mark = predicted_.Handle();
        break;
      case 4:
        cell.color = BlendColor(RGB(0, 255, 0), WHITE, store_.GetPregnancyChance(date));
        if (cell.color != WHITE && afterPeriodStart) cell.mark = predicted_.Handle();
        break;
      default:
        break;
    }
  }
  WCHAR dayText[AGENDA_TEXT_SIZE] = {};
  if (store_.GetDayText(date, dayText, AGENDA_TEXT_SIZE, TextMask(showFlags_)) != 0 || dayText[0] != 0) {
    // The date line, a line feed and as much of the day's texts as the
    // row holds: the end of a long text is cut, never the date.
    FormatDayLabel(date, row.text, AGENDA_TEXT_SIZE);
    const size_t label = WcsLen(row.text);
    row.text[label] = u'\n';
    WcsNCopy(row.text + label + 1, dayText, AGENDA_TEXT_SIZE - label - 2);
    row.text[AGENDA_TEXT_SIZE - 1] = 0;
  }
  return TRUE;
}

void DiaryView::OpenNotes(const POINT& agendaPoint) {
  AgendaHitTest hit{};
  hit.pt = agendaPoint;
  if (agenda_.HitTest(&hit) != ACHT_COLUMN) return;
  CalendarHitTest day{};
  day.pt = agendaPoint;
  calendar_.HitTest(&day);
  if (ItemOfColumn(showFlags_, hit.column) != 0) return;
  OpenNotesOf(day.date);
}

void DiaryView::OpenNotesOf(const SYSTEMTIME& date) {
  NotesDialog dialog(this);
  const std::uint32_t marks = store_.GetNoteMarks(date);
  dialog.cramps = (marks & NOTE_CRAMPS) != 0 ? 1 : 0;
  dialog.pms = (marks & NOTE_PMS) != 0 ? 1 : 0;
  dialog.date = date;
  if (auto text = store_.GetNoteText(date)) {
    WcsNCopy(dialog.text, text.get(), NOTE_TEXT_CHARS - 1);
    dialog.text[NOTE_TEXT_CHARS - 1] = 0;
  }
  if (dialog.RunModal() == IDOK) {
    store_.SetNoteMarks((dialog.cramps != 0 ? NOTE_CRAMPS : 0) | (dialog.pms != 0 ? NOTE_PMS : 0), date);
  }
  store_.SetNoteText(dialog.text, date);
}
