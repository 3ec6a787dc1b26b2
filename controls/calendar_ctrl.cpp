#include "controls/calendar_ctrl.h"

#include <algorithm>
#include <cstdint>

#include "core/clock.h"
#include "core/host_locale.h"
#include "core/wstr.h"
#include "foundation/date.h"
#include "platform/dc_scope.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// month 1..12
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void TextAt(HDC dc, int x, int y, LPCWSTR text, int length) {
  ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

SIZE Extent(HDC dc, LPCWSTR text, int length) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length, &size);
  return size;
}

// The cell font: face, character set and family of the context's font, a
// character as high as a cell, thin; turned to run downwards for the month
// names of the vertical strip.
HFONT CreateCellFont(HDC dc, int cell, bool turned) {
  LOGFONTW current{};
  GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof current, &current);
  LOGFONTW font{};
  font.lfHeight = -cell;
  font.lfWeight = FW_THIN;
  font.lfCharSet = current.lfCharSet;
  font.lfPitchAndFamily = current.lfPitchAndFamily;
  std::copy(std::begin(current.lfFaceName), std::end(current.lfFaceName), font.lfFaceName);
  if (turned) font.lfEscapement = font.lfOrientation = 2700;
  return CreateFontIndirectW(&font);
}

// A day walked forward one at a time, as cheaply as the cells need it.
struct DayWalk {
  int year, month, day, weekday;

  explicit DayWalk(const SYSTEMTIME& t) : year(t.wYear), month(t.wMonth), day(t.wDay), weekday(t.wDayOfWeek % 7) {}
  void Next() {
    weekday = (weekday + 1) % 7;
    if (++day > DaysInMonth(year, month)) {
      day = 1;
      NextMonth();
    }
  }
  void NextMonth() {
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
};

}  // namespace

CalendarCtrl::CalendarCtrl() { GetLocalTime(&firstDay_); }

CalendarCtrl::Geometry CalendarCtrl::Measure() const {
  Geometry g;
  if (Handle()) {
    GetClientRect(Handle(), &g.client);
    g.vertical = (GetWindowLongW(Handle(), GWL_STYLE) & CCS_VERTICAL) != 0;
  }
  const RECT& r = g.client;
  g.length = g.vertical ? r.bottom - r.top : r.right - r.left;
  // A window shorter than its day count would make the cells empty and every
  // walk along the strip endless; one-pixel cells keep both defined.
  g.cell = std::max(1, g.length / dayCount_);
  const int c = g.cell;
  if (g.vertical) {
    g.days = RECT{r.right - c, r.top, r.right, r.bottom};
    g.bands = RECT{r.left, r.top, r.right - c, r.bottom};
    g.start = r.top;
    g.end = r.bottom;
  } else {
    g.days = RECT{r.left, r.top, r.right, r.top + c};
    g.bands = RECT{r.left, r.top + c, r.right, r.bottom};
    g.start = r.left;
    g.end = r.right;
  }
  return g;
}

void CalendarCtrl::SetFirstDay(const SYSTEMTIME& date) {
  const SYSTEMTIME day = AddDays(date, 0);
  if (IsSameDay(day, firstDay_)) return;
  firstDay_ = day;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void CalendarCtrl::SetDayCount(int n) {
  const int length = Measure().length;
  n = std::max(n, 1);
  if (length >= 1) {
    n = std::min(n, length);
    n = length / (length / n);
  }
  if (n == dayCount_) return;
  dayCount_ = n;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

int CalendarCtrl::HitTest(CalendarHitTest* hit) const {
  const Geometry g = Measure();
  const RECT& r = g.client;
  POINT p = hit->pt;
  int result = Contains(g.bands, p) ? CCHT_BANDS : Contains(g.days, p) ? CCHT_DAYCELLS : CCHT_OUTSIDE;
  if (result == CCHT_OUTSIDE) {
    p.x = std::clamp(p.x, r.left, r.right);
    if (g.vertical) p.y = std::clamp(p.y, r.top, r.bottom);
  }
  const int c = g.cell;
  const int i = g.vertical ? (p.y - r.top) / c : (p.x - r.left) / c;
  hit->date = AddDays(firstDay_, i);
  hit->cell = g.vertical ? RECT{r.right - c, r.top + i * c, r.right, r.top + i * c + c}
                         : RECT{r.left + i * c, r.top, r.left + i * c + c, r.top + c};
  return result;
}

BOOL CalendarCtrl::GetDayRect(DayRectQuery* query) const {
  const int i = DayDiff(query->date, firstDay_);
  if (i < 0 || i >= dayCount_ || !IsSameDay(AddDays(firstDay_, i), query->date)) return FALSE;
  const Geometry g = Measure();
  const RECT& r = g.client;
  const int c = g.cell;
  query->cell = g.vertical ? RECT{r.right - c, r.top + i * c, r.right, r.top + i * c + c + 1}
                           : RECT{r.left + i * c, r.top, r.left + i * c + c + 1, r.top + c + 1};
  return TRUE;
}

bool CalendarCtrl::IsDateShown(const SYSTEMTIME& date) const {
  const int i = DayDiff(date, firstDay_);
  return i >= 0 && i <= dayCount_;
}

bool CalendarCtrl::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case CCM_SETFIRSTDAY:
      if (lParam) SetFirstDay(*reinterpret_cast<const SYSTEMTIME*>(lParam));
      return true;
    case CCM_SETDAYCOUNT:
      // The count arrives as a signed 32-bit number in a wider word.
      SetDayCount(static_cast<std::int32_t>(wParam));
      return true;
    case CCM_HITTEST:
      result = lParam ? HitTest(reinterpret_cast<CalendarHitTest*>(lParam)) : 0;
      return true;
    case CCM_GETDAYRECT:
      result = lParam ? GetDayRect(reinterpret_cast<DayRectQuery*>(lParam)) : FALSE;
      return true;
    default:
      return false;
  }
}

