#include "platform/ctl/scroll_paint.h"

#include <algorithm>

namespace platform::ctl {
namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void Fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// A one-pixel outline in the frame colour with `fill` inside.
void Box(HDC dc, const RECT& r, int fill) {
  if (IsEmpty(r)) return;
  Fill(dc, r, COLOR_WINDOWFRAME);
  RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (!IsEmpty(inner)) Fill(dc, inner, fill);
}

// A solid triangle drawn row by row, so that it is exact to the pixel at any size.
void Triangle(HDC dc, const RECT& box, ArrowDirection direction, int color) {
  bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
  int width = box.right - box.left;
  int height = box.bottom - box.top;
  int across = vertical ? width : height;
  int along = vertical ? height : width;
  int size = std::min((across - 1) / 3, along / 2 - 1);
  if (size < 1) return;
  int cx = box.left + (width - 1) / 2;
  int cy = box.top + (height - 1) / 2;
  bool pointsBack = direction == ArrowDirection::Up || direction == ArrowDirection::Left;
  for (int i = 0; i < size; ++i) {
    int half = pointsBack ? i : size - 1 - i;  // row i from the top (or left)
    int at = i - size / 2;
    RECT row = vertical ? RECT{cx - half, cy + at, cx + half + 1, cy + at + 1}
                        : RECT{cx + at, cy - half, cx + at + 1, cy + half + 1};
    Fill(dc, row, color);
  }
}

// The outline with a raised face inside: light along the top and left, shadow
// along the bottom and right, so that it stands off the track beside it.
void Raised(HDC dc, const RECT& r) {
  Box(dc, r, COLOR_BTNFACE);
  if (r.right - r.left < 4 || r.bottom - r.top < 4) return;
  Fill(dc, {r.left + 1, r.top + 1, r.right - 1, r.top + 2}, COLOR_BTNHIGHLIGHT);
  Fill(dc, {r.left + 1, r.top + 1, r.left + 2, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
  Fill(dc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
  Fill(dc, {r.right - 2, r.top + 2, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
}

}  // namespace

void PaintArrowBox(HDC dc, const RECT& box, ArrowDirection direction, bool pressed, bool enabled) {
  if (pressed) Box(dc, box, COLOR_WINDOWFRAME);
  else Raised(dc, box);
  Triangle(dc, box, direction, !enabled ? COLOR_GRAYTEXT : pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNTEXT);
}

void PaintScrollBar(HDC dc, const ScrollGeometry& g, bool enabled, ScrollZone pressed) {
  Box(dc, g.Bar(), COLOR_SCROLLBAR);
  bool live = enabled && !IsEmpty(g.ZoneRect(ScrollZone::Thumb));
  for (ScrollZone zone : {ScrollZone::PageBack, ScrollZone::PageForward}) {
    if (pressed != zone) continue;
    RECT r = g.ZoneRect(zone);
    // Inside the bar's outline, which the page area shares.
    if (g.Vertical()) r = {r.left + 1, r.top, r.right - 1, r.bottom};
    else r = {r.left, r.top + 1, r.right, r.bottom - 1};
    Fill(dc, r, COLOR_BTNSHADOW);
  }
  PaintArrowBox(dc, g.ZoneRect(ScrollZone::LineBack), g.Vertical() ? ArrowDirection::Up : ArrowDirection::Left,
                pressed == ScrollZone::LineBack, live);
  PaintArrowBox(dc, g.ZoneRect(ScrollZone::LineForward), g.Vertical() ? ArrowDirection::Down : ArrowDirection::Right,
                pressed == ScrollZone::LineForward, live);
  if (!live) return;
  RECT thumb = g.ZoneRect(ScrollZone::Thumb);
  if (pressed == ScrollZone::Thumb) Box(dc, thumb, COLOR_BTNSHADOW);
  else Raised(dc, thumb);
}

}  // namespace platform::ctl
