#include "platform/ctl/paint.h"

#include <string>

#include "platform/dc_scope.h"

namespace platform::ctl {

void Frame(HDC dc, const RECT& r, COLORREF color) {
  GdiObject brush(CreateSolidBrush(color));
  HBRUSH b = static_cast<HBRUSH>(brush.Get());
  RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                   {r.left, r.bottom - 1, r.right, r.bottom},
                   {r.left, r.top, r.left + 1, r.bottom},
                   {r.right - 1, r.top, r.right, r.bottom}};
  for (const RECT& e : edges) FillRect(dc, &e, b);
}

void DottedFrame(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // Walked once around, so that the dots keep their rhythm at the corners.
  int step = 0;
  auto dot = [&](int x, int y) {
    if (step++ % 2 == 0) SetPixel(dc, x, y, color);
  };
  for (int x = r.left; x < r.right - 1; ++x) dot(x, r.top);
  for (int y = r.top; y < r.bottom - 1; ++y) dot(r.right - 1, y);
  for (int x = r.right - 1; x > r.left; --x) dot(x, r.bottom - 1);
  for (int y = r.bottom - 1; y > r.top; --y) dot(r.left, y);
}

RECT Inset(const RECT& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

SIZE MeasureText(HDC dc, const std::u16string& text, int width, UINT format) {
  RECT box{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
  return {box.right - box.left, box.bottom - box.top};
}

}  // namespace platform::ctl
