// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar: a row of buttons along the bottom of the screen, made from a
// toolbar description, with the pop-ups of its menu and tool tips.
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/last_error.h"
#include "core/translation.h"
#include "platform/dc_scope.h"
#include "platform/shell.h"
#include "platform/shell/menu_state.h"
#include "platform/surface.h"

namespace platform::shell {
namespace {

constexpr int TEXT_PADDING = 8;   // left and right of a button's text
constexpr int ARROW_WIDTH = 10;   // a drop-down's arrow
// Width of a button with no text. Layout may shrink it to no less than MIN_IMAGE_BUTTON_WIDTH when
// the screen is too narrow for every button.
constexpr int IMAGE_BUTTON_WIDTH = 26;
constexpr int MIN_IMAGE_BUTTON_WIDTH = 18;  // a 16-pixel picture and a pixel each side
// Compared against each pixel by DrawImage, so the key must match the bitmap's colour exactly to
// count as transparent.
constexpr COLORREF TRANSPARENT_KEY = RGB(0xFF, 0x00, 0xFF);  // image pixels of this colour are not drawn
constexpr COLORREF CHECKED_FACE = RGB(0xD8, 0xD8, 0xD8);

// One toolbar button, copied from a ToolbarButtonResource by SHCreateMenuBar and changed later
// through TB_SETBUTTONINFOW and TB_SETTOOLTIPS.
struct Button {
  // Index into the bar's horizontal image strip. DrawImage draws nothing for a negative index or
  // one at or past imageCount.
  int image = I_IMAGENONE;
  int command = 0;
  BYTE state = 0;
  BYTE style = 0;
  std::u16string text;
  // Position of this drop-down's pop-up within the bar's menu, passed to GetSubMenu.
  int subMenu = 0;
  UINT_PTR lParam = 0;
  std::u16string tip;
  RECT rect{};  // client coordinates; empty while hidden
};

// Per-window state. It is owned by the window through GWL_USERDATA from SHCreateMenuBar until
// WM_NCDESTROY deletes it. The indices below are -1 when unset.
struct Bar {
  HWND owner = nullptr;
  HMENU menu = nullptr;
  HBITMAP images = nullptr;
  // Height of the image bitmap, which is also the width of each square image in the strip.
  int imageSize = 0;
  int imageCount = 0;
  std::vector<Button> buttons;
  int pressed = -1;         // the button held down
  // False while the stylus, still held, has slid off the pressed button. The button is then drawn
  // up, and lifting there sends no command.
  bool pressedInside = false;
  int dropped = -1;         // the drop-down whose menu is open
  int keyed = -1;           // the button the keyboard has marked
  // The open tool tip, if any. HideTip destroys it and clears this field.
  HWND tip = nullptr;
};

// Null before SHCreateMenuBar stores the Bar and after WM_NCDESTROY clears it.
Bar* BarOf(HWND window) { return reinterpret_cast<Bar*>(GetWindowLongW(window, GWL_USERDATA)); }

bool Hidden(const Button& b) { return (b.state & TBSTATE_HIDDEN) != 0; }
bool Enabled(const Button& b) { return (b.state & TBSTATE_ENABLED) != 0; }
bool Pressable(const Button& b) { return !Hidden(b) && Enabled(b); }
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Sets every button's rect from left to right, with each width taken from its text extent or the
// picture width. Hidden buttons get an empty rect so that ButtonAt and Paint skip them. For
// example, at a scale of one, a drop-down whose text measures 30 pixels is 30 + 16 + 10 = 56 wide.
void Layout(HWND window, Bar& bar) {
  HDC dc = GetDC(window);
  SelectIn font(dc, GetStockObject(SYSTEM_FONT));
  int x = 0;
  for (Button& b : bar.buttons) {
    if (Hidden(b)) {
      b.rect = {};
      continue;
    }
    int width = Scaled(IMAGE_BUTTON_WIDTH);
    if (!b.text.empty()) {
      SIZE extent{};
      GetTextExtentPoint32W(dc, b.text.c_str(), static_cast<int>(b.text.size()), &extent);
      width = extent.cx + 2 * Scaled(TEXT_PADDING) + ((b.style & TBSTYLE_DROPDOWN) ? Scaled(ARROW_WIDTH) : 0);
    }
    b.rect = {x, Scaled(1), x + width, BarHeight()};
    x += width;
  }
  ReleaseDC(window, dc);
  // On a screen too narrow for them all (a phone at a high DPI) the picture
  // buttons share out what the text buttons leave, down to a little more
  // than their pictures.
  RECT client{};
  // After the first loop, x is the total width of all visible buttons. It is compared with the
  // client width to decide whether picture buttons must shrink.
  GetClientRect(window, &client);
  // pictures counts the picture buttons, and texts sums the widths of the text buttons.
  int pictures = 0, texts = 0;
  for (const Button& b : bar.buttons) {
    if (Hidden(b)) continue;
    (b.text.empty() ? pictures : texts) += b.text.empty() ? 1 : b.rect.right - b.rect.left;
  }
  // Nothing to do when everything fits, or when there are no picture buttons to shrink. Text
  // buttons are never narrowed.
  if (x <= client.right || pictures == 0) return;
  // For example, at a scale of one, a 240-pixel bar with 150 pixels of text buttons and five
  // picture buttons gives (240 - 150) / 5 = 18 each. The bar then fits exactly. With less room the
  // share stays at 18 and the bar runs off the right edge.
  const int share = std::max<int>(Scaled(MIN_IMAGE_BUTTON_WIDTH), (client.right - texts) / pictures);
  x = 0;
  for (Button& b : bar.buttons) {
    if (Hidden(b)) continue;
    const int width = b.text.empty() ? share : b.rect.right - b.rect.left;
    b.rect = {x, b.rect.top, x + width, b.rect.bottom};
    x += width;
  }
}

// Returns the first visible button containing the client point, or -1.
int ButtonAt(const Bar& bar, POINT p) {
  for (size_t i = 0; i < bar.buttons.size(); ++i) {
    if (!Hidden(bar.buttons[i]) && Inside(bar.buttons[i].rect, p)) return static_cast<int>(i);
  }
  return -1;
}

// Returns the first button with this command, hidden or not, or -1. With duplicate commands, later
// buttons can't be reached through TB_GETBUTTONINFOW or TB_SETBUTTONINFOW.
int ButtonByCommand(const Bar& bar, int command) {
  for (size_t i = 0; i < bar.buttons.size(); ++i) {
    if (bar.buttons[i].command == command) return static_cast<int>(i);
  }
  return -1;
}

void HideTip(Bar& bar) {
  if (bar.tip) DestroyWindow(std::exchange(bar.tip, nullptr));
}

// Creates a pop-up just above the bar, left-aligned with the button. A button with no tip only
// closes the previous one.
void ShowTip(HWND window, Bar& bar, int index) {
  HideTip(bar);
  const Button& b = bar.buttons[static_cast<size_t>(index)];
  if (b.tip.empty()) return;
  HDC dc = GetDC(nullptr);
  SIZE extent{};
  TEXTMETRICW tm{};
  {
    SelectIn font(dc, GetStockObject(SYSTEM_FONT));
    GetTextExtentPoint32W(dc, b.tip.c_str(), static_cast<int>(b.tip.size()), &extent);
    GetTextMetricsW(dc, &tm);
  }
  ReleaseDC(nullptr, dc);
  RECT bar_{};
  GetWindowRect(window, &bar_);
  // Padding around the measured text: 10 pixels wide and 6 high at a scale of one.
  int width = extent.cx + Scaled(10), height = tm.tmHeight + Scaled(6);
  // Keeps the tip on screen. On a 240-wide screen, a 100-wide tip for a button at screen x 200
  // moves to x 140.
  int x = std::clamp<int>(bar_.left + b.rect.left, 0, std::max(0, Screen().width - width));
  bar.tip = CreateWindowExW(WS_EX_NOACTIVATE, TOOL_TIP_CLASS, b.tip.c_str(), WS_POPUP | WS_VISIBLE, x,
                            bar_.top - height - Scaled(2), width, height, window, nullptr, nullptr, nullptr);
}

// A tapped check button turns over; a check-group button is checked and the
// others of its run of neighbours are not.
void Toggle(Bar& bar, int index) {
  Button& b = bar.buttons[static_cast<size_t>(index)];
  // CHECKGROUP contains the CHECK bit, so the full mask is tested first. A plain check button must
  // not be treated as part of a group.
  if ((b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    auto inGroup = [&](int i) {
      return i >= 0 && i < static_cast<int>(bar.buttons.size()) &&
             (bar.buttons[static_cast<size_t>(i)].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    // The group is the unbroken run of CHECKGROUP neighbours on each side. A button of any other
    // style ends the run.
    for (int i = index - 1; inGroup(i); --i) bar.buttons[static_cast<size_t>(i)].state &= ~TBSTATE_CHECKED;
    for (int i = index + 1; inGroup(i); ++i) bar.buttons[static_cast<size_t>(i)].state &= ~TBSTATE_CHECKED;
    // Tapping an already-checked group button leaves it checked, unlike a check button, which
    // flips.
    b.state |= TBSTATE_CHECKED;
  } else if (b.style & TBSTYLE_CHECK) {
    b.state ^= TBSTATE_CHECKED;
  }
}

// Copies one image from the strip, pixel by pixel, skipping TRANSPARENT_KEY. When grey, each pixel
// becomes a light grey. Image i starts at column i * imageSize.
void DrawImage(HDC dc, const Bar& bar, int image, int x, int y, bool grey) {
  if (!bar.images || image < 0 || image >= bar.imageCount) return;
  HDC source = CreateCompatibleDC(dc);
  {
    SelectIn selected(source, bar.images);
    for (int row = 0; row < bar.imageSize; ++row) {
      for (int column = 0; column < bar.imageSize; ++column) {
        COLORREF c = GetPixel(source, image * bar.imageSize + column, row);
        if (c == TRANSPARENT_KEY) continue;
        if (grey) {
          // Maps brightness into 128..255. Black gives 128 + 0 = 128, and white gives 128 + 765 /
          // 6 = 255.
          int light = 128 + (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 6;
          c = RGB(static_cast<BYTE>(light), static_cast<BYTE>(light), static_cast<BYTE>(light));
        }
        SetPixel(dc, x + column, y + row, c);
      }
    }
  }
  DeleteDC(source);
}

// Draws the white background, a top line, and then each visible button. The button's face shows
// its state: highlight when pressed or dropped, framed grey when checked. Then come the keyboard
// mark, the text with an optional up arrow, and the centred image.
void Paint(HWND window, Bar& bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  // The whole client area is filled here, which is why WM_ERASEBKGND does nothing.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT line{client.left, client.top, client.right, client.top + Scaled(1)};
  GdiObject lineBrush(CreateSolidBrush(BAR_LINE));
  FillRect(dc, &line, static_cast<HBRUSH>(lineBrush.Get()));
  SelectIn font(dc, GetStockObject(SYSTEM_FONT));
  TextState text(dc);
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < bar.buttons.size(); ++i) {
    const Button& b = bar.buttons[i];
    if (Hidden(b)) continue;
    // A button looks down while held with the stylus inside it, or while its drop-down menu is
    // open.
    bool down = (static_cast<int>(i) == bar.pressed && bar.pressedInside) || static_cast<int>(i) == bar.dropped;
    const int inset = Scaled(1);
    RECT face{b.rect.left + inset, b.rect.top + inset, b.rect.right - inset, b.rect.bottom - inset};
    if (down) {
      FillRect(dc, &face, GetSysColorBrush(COLOR_HIGHLIGHT));
    } else if (b.state & TBSTATE_CHECKED) {
      GdiObject fill(CreateSolidBrush(CHECKED_FACE));
      GdiObject frame(CreatePen(PS_SOLID, 1, BAR_LINE));
      SelectIn brush(dc, fill);
      SelectIn pen(dc, frame);
      Rectangle(dc, face.left, face.top, face.right, face.bottom);
    }
    // The keyboard mark is left off a button drawn down, so the highlight is not overdrawn.
    if (static_cast<int>(i) == bar.keyed && !down) {  // where the keyboard is, the image over it
      const RECT mark{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
      DrawFocusRect(dc, &mark);
    }
    COLORREF ink = down ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Enabled(b) ? RGB(0, 0, 0) : GREY_TEXT;
    if (!b.text.empty()) {
      SetTextColor(dc, ink);
      RECT label{b.rect.left + Scaled(TEXT_PADDING), b.rect.top, b.rect.right - Scaled(TEXT_PADDING), b.rect.bottom};
      if (b.style & TBSTYLE_DROPDOWN) label.right -= Scaled(ARROW_WIDTH);
      DrawTextW(dc, b.text.c_str(), static_cast<int>(b.text.size()), &label,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (b.style & TBSTYLE_DROPDOWN) {
        // The menu opens upwards: the arrow points up.
        int x = label.right + Scaled(3), y = (b.rect.top + b.rect.bottom) / 2 + Scaled(2);
        GdiObject inkPen(CreatePen(PS_SOLID, 1, ink));
        GdiObject inkBrush(CreateSolidBrush(ink));
        SelectIn pen(dc, inkPen);
        SelectIn brush(dc, inkBrush);
        const int a = Scaled(3);
        // Flat base at y, apex a pixels above it, so the triangle points up.
        POINT arrow[3] = {{x, y}, {x + 2 * a, y}, {x + a, y - a}};
        Polygon(dc, arrow, 3);
      }
    }
    // Centres the image in the button. For a 0..26 rect and 16-pixel images, imageX = (0 + 26 -
    // 16) / 2 = 5.
    int imageX = (b.rect.left + b.rect.right - bar.imageSize) / 2;
    int imageY = (b.rect.top + b.rect.bottom - bar.imageSize) / 2;
    DrawImage(dc, bar, b.image, imageX, imageY, !Enabled(b));
  }
  EndPaint(window, &ps);
}

// Any change to text, state or style can move later buttons, so a full layout comes before the
// invalidation.
void Repaint(HWND window, Bar& bar) {
  Layout(window, bar);
  InvalidateRect(window, nullptr, TRUE);
}

// Copies the fields selected by dwMask. It returns the button's index, or -1 for a bad size, a
// null info or an unknown command. Text is cut to cchText - 1 characters and always terminated.
// With cchText 5 and a text of 11 characters, 4 are copied.
LRESULT GetButtonInfo(const Bar& bar, int command, TBBUTTONINFOW* info) {
  int index = ButtonByCommand(bar, command);
  if (!info || info->cbSize != sizeof(TBBUTTONINFOW) || index < 0) return -1;
  const Button& b = bar.buttons[static_cast<size_t>(index)];
  if (info->dwMask & TBIF_COMMAND) info->idCommand = b.command;
  if (info->dwMask & TBIF_IMAGE) info->iImage = b.image;
  if (info->dwMask & TBIF_STATE) info->fsState = b.state;
  if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
  if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(b.rect.right - b.rect.left);
  if (info->dwMask & TBIF_LPARAM) info->lParam = b.lParam;
  if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
    size_t n = std::min(b.text.size(), static_cast<size_t>(info->cchText - 1));
    std::copy_n(b.text.data(), n, info->pszText);
    info->pszText[n] = 0;
  }
  return index;
}

// Applies the fields selected by dwMask and lays out the bar again. TBIF_SIZE is not applied:
// widths always come from Layout.
LRESULT SetButtonInfo(HWND window, Bar& bar, int command, const TBBUTTONINFOW* info) {
  int index = ButtonByCommand(bar, command);
  if (!info || info->cbSize != sizeof(TBBUTTONINFOW) || index < 0) return FALSE;
  Button& b = bar.buttons[static_cast<size_t>(index)];
  if (info->dwMask & TBIF_COMMAND) b.command = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) b.image = info->iImage;
  if (info->dwMask & TBIF_STATE) b.state = info->fsState;
  if (info->dwMask & TBIF_STYLE) b.style = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) b.lParam = info->lParam;
  if (info->dwMask & TBIF_TEXT) b.text = info->pszText ? info->pszText : u"";
  // A held button that becomes hidden or disabled is let go. pressed is cleared before
  // ReleaseCapture, so the WM_CAPTURECHANGED handler finds nothing left to undo.
  if (index == bar.pressed && (Hidden(b) || !Enabled(b))) {
    bar.pressed = -1;
    HideTip(bar);
    if (GetCapture() == window) ReleaseCapture();
  }
  Repaint(window, bar);
  return TRUE;
}

// A tap's lift inside the button, or Enter or Space on it from the keyboard.
void Press(HWND window, Bar& bar, int index) {
  Toggle(bar, index);
  InvalidateRect(window, nullptr, TRUE);
  // Sent, not posted, so the owner has handled the command before Press returns. lParam carries
  // the bar window.
  SendMessageW(bar.owner, WM_COMMAND, MAKEWPARAM(bar.buttons[static_cast<size_t>(index)].command, 0),
               reinterpret_cast<LPARAM>(window));
}

// Handles stylus messages. A down on a drop-down runs its menu modally. A down on another button
// presses it and captures the stylus. Moves update whether the stylus is inside, and the lift
// sends the command only when the stylus is still inside the button.
void Stylus(HWND window, Bar& bar, UINT message, POINT p) {
  if (message == WM_LBUTTONDOWN) {
    if (!IsWindowEnabled(bar.owner)) return;  // a dialog of the owner runs
    int index = ButtonAt(bar, p);
    if (index < 0 || !Enabled(bar.buttons[static_cast<size_t>(index)])) return;
    const Button& b = bar.buttons[static_cast<size_t>(index)];
    if (b.style & TBSTYLE_DROPDOWN) {
      HMENU popup = GetSubMenu(bar.menu, b.subMenu);
      if (!popup) return;
      bar.dropped = index;
      InvalidateRect(window, &b.rect, TRUE);
      UpdateWindow(window);
      RECT frame{};
      GetWindowRect(window, &frame);
      HWND owner = bar.owner;
      // Blocks until the menu closes. The menu is anchored at the bar's top edge and opens
      // upwards, and commands go to the owner.
      TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, frame.left + b.rect.left, frame.top, 0, owner, nullptr);
      if (IsWindow(window)) {  // a command may have closed the owner and the bar with it
        bar.dropped = -1;
        InvalidateRect(window, nullptr, TRUE);
      }
      return;
    }
    bar.pressed = index;
    bar.pressedInside = true;
    SetCapture(window);
    ShowTip(window, bar, index);
    InvalidateRect(window, &b.rect, TRUE);
    return;
  }
  // Moves and lifts matter only while a press holds the capture. This ignores an up without a
  // matching down.
  if (bar.pressed < 0 || GetCapture() != window) return;
  Button& b = bar.buttons[static_cast<size_t>(bar.pressed)];
  bool inside = Inside(b.rect, p);
  if (message == WM_MOUSEMOVE) {
    if (inside != bar.pressedInside) {
      bar.pressedInside = inside;
      InvalidateRect(window, &b.rect, TRUE);
    }
    return;
  }
  int index = bar.pressed;
  // Cleared before ReleaseCapture for the same reason as in SetButtonInfo. The press must already
  // be over when WM_CAPTURECHANGED arrives.
  bar.pressed = -1;
  ReleaseCapture();
  HideTip(bar);
  InvalidateRect(window, nullptr, TRUE);
  if (inside) Press(window, bar, index);
}

// The next button to the left (step -1) or right (+1) that the keyboard can
// press, round the bar; `from` itself when there is no other.
int Neighbour(const Bar& bar, int from, int step) {
  // With an empty bar the loop does not run and `from` comes back. RunKeyboard relies on this to
  // see -1.
  const int count = static_cast<int>(bar.buttons.size());
  for (int n = 1; n < count; ++n) {
    // The double modulo keeps the index non-negative. With five buttons, from 0 and step -1 gives
    // ((0 - 1) % 5 + 5) % 5 = 4.
    int i = ((from + step * n) % count + count) % count;
    if (Pressable(bar.buttons[static_cast<size_t>(i)])) return i;
  }
  return from;
}

// Waits on a marked image button for the next key: the neighbour to move to,
// or -1 when the keyboard is done with the bar (pressed, left, or a tap,
// which then goes where it was aimed).
int KeyOnButton(HWND window, Bar& bar, int index) {
  // A nested message loop, so the owner and the rest of the program keep running while the bar
  // holds the keyboard.
  for (;;) {
    MSG msg;
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      // Puts the quit message back, so outer loops also end.
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loops around this one
      return -1;
    }
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
      DispatchMessageW(&msg);
      return -1;
    }
    // Key ups and characters are dropped, not dispatched, so the keys the bar consumes reach no
    // window.
    if (msg.message == WM_KEYUP || msg.message == WM_CHAR) continue;
    if (msg.message != WM_KEYDOWN) {
      DispatchMessageW(&msg);
      // A dispatched message may have destroyed the bar. The bar must not be touched after that.
      if (!IsWindow(window)) return -1;
      continue;
    }
    switch (msg.wParam) {
      case VK_LEFT: return Neighbour(bar, index, -1);
      case VK_RIGHT: return Neighbour(bar, index, 1);
      case VK_RETURN:
      case VK_SPACE:
        Press(window, bar, index);
        return -1;
      case VK_ESCAPE: return -1;
      default:
        if (IsMenuKey(static_cast<UINT>(msg.wParam))) return -1;
    }
  }
}

// Walks the keyboard from button to button. A drop-down opens its menu through TrackBarMenu, and
// the arrow keys there move on to a neighbour. Any other button waits in KeyOnButton. The walk
// ends on -1, and the mark is then cleared.
void RunKeyboard(HWND window, Bar& bar) {
  if (!IsWindowEnabled(bar.owner) || MenuOpen()) return;
  // The first button the keyboard can press: the one after the last, round the bar.
  int index = Neighbour(bar, static_cast<int>(bar.buttons.size()) - 1, 1);
  // Neighbour returns its own starting index when no button can be pressed, so that case is
  // checked here.
  if (index < 0 || !Pressable(bar.buttons[static_cast<size_t>(index)])) return;
  // Copied before the menu runs, since the Bar may be deleted while it is open.
  HWND owner = bar.owner;
  while (index >= 0) {
    const Button& b = bar.buttons[static_cast<size_t>(index)];
    bar.keyed = index;
    if (b.style & TBSTYLE_DROPDOWN) {
      HMENU popup = GetSubMenu(bar.menu, b.subMenu);
      if (!popup) break;
      bar.dropped = index;
      InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
      RECT frame{};
      GetWindowRect(window, &frame);
      int step = 0;
      const UINT chosen = TrackBarMenu(popup, frame.left + b.rect.left, frame.top, owner, &step);
      if (!IsWindow(window)) return;
      bar.dropped = -1;
      // Posted, so the command runs after the walk has left the menu.
      if (chosen) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
      index = step ? Neighbour(bar, index, step) : -1;
    } else {
      InvalidateRect(window, nullptr, TRUE);
      index = KeyOnButton(window, bar, index);
      if (!IsWindow(window)) return;
    }
  }
  bar.keyed = -1;
  InvalidateRect(window, nullptr, TRUE);
}

// Toolbar resources by id, never freed, so lookups stay valid until the process ends. Registering
// an id again replaces the earlier entry.
std::map<UINT, platform::ToolbarResource>& Toolbars() {
  static auto* table = new std::map<UINT, platform::ToolbarResource>;
  return *table;
}

}  // namespace

