/*
 * Keeps each view's day scroll bar in step with its first shown day. The initial range comes from
 * the store's first recorded day, scroll requests become day counts, and moves shift the position
 * while widening the range. Tap size, white erasing and month colours are small helpers the views
 * share.
 */
#include "views/view_scrolling.h"

#include <algorithm>
#include <climits>

#include "controls/calendar_ctrl.h"
#include "core/clock.h"
#include "foundation/date.h"
#include "platform/gdi.h"
#include "platform/scrollbar.h"

namespace views {

namespace {

constexpr int RANGE_AHEAD = 365;  // days the range reaches past today
constexpr int PAGE_DAYS = 10;
constexpr int HANDHELD_DPI = 96;
constexpr int HANDHELD_WIDTH = 240;

// Day distances are 64-bit, and clamping to 0..INT_MAX keeps the cast to a scroll-bar int from
// wrapping.
int ClampToBar(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX)); }

}  // namespace

SYSTEMTIME Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now;
}

void SetInitialScrollRange(HWND bar, UserStore& store) {
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  range.fMask = SIF_RANGE | SIF_POS;
  range.nMax = RANGE_AHEAD;
  SYSTEMTIME first{};
  // Without records nPos stays 0 from the zero initialisation. With a first day 30 days back, the
  // range is 0..395 at position 30.
  if (store.FirstDataDay(&first)) {
    const std::int64_t d = DayDiff(Today(), first);
    range.nMax = ClampToBar(d + RANGE_AHEAD);
    range.nPos = ClampToBar(d);
  }
  SetScrollInfo(bar, SB_CTL, &range, FALSE);
}

void MoveScrollBar(HWND bar, std::int64_t shift) {
  if (bar == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS;
  GetScrollInfo(bar, SB_CTL, &info);
  // The sum is taken in 64 bits so a large shift cannot overflow an int. For example, position 5
  // in range 0..400 with shift -8 gives -3, so the maximum becomes 403 and the position 0: the
  // range grows at its far end by what fell below.
  std::int64_t p = std::int64_t{info.nPos} + shift;
  std::int64_t maximum = info.nMax;
  if (p < info.nMin) {
    maximum = maximum - p + info.nMin;
    p = 0;
  } else if (p > maximum) {
    maximum = p;
  }
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = ClampToBar(maximum);
  info.nPos = ClampToBar(p);
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

int ScrollRequestDays(int request, HWND bar) {
  switch (request) {
    case SB_LINEUP:
      return -1;
    case SB_LINEDOWN:
      return 1;
    case SB_PAGEUP:
      return -PAGE_DAYS;
    case SB_PAGEDOWN:
      return PAGE_DAYS;
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_POS | SIF_TRACKPOS;
      if (bar == nullptr || !GetScrollInfo(bar, SB_CTL, &info)) return 0;
      // The distance dragged: a thumb dropped at 120 from position 100 gives 20 days.
      return info.nTrackPos - info.nPos;
    }
    default:
      return 0;
  }
}

int TapSize(HWND view) {
  RECT client{};
  GetClientRect(view, &client);
  if (platform::LogicalDpi() == HANDHELD_DPI && client.right - client.left <= HANDHELD_WIDTH) return 0;
  return platform::TapTargetPixels();
}

void EraseToWhite(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

BOOL MonthColorSink::OnQuery(Window*, ControlNotify* record) {
  auto* query = reinterpret_cast<MonthColorQuery*>(record);
  query->color = MonthColor(query->date.wMonth);
  return TRUE;
}

}  // namespace views
