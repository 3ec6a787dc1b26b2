/*
 * Paints the controls' frames and focus marks with solid brushes and measures text. Every edge is
 * a filled strip Scaled(1) wide that lies inside the given RECT, because FillRect leaves out a
 * rectangle's right and bottom edges.
 */
#include "platform/ctl/paint.h"

#include <string>

#include "platform/dc_scope.h"
#include "platform/gdi.h"

namespace platform::ctl {

void Frame(HDC dc, const RECT& r, COLORREF color) {
  GdiObject brush(CreateSolidBrush(color));
  HBRUSH b = static_cast<HBRUSH>(brush.Get());
  const int w = Scaled(1);
  RECT edges[4] = {{r.left, r.top, r.right, r.top + w},
                   {r.left, r.bottom - w, r.right, r.bottom},
                   {r.left, r.top, r.left + w, r.bottom},
                   {r.right - w, r.top, r.right, r.bottom}};
  for (const RECT& e : edges) FillRect(dc, &e, b);
}

void DottedFrame(HDC dc, const RECT& r, COLORREF color) {
  const int w = Scaled(1);
  if (r.right - r.left < w || r.bottom - r.top < w) return;
  // Walked once around, so that the dots keep their rhythm at the corners.
  GdiObject brush(CreateSolidBrush(color));
  // One counter serves all four edges. Each loop stops a dot short of the next corner, so every
  // perimeter cell is visited once and the alternation runs on unbroken. On a 4 by 4 rect with w
  // 1, the walk visits 12 cells and fills 6.
  int step = 0;
  auto dot = [&](int x, int y) {
    if (step++ % 2 != 0) return;
    RECT d{x, y, x + w, y + w};
    FillRect(dc, &d, static_cast<HBRUSH>(brush.Get()));
  };
  for (int x = r.left; x < r.right - w; x += w) dot(x, r.top);
  for (int y = r.top; y < r.bottom - w; y += w) dot(r.right - w, y);
  for (int x = r.right - w; x > r.left; x -= w) dot(x, r.bottom - w);
  for (int y = r.bottom - w; y > r.top; y -= w) dot(r.left, y);
}

RECT Inset(const RECT& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

SIZE MeasureText(HDC dc, const std::u16string& text, int width, UINT format) {
  RECT box{0, 0, width, 0};
  // DT_CALCRECT makes DrawTextW grow box to fit the text without drawing anything; the height
  // starts at 0 and comes out as the text's height.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
  return {box.right - box.left, box.bottom - box.top};
}

}  // namespace platform::ctl