LRESULT MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Bar* bar = BarOf(window);
  // Messages before the Bar is attached, or after WM_NCDESTROY has detached it, get default
  // handling.
  if (!bar) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: Paint(window, *bar); return 0;
    // Nonzero tells the system the background is handled. Paint fills it anyway.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      Layout(window, *bar);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: Stylus(window, *bar, message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED:
      if (bar->pressed >= 0) {
        bar->pressed = -1;
        HideTip(*bar);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case SHCMBM_GETMENU: return reinterpret_cast<LRESULT>(bar->menu);
    case SHCMBM_KEYBOARD: RunKeyboard(window, *bar); return 0;
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(bar->buttons.size());
    case TB_GETBUTTONINFOW: return GetButtonInfo(*bar, static_cast<int>(wParam), reinterpret_cast<TBBUTTONINFOW*>(lParam));
    case TB_SETBUTTONINFOW:
      return SetButtonInfo(window, *bar, static_cast<int>(wParam), reinterpret_cast<const TBBUTTONINFOW*>(lParam));
    case TB_SETTOOLTIPS: {
      auto tips = reinterpret_cast<const LPCWSTR*>(lParam);
      // wParam is the number of entries in the array. Buttons at or past that count, and null
      // entries, get no tip.
      if (!tips && wParam) return FALSE;
      for (size_t i = 0; i < bar->buttons.size(); ++i) {
        bar->buttons[i].tip = i < wParam && tips[i] ? platform::Tr(tips[i]) : u"";
      }
      return TRUE;
    }
    case WM_NCDESTROY:
      // Not WM_DESTROY: a program that subclasses the bar may keep that one to itself.
      HideTip(*bar);
      if (bar->menu) DestroyMenu(bar->menu);
      if (bar->images) DeleteObject(bar->images);
      // Cleared before the delete, so any later message finds no Bar.
      SetWindowLongW(window, GWL_USERDATA, 0);
      delete bar;
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace platform::shell

using namespace platform::shell;

namespace platform {

void RegisterToolbarResource(const ToolbarResource& resource) { Toolbars()[resource.id] = resource; }

const ToolbarResource* FindToolbarResource(UINT id) {
  auto it = Toolbars().find(id);
  return it == Toolbars().end() ? nullptr : &it->second;
}

}  // namespace platform

// Checks the owner is a live top-level window and builds the Bar from the registered toolbar
// resource and the optional image strip. It then creates a full-width pop-up along the bottom of
// the screen and hands the Bar to it. On each failure it frees what it has made so far and returns
// FALSE.
BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info || info->cbSize != sizeof(SHMENUBARINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HWND owner = info->hwndParent;
  if (!IsWindow(owner) || (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!platform::StartShell()) return FALSE;
  // Freed on return by the unique_ptr on every failure path before the window takes it.
  auto bar = std::make_unique<Bar>();
  bar->owner = owner;
  if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
    const platform::ToolbarResource* toolbar = platform::FindToolbarResource(info->nToolBarId);
    if (!toolbar) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return FALSE;
    }
    bar->menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(toolbar->menuId));
    // LoadMenuW has already set the last error.
    if (!bar->menu) return FALSE;
    for (size_t i = 0; i < toolbar->count; ++i) {
      const platform::ToolbarButtonResource& r = toolbar->buttons[i];
      Button b;
      b.image = r.image;
      b.command = static_cast<int>(r.command);
      b.state = r.state;
      b.style = r.style;
      b.text = r.text ? platform::Tr(r.text) : u"";
      b.subMenu = r.subMenu;
      bar->buttons.push_back(b);
    }
  }
  if (info->nBmpId && info->cBmpImages > 0) {
    bar->images = LoadBitmapW(info->hInstRes, MAKEINTRESOURCEW(info->nBmpId));
    BITMAP size{};
    if (!bar->images || !GetObjectW(bar->images, sizeof(size), &size)) {
      if (bar->menu) DestroyMenu(bar->menu);
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return FALSE;
    }
    bar->imageSize = size.bmHeight;
    // The strip is one image high, so its width holds width / height images. A 160x16 bitmap with
    // cBmpImages 12 yields min(12, 10) = 10.
    bar->imageCount = std::min(info->cBmpImages, size.bmHeight > 0 ? static_cast<int>(size.bmWidth / size.bmHeight) : 0);
  }
  RegisterClasses();
  const platform::Surface& screen = platform::Screen();
  HWND window = CreateWindowExW(WS_EX_NOACTIVATE, MENU_BAR_CLASS, u"", WS_POPUP, 0, screen.height - BarHeight(),
                                screen.width, BarHeight(), owner, nullptr, info->hInstRes, nullptr);
  if (!window) {
    if (bar->menu) DestroyMenu(bar->menu);
    if (bar->images) DeleteObject(bar->images);
    return FALSE;
  }
  // From here the window owns the Bar. WM_NCDESTROY deletes it along with the menu and the bitmap.
  Bar* held = bar.release();
  SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(held));
  Layout(window, *held);
  // Shown without activation, so the owner keeps the focus.
  ShowWindow(window, SW_SHOWNA);
  info->hwndMB = window;
  return TRUE;
}
