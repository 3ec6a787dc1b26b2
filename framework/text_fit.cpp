#include "framework/text_fit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/wstr.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/dc_scope.h"
#include "platform/gdi.h"

namespace {

constexpr int GAP = 2;           // kept free between a grown control and its neighbours or the edge
constexpr int BUTTON_INSET = 3;  // a push button's caption lies this far inside its frame, at 96 DPI
constexpr int CHECK_GAP = 4;     // between a check box's box and its caption
constexpr int MAX_CHECK_SIDE = 13;
constexpr int MIN_CHECK_SIDE = 9;

enum class Kind { LABEL, PUSH_BUTTON, CHECK_BOX };
enum class Grow { RIGHT, LEFT, BOTH };

struct Control {
  HWND window;
  RECT rect;  // in the dialog's client coordinates
};

bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right + GAP && b.left < a.right + GAP && a.top < b.bottom + GAP && b.top < a.bottom + GAP;
}

bool IsFree(const RECT& r, const RECT& client, const std::vector<Control>& controls, HWND self) {
  if (r.left < client.left + GAP || r.right > client.right - GAP || r.top < client.top || r.bottom > client.bottom) {
    return false;
  }
  return std::none_of(controls.begin(), controls.end(),
                      [&](const Control& c) { return c.window != self && Overlaps(r, c.rect); });
}

// How the caption is laid out inside the control: the width it may take and
// the format it is drawn with, as the control draws it.
struct TextArea {
  int chrome = 0;  // control width less the caption's width
  UINT format = 0;
};

TextArea AreaOf(Kind kind, DWORD style, const std::u16string& text, int height, const TEXTMETRICW& metrics) {
  const bool lines = (style & BS_MULTILINE) || text.find(u'\n') != std::u16string::npos;
  switch (kind) {
    case Kind::PUSH_BUTTON: return {2 * platform::Scaled(BUTTON_INSET), lines ? DT_WORDBREAK : DT_SINGLELINE};
    case Kind::CHECK_BOX: {
      // As the check box draws itself: its box and gap grow with the DPI.
      const int side =
          std::max(std::min<int>({metrics.tmAscent, height, platform::Scaled(MAX_CHECK_SIDE)}), MIN_CHECK_SIDE);
      return {side + platform::Scaled(CHECK_GAP), lines ? DT_WORDBREAK : DT_SINGLELINE};
    }
    case Kind::LABEL: break;
  }
  const DWORD type = style & SS_TYPEMASK;
  return {0, type == SS_LEFTNOWORDWRAP || (style & SS_CENTERIMAGE) ? DT_SINGLELINE : DT_WORDBREAK};
}