void CalendarCtrl::OnStylusUp(POINT point) {
  ControlClick click{Notification(CN_CALENDARCLICK), point.x, point.y};
  Sinks().ForEach([&](ControlSink* sink) { sink->OnCalendarClick(this, &click.header); });
}

COLORREF CalendarCtrl::QueryMonthColor(const SYSTEMTIME& month, COLORREF previous) {
  MonthColorQuery query{};
  query.header = Notification(CN_QUERY);
  query.date = month;
  COLORREF colour = previous;
  Sinks().ForEach([&](ControlSink* sink) {
    query.color = colour;
    if (sink->OnQuery(this, &query.header)) colour = query.color;
  });
  return colour;
}

void CalendarCtrl::Ask(Snapshot& s, const RECT&) {
  s.geometry = Measure();
  s.firstDay = firstDay_;
  s.dayCount = dayCount_;
  const Geometry& g = s.geometry;
  const int c = g.cell;
  const int along = g.vertical ? g.bands.top : g.bands.left;

  SYSTEMTIME today;
  GetLocalTime(&today);
  const int t = DayDiff(today, s.firstDay);
  // Outside the shown days the arrow's position is the strip's start, which
  // no band can contain.
  s.arrowAt = t >= 0 && t <= s.dayCount ? t * c + c / 2 + along : along;

  DayWalk month(s.firstDay);
  SYSTEMTIME query = s.firstDay;
  COLORREF colour = WHITE;
  int bandDays = DaysInMonth(month.year, month.month) - month.day + 1;
  for (int pos = along; pos < g.end;) {
    const int w = std::min(bandDays * c, g.end - pos);
    query.wYear = static_cast<WORD>(month.year);
    query.wMonth = static_cast<WORD>(month.month);
    colour = QueryMonthColor(query, colour);
    s.bands.push_back(Band{month.month, pos, w, colour});
    pos += w;
    month.NextMonth();
    bandDays = DaysInMonth(month.year, month.month);
  }
}

// What both halves of the strip share while it is drawn: which cells carry
// their day's number, and the fonts that keep every text inside its place.
struct CalendarCtrl::Labels {
  std::vector<std::pair<int, int>> numbers;  // cell index, day of month
  int cellFontHeight = 1;   // weekday letters: as high as a cell, narrower when a letter would not fit
  int labelFontHeight = 1;  // day numbers and month names: room for both rows in a horizontal band

  bool HasNumber(int index) const {
    for (const auto& n : numbers) {
      if (n.first == index) return true;
    }
    return false;
  }
};

namespace {

constexpr int ARROW_LENGTH = 13;  // along the band's depth
constexpr int ARROW_HALF = 4;     // half its width

}  // namespace