SIZE Measure(HDC dc, const std::u16string& text, int width, UINT format) {
  RECT box{0, 0, std::max(width, 1), 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
  return {box.right - box.left, box.bottom - box.top};
}

// Whether the caption fits the rectangle: its width, and its height once wrapped.
bool Fits(HDC dc, const std::u16string& text, const RECT& r, const TextArea& area, Kind kind) {
  const int width = r.right - r.left - area.chrome;
  const int height = r.bottom - r.top - (kind == Kind::PUSH_BUTTON ? 2 * platform::Scaled(BUTTON_INSET) : 0);
  if (!(area.format & DT_WORDBREAK)) return Measure(dc, text, width, area.format).cx <= width;
  // Wrapped, each line must still hold its widest word.
  const SIZE wrapped = Measure(dc, text, width, area.format);
  return wrapped.cx <= width && wrapped.cy <= height;
}

// The rectangle widened by `extra` pixels into the free space, the side
// named first taking what it can; false when the space is not there.
bool Widen(RECT& r, int extra, Grow grow, const RECT& client, const std::vector<Control>& controls, HWND self) {
  auto room = [&](bool right) {
    int n = 0;
    for (int step = 1; step <= extra; ++step) {
      RECT probe = r;
      (right ? probe.right : probe.left) += right ? step : -step;
      if (!IsFree(probe, client, controls, self)) break;
      n = step;
    }
    return n;
  };
  const int rightRoom = room(true), leftRoom = room(false);
  if (rightRoom + leftRoom < extra) return false;
  int right = grow == Grow::RIGHT  ? std::min(extra, rightRoom)
              : grow == Grow::LEFT ? extra - std::min(extra, leftRoom)
                                   : std::min(rightRoom, extra - std::min(leftRoom, extra / 2));
  RECT wider{r.left - (extra - right), r.top, r.right + right, r.bottom};
  if (!IsFree(wider, client, controls, self)) return false;
  r = wider;
  return true;
}

// The controls as they would stand with every one but `self` whose top is at
// or under `top` moved down by `shift`; false when one would leave the dialog.
bool MovedDown(std::vector<Control>& moved, LONG top, LONG shift, HWND self, const RECT& client) {
  for (Control& c : moved) {
    if (c.window == self || c.rect.top < top) continue;
    c.rect.top += shift;
    c.rect.bottom += shift;
    if (c.rect.bottom > client.bottom) return false;
  }
  return true;
}

// Moves the windows of the controls, except `self`, to where `moved` has them.
void MoveAll(const std::vector<Control>& moved, std::vector<Control>& controls, HWND self) {
  for (size_t i = 0; i < controls.size(); ++i) {
    const RECT& r = moved[i].rect;
    if (controls[i].window == self || r.top == controls[i].rect.top) continue;
    MoveWindow(controls[i].window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    controls[i].rect = r;
  }
}

// Moves every control below `self` down so that `taller` is free, when the
// dialog has the room under its lowest control: a caption wrapped onto more
// lines pushes the rows under it down rather than being cut.
void MakeRoomBelow(const RECT& taller, const Control& self, const RECT& client, std::vector<Control>& controls) {
  std::vector<Control> moved = controls;
  if (MovedDown(moved, self.rect.bottom, taller.bottom - self.rect.bottom, self.window, client) &&
      IsFree(taller, client, moved, self.window)) {
    MoveAll(moved, controls, self.window);
  }
}

// The last resort for a caption that does not fit beside its neighbours even
// wrapped (a narrow screen, a long word): a row of its own across the dialog,
// above its row for a label (it names the field beside it), below it for a
// button or check box, the rows under it moved down to make the room. False,
// and nothing moved, when the dialog has no room for it.
bool OwnRow(HDC dc, const Control& c, const std::u16string& text, Kind kind, const TextArea& area,
            const RECT& client, std::vector<Control>& controls, RECT& r) {
  LONG margin = client.right, rowTop = c.rect.top, rowBottom = c.rect.bottom;
  for (const Control& o : controls) {
    margin = std::min(margin, o.rect.left);
    if (o.window != c.window && o.rect.top < c.rect.bottom && c.rect.top < o.rect.bottom) {
      rowTop = std::min(rowTop, o.rect.top);
      rowBottom = std::max(rowBottom, o.rect.bottom);
    }
  }
  margin = std::max<LONG>(margin, GAP);
  const LONG needed = Measure(dc, text, 1, area.format & ~DT_WORDBREAK).cx + area.chrome;
  const LONG width = std::min<LONG>(needed, client.right - 2 * margin);
  const SIZE wrapped = Measure(dc, text, width - area.chrome, (area.format & ~DT_SINGLELINE) | DT_WORDBREAK);
  const LONG height = std::max<LONG>(c.rect.bottom - c.rect.top,
                                     wrapped.cy + (kind == Kind::PUSH_BUTTON ? 2 * platform::Scaled(BUTTON_INSET) : 0));
  const LONG top = kind == Kind::LABEL ? rowTop : rowBottom + GAP;
  const RECT own{margin, top, margin + width, top + height};
  std::vector<Control> moved = controls;
  if (!MovedDown(moved, top, height + GAP, c.window, client) || !IsFree(own, client, moved, c.window)) return false;
  MoveAll(moved, controls, c.window);
  r = own;
  return true;
}

// The control's rectangle with room for its caption, in the control's font
// selected into `dc`; the style gains BS_MULTILINE when a button's caption
// has to wrap. With `ownRow`, the caption goes on a row of its own whether it
// fits or not (to make room for a neighbour).
RECT RoomFor(HDC dc, const Control& c, const std::u16string& text, Kind kind, DWORD& style, const RECT& client,
             std::vector<Control>& controls, bool ownRow) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  TextArea area = AreaOf(kind, style, text, c.rect.bottom - c.rect.top, metrics);
  if (ownRow) {
    RECT r = c.rect;
    OwnRow(dc, c, text, kind, area, client, controls, r);
    return r;
  }
  const Grow grow = kind == Kind::PUSH_BUTTON                                   ? Grow::BOTH
                    : kind == Kind::LABEL && (style & SS_TYPEMASK) == SS_CENTER ? Grow::BOTH
                    : kind == Kind::LABEL && (style & SS_TYPEMASK) == SS_RIGHT  ? Grow::LEFT
                    : kind == Kind::CHECK_BOX && (style & BS_LEFTTEXT)          ? Grow::LEFT
                                                                                : Grow::RIGHT;
  RECT r = c.rect;
  bool fits = Fits(dc, text, r, area, kind);
  if (!fits) {
    // Wider, on one line as the English text stands.
    const int needed = Measure(dc, text, 1, area.format & ~DT_WORDBREAK).cx + area.chrome;
    fits = needed > r.right - r.left && Widen(r, needed - (r.right - r.left), grow, client, controls, c.window) &&
           Fits(dc, text, r, area, kind);
  }
  if (!fits) {
    // Then as wide as the space allows, the caption wrapped, as tall as its lines need.
    while (Widen(r, 1, grow, client, controls, c.window)) {
    }
    if (kind != Kind::LABEL && !(style & BS_MULTILINE)) {
      style |= BS_MULTILINE;
      area.format = DT_WORDBREAK;
    }
    const SIZE wrapped = Measure(dc, text, r.right - r.left - area.chrome, area.format | DT_WORDBREAK);
    const int height = wrapped.cy + (kind == Kind::PUSH_BUTTON ? 2 * platform::Scaled(BUTTON_INSET) : 0);
    if (height > r.bottom - r.top) {
      RECT taller{r.left, r.top, r.right, r.top + height};
      if (!IsFree(taller, client, controls, c.window)) MakeRoomBelow(taller, c, client, controls);
      if (IsFree(taller, client, controls, c.window)) r = taller;
    }
    if (!Fits(dc, text, r, area, kind) && OwnRow(dc, c, text, kind, area, client, controls, r) && kind == Kind::LABEL) {
      // Across the dialog, above its field, a label reads from the left.
      style = (style & ~SS_TYPEMASK) | SS_LEFT;
    }
  }
  return r;
}

void FitControl(HWND dialog, Control& c, Kind kind, const RECT& client, std::vector<Control>& controls,
                bool ownRow = false) {
  const int length = GetWindowTextLengthW(c.window);
  if (length <= 0) return;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(c.window, text.data(), length + 1)));
  const DWORD oldStyle = static_cast<DWORD>(GetWindowLongW(c.window, GWL_STYLE));
  DWORD style = oldStyle;
  RECT r{};
  HDC dc = GetDC(dialog);
  {
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(c.window, WM_GETFONT, 0, 0));
    platform::SelectIn selected(dc, font ? font : GetStockObject(SYSTEM_FONT));
    r = RoomFor(dc, c, text, kind, style, client, controls, ownRow);
  }
  ReleaseDC(dialog, dc);
  if (style != oldStyle) SetWindowLongW(c.window, GWL_STYLE, static_cast<LONG>(style));
  if (r.left != c.rect.left || r.top != c.rect.top || r.right != c.rect.right || r.bottom != c.rect.bottom) {
    MoveWindow(c.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    c.rect = r;
  }
}