void CalendarCtrl::Draw(HDC dc, const Snapshot& s) const {
  platform::TextState text(dc);
  SetBkMode(dc, TRANSPARENT);
  const Geometry& g = s.geometry;
  const int c = g.cell;
  Labels labels;
  // The numbers: every fifth day and the first, each in a cell shown whole;
  // the first and last cells too, unless a neighbour's number would stand
  // right next to theirs.
  labels.cellFontHeight = c;
  {
    platform::GdiObject font(CreateCellFont(dc, c, false));
    platform::SelectIn selected(dc, font);
    const int widest = Extent(dc, u"W", 1).cx;
    if (widest > c - 1 && widest > 0) labels.cellFontHeight = std::max(1, c * (c - 1) / widest);
  }
  const int depth = g.vertical ? 0 : g.bands.bottom - g.bands.top;
  labels.labelFontHeight = g.vertical ? c : std::max(1, std::min(c, (depth - 1) / 2));
  // A horizontal number hangs from its cell's left and is shown only where
  // the strip holds it. The handheld's small digits end inside their cell
  // whatever their advance; the larger ones of a higher DPI fill theirs.
  int numberWidth = c;
  if (!g.vertical && platform::Scaled(1) > 1) {
    platform::GdiObject font(CreateCellFont(dc, labels.labelFontHeight, false));
    platform::SelectIn selected(dc, font);
    numberWidth = std::max<int>(c, Extent(dc, u"28", 2).cx);
  }
  auto labelled = [](int day) { return day % 5 == 0 || day == 1; };
  if (!labelled(AddDays(s.firstDay, 1).wDay) && g.end - g.start >= numberWidth) {
    labels.numbers.emplace_back(0, s.firstDay.wDay);
  }
  DayWalk day(s.firstDay);
  int index = 0;
  for (int pos = g.start; pos < g.end; pos += c, day.Next(), ++index) {
    if (g.end - pos >= numberWidth && labelled(day.day)) labels.numbers.emplace_back(index, day.day);
  }
  const int last = AddDays(s.firstDay, s.dayCount - 1).wDay;
  if (last % 5 != 1 && last != 2 && !labels.HasNumber(s.dayCount - 1) &&
      g.end - (g.start + (s.dayCount - 1) * c) >= numberWidth) {
    labels.numbers.emplace_back(s.dayCount - 1, last);
  }

  DrawBands(dc, s, labels);
  DrawDays(dc, s, labels);
}

void CalendarCtrl::DrawBands(HDC dc, const Snapshot& s, const Labels& labels) {
  const Geometry& g = s.geometry;
  const RECT& b = g.bands;
  const RECT& d = g.days;
  const int c = g.cell;
  // Today's arrow keeps the context's own brush, whatever the band's colour.
  HGDIOBJ initialBrush = GetCurrentObject(dc, OBJ_BRUSH);
  platform::GdiObject font(CreateCellFont(dc, labels.labelFontHeight, g.vertical));
  platform::SelectIn selectedFont(dc, font);
  const int todayIndex = (s.arrowAt - (g.vertical ? b.top : b.left)) / std::max(1, c);

  for (const Band& band : s.bands) {
    const int pos = band.at, w = band.length;
    platform::GdiObject brush(CreateSolidBrush(band.colour));
    platform::SelectIn selectedBrush(dc, brush);
    if (g.vertical) {
      Rectangle(dc, b.left, pos, b.right + 1, pos + w + 1);
    } else {
      Rectangle(dc, pos, b.top, pos + w + 1, b.bottom + 1);
    }

    if (pos < s.arrowAt && s.arrowAt <= pos + w) {
      int a = s.arrowAt;
      // The arrow's measures at 96 DPI, scaled as the system's are.
      const int u = platform::Scaled(1), half = ARROW_HALF * u, along = ARROW_LENGTH * u;
      POINT arrow[8];
      if (g.vertical) {
        const int r = b.right;
        arrow[0] = {r - u, a};
        arrow[1] = {r - 5 * u, a - half};
        arrow[2] = {r - 5 * u, a - 2 * u};
        arrow[3] = {r - along, a - 2 * u};
        arrow[4] = {r - along, a + 2 * u};
        arrow[5] = {r - 5 * u, a + 2 * u};
        arrow[6] = {r - 5 * u, a + half};
      } else {
        // Beside today's number, never over it: on its right, or on its
        // left when the next cell's number stands there.
        if (labels.HasNumber(todayIndex)) {
          WCHAR text[8];
          const int n = WcsFormat(text, 8, u"%2d", FromDateKey(ToDateKey(AddDays(s.firstDay, todayIndex))).wDay);
          const int cellStart = d.left + todayIndex * c;
          a = labels.HasNumber(todayIndex + 1) ? cellStart - half - 2 * u
                                                 : cellStart + Extent(dc, text, n).cx + half + 2 * u;
        }
        // Above the month names' row.
        const int top = b.top;
        const int length = std::max(6 * u, std::min(along, b.bottom - labels.labelFontHeight - top - 1));
        arrow[0] = {a, top + u};
        arrow[1] = {a - half, top + 5 * u};
        arrow[2] = {a - 2 * u, top + 5 * u};
        arrow[3] = {a - 2 * u, top + length};
        arrow[4] = {a + 2 * u, top + length};
        arrow[5] = {a + 2 * u, top + 5 * u};
        arrow[6] = {a + half, top + 5 * u};
      }
      arrow[7] = arrow[0];
      platform::SelectIn contextBrush(dc, initialBrush);
      Polygon(dc, arrow, 8);
    }

    // The locale's abbreviation, standing alone ("Jan", "Mär", "янв").
    const WCHAR* name = platform::AbbreviatedMonthName(band.month);
    const int length = static_cast<int>(WcsLen(name));
    const SIZE size = Extent(dc, name, length);  // of the text as if unturned
    if (g.vertical) {
      // Turned, beside the numbers: in the stretch of rows nearest the
      // band's middle that holds no number and no arrow; left out when the
      // band has none (a few days at an end of the strip).
      // The turned glyphs of a font larger than the handheld's reach past
      // either end of their extent, a pixel or two at each step of the scale.
      const int reach = platform::Scaled(1) > 1 ? platform::Scaled(1) : 0;
      auto free = [&](int at) {
        const int from = at - reach, to = at + size.cx + reach;
        for (const auto& number : labels.numbers) {
          const int top = g.start + number.first * c;
          if (from < top + c && top < to) return false;
        }
        const int half = ARROW_HALF * platform::Scaled(1);
        return !(from < s.arrowAt + half + 1 && s.arrowAt - half < to);
      };
      const int centred = pos + (w - size.cx) / 2;
      for (int shift = 0; shift <= w; ++shift) {
        const int at = (shift % 2 == 0 ? centred + shift / 2 : centred - (shift + 1) / 2);
        if (at < pos || at + size.cx > pos + w || !free(at)) continue;
        TextAt(dc, b.left + size.cy, at, name, length);
        break;
      }
    } else if (size.cx <= w) {  // a band too short for its name (at an end of the strip) shows none
      TextAt(dc, pos + (w - size.cx) / 2, b.bottom - size.cy, name, length);
    }
  }
}

void CalendarCtrl::DrawDays(HDC dc, const Snapshot& s, const Labels& labels) {
  const Geometry& g = s.geometry;
  const RECT& d = g.days;
  const int c = g.cell;

  // The letters hang from the cell top by an offset taken from the context's
  // own font, not the cell font.
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int yoff = metrics.tmDescent - metrics.tmInternalLeading - 1;

  {
    platform::GdiObject font(CreateCellFont(dc, labels.cellFontHeight, false));
    platform::SelectIn selectedFont(dc, font);
    WCHAR letters[7];  // index: day of week, 0 = Sunday
    int letterOffset[7];
    for (int i = 0; i < 7; ++i) {
      letters[i] = platform::WeekdayLetter(i);
      letterOffset[i] = (c - Extent(dc, letters + i, 1).cx) / 2 + 1;
    }
    DayWalk day(s.firstDay);
    for (int pos = g.start; pos < g.end; pos += c, day.Next()) {
      if (g.vertical) {
        Rectangle(dc, d.left, pos, d.right, pos + c + 1);
      } else {
        Rectangle(dc, pos, d.top, pos + c + 1, d.bottom + 1);
      }
      if (g.end - pos < c) continue;  // a cell cut by the strip's end shows no letter
      if (g.vertical) {
        TextAt(dc, d.left + letterOffset[day.weekday], pos + yoff, letters + day.weekday, 1);
      } else {
        TextAt(dc, pos + letterOffset[day.weekday], d.top + yoff, letters + day.weekday, 1);
      }
    }
  }

  // Horizontal numbers hang below their cells; vertical ones stand left of
  // theirs, right-aligned against the day column, or against today's arrow,
  // narrower when the band would not hold both.
  platform::GdiObject font(CreateCellFont(dc, labels.labelFontHeight, false));
  platform::SelectIn selectedFont(dc, font);
  const int today = (s.arrowAt - (g.vertical ? g.bands.top : g.bands.left)) / std::max(1, c);
  const bool todayShown = s.arrowAt != (g.vertical ? g.bands.top : g.bands.left);
  for (const auto& [index, dayOfMonth] : labels.numbers) {
    WCHAR text[8];
    const int start = (g.vertical ? d.top : d.left) + index * c;
    if (!g.vertical) {
      TextAt(dc, start, d.top + c + 1, text, WcsFormat(text, 8, u"%2d", dayOfMonth));
      continue;
    }
    const int n = WcsFormat(text, 8, u"%d", dayOfMonth);
    int right = d.left - 1;
    if (todayShown && index == today) {
      right = d.left - (ARROW_LENGTH + 2) * platform::Scaled(1);
      const int room = right - g.bands.left;
      const int width = Extent(dc, text, n).cx;
      if (width > room && width > 0) {
        platform::GdiObject narrow(CreateCellFont(dc, std::max(1, labels.labelFontHeight * room / width), false));
        platform::SelectIn selectedNarrow(dc, narrow);
        TextAt(dc, right - Extent(dc, text, n).cx, start + yoff + (c - std::max(1, c * room / width)) / 2, text, n);
        continue;
      }
    }
    TextAt(dc, right - Extent(dc, text, n).cx, start + yoff, text, n);
  }
}