bool IsClass(HWND window, const char16_t* name) {
  WCHAR found[32] = {};
  GetClassNameW(window, found, static_cast<int>(sizeof found / sizeof found[0]));
  for (size_t i = 0;; ++i) {
    const char16_t a = found[i] >= u'A' && found[i] <= u'Z' ? static_cast<char16_t>(found[i] + 32) : found[i];
    if (a != name[i]) return false;
    if (a == 0) return true;
  }
}

bool IsPushButton(HWND window) {
  const DWORD type = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// A combo box shows its items in its own width, so the widest must fit it
// (a narrow screen draws it narrower than its template). A push button that
// takes the room beside it goes on a row of its own below it.
void FitComboBox(HWND dialog, Control& c, const RECT& client, std::vector<Control>& controls) {
  const int count = static_cast<int>(SendMessageW(c.window, CB_GETCOUNT, 0, 0));
  LONG widest = 0;
  HDC dc = GetDC(dialog);
  {
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(c.window, WM_GETFONT, 0, 0));
    platform::SelectIn selected(dc, font ? font : GetStockObject(SYSTEM_FONT));
    for (int i = 0; i < count; ++i) {
      const int length = static_cast<int>(SendMessageW(c.window, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
      if (length <= 0) continue;
      std::u16string item(static_cast<size_t>(length) + 1, u'\0');
      SendMessageW(c.window, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<size_t>(length));
      widest = std::max(widest, Measure(dc, item, 1, DT_SINGLELINE | DT_NOPREFIX).cx);
    }
  }
  ReleaseDC(dialog, dc);
  // Its frame, the text's inset and the drop-down button, as it draws itself.
  const LONG needed = widest + platform::Scaled(3) + 4 + GetSystemMetrics(SM_CXVSCROLL);
  const int extra = static_cast<int>(needed - (c.rect.right - c.rect.left));
  if (count <= 0 || extra <= 0) return;
  RECT r = c.rect;
  if (!Widen(r, extra, Grow::RIGHT, client, controls, c.window)) {
    for (Control& o : controls) {
      if (o.window != c.window && o.rect.left >= c.rect.right && o.rect.top < c.rect.bottom &&
          c.rect.top < o.rect.bottom && IsClass(o.window, WC_BUTTON) && IsPushButton(o.window)) {
        FitControl(dialog, o, Kind::PUSH_BUTTON, client, controls, true);
      }
    }
    if (!Widen(r, extra, Grow::RIGHT, client, controls, c.window)) {
      while (Widen(r, 1, Grow::RIGHT, client, controls, c.window)) {
      }
    }
  }
  MoveWindow(c.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  c.rect = r;
}


}  // namespace

void FitControlTexts(HWND dialog) {
  RECT client{};
  GetClientRect(dialog, &client);
  std::vector<Control> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    controls.push_back({child, RectInDialog(dialog, child)});
  }
  for (Control& c : controls) {
    if (IsClass(c.window, WC_STATIC)) {
      FitControl(dialog, c, Kind::LABEL, client, controls);
    } else if (IsClass(c.window, WC_BUTTON)) {
      FitControl(dialog, c, IsPushButton(c.window) ? Kind::PUSH_BUTTON : Kind::CHECK_BOX, client, controls);
    }
  }
  for (Control& c : controls) {
    if (IsClass(c.window, WC_COMBOBOX)) FitComboBox(dialog, c, client, controls);
  }
}

RECT RectInDialog(HWND dialog, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(nullptr, dialog, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}
