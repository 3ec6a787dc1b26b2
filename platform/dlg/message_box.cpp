// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: a modal dialog laid out for its text on the small screen,
// with an icon drawn here and the system's static text and push buttons.
#include <algorithm>
#include <span>
#include <vector>

#include "core/last_error.h"
#include "core/translation.h"
#include "platform/controls.h"
#include "platform/dc_scope.h"
#include "platform/dialog.h"

namespace {

constexpr int MARGIN = 8;      // around the contents and between icon and text
constexpr int BUTTON_GAP = 8;
constexpr int BUTTON_HEIGHT = 24;
constexpr int BUTTON_MIN_WIDTH = 64;

struct Button {
  int id;
  LPCWSTR text;
};

constexpr Button OK_BUTTONS[] = {{IDOK, u"OK"}};
constexpr Button OK_CANCEL_BUTTONS[] = {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
constexpr Button YES_NO_BUTTONS[] = {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
constexpr Button YES_NO_CANCEL_BUTTONS[] = {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};

struct Box {
  LPCWSTR text = u"";
  UINT icon = 0;  // MB_ICONEXCLAMATION, MB_ICONINFORMATION or 0
  std::span<const Button> buttons;
  int escapeAnswer = IDOK;  // Escape, closing, a quit request
};

// The same sizes as the dialogs' own buttons and texts: the system font.
SIZE TextExtent(HDC dc, LPCWSTR text, int width, UINT format) {
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text, -1, &r, format | DT_CALCRECT);
  return {r.right, r.bottom};
}

// The icons are drawn on a grid of 32 x 32 units, a unit platform::Scaled(1) pixels.
void DrawInformation(HDC dc, int x, int y) {
  const int u = platform::Scaled(1);
  platform::GdiObject fill(CreateSolidBrush(RGB(0x1E, 0x5A, 0xC8)));
  platform::GdiObject pen(CreatePen(PS_SOLID, 1, RGB(0x10, 0x3C, 0x8C)));
  platform::SelectIn brushIn(dc, fill);
  platform::SelectIn penIn(dc, pen);
  Ellipse(dc, x, y, x + 32 * u, y + 32 * u);
  RECT dot{x + 14 * u, y + 7 * u, x + 18 * u, y + 11 * u};
  RECT stem{x + 14 * u, y + 13 * u, x + 18 * u, y + 25 * u};
  FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(dc, &stem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void DrawExclamation(HDC dc, int x, int y) {
  const int u = platform::Scaled(1);
  platform::GdiObject fill(CreateSolidBrush(RGB(0xFF, 0xD2, 0x1E)));
  platform::SelectIn brushIn(dc, fill);
  platform::SelectIn penIn(dc, GetStockObject(BLACK_PEN));
  POINT triangle[] = {{x + 16 * u, y + u}, {x + 31 * u, y + 30 * u}, {x + u, y + 30 * u}};
  Polygon(dc, triangle, 3);
  RECT stem{x + 14 * u, y + 10 * u, x + 18 * u, y + 22 * u};
  RECT dot{x + 14 * u, y + 24 * u, x + 18 * u, y + 28 * u};
  FillRect(dc, &stem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Lays the box out for its text: the full width of the work area less a
// margin, as high as the text needs (up to the work area), buttons centred
// below.
bool Layout(HWND window, Box& box) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
  int frameWidth = frame.right - frame.left;
  int frameHeight = frame.bottom - frame.top;
  const int margin = platform::Scaled(MARGIN);
  int clientWidth = work.right - work.left - 2 * margin - frameWidth;
  int maxClientHeight = work.bottom - work.top - 2 * margin - frameHeight;

  HDC dc = GetDC(window);
  platform::SelectIn font(dc, GetStockObject(SYSTEM_FONT));
  int iconSize = box.icon ? GetSystemMetrics(SM_CXICON) : 0;
  int textLeft = margin + (iconSize ? iconSize + margin : 0);
  int textWidth = std::max(clientWidth - textLeft - margin, 1);
  SIZE text = TextExtent(dc, box.text, textWidth, DT_WORDBREAK | DT_NOPREFIX);
  // A word longer than the column beside the icon (a narrow screen, a long
  // compound of a translation) takes the whole width under it.
  const bool underIcon = iconSize && text.cx > textWidth;
  if (underIcon) {
    textLeft = margin;
    textWidth = std::max(clientWidth - 2 * margin, 1);
    text = TextExtent(dc, box.text, textWidth, DT_WORDBREAK | DT_NOPREFIX);
  }
  // The buttons are as wide as the widest caption needs; when three such do
  // not fit side by side (a translation's longer captions), each is as wide
  // as its own, and what still does not fit goes on a row of its own.
  const int minWidth = platform::Scaled(BUTTON_MIN_WIDTH), gap = platform::Scaled(BUTTON_GAP);
  const int buttonHeight = platform::Scaled(BUTTON_HEIGHT);
  std::vector<int> widths;
  int buttonWidth = minWidth;
  for (const Button& b : box.buttons) {
    widths.push_back(TextExtent(dc, platform::Tr(b.text), 0, DT_SINGLELINE).cx + platform::Scaled(16));
    buttonWidth = std::max(buttonWidth, widths.back());
  }
  const int count = static_cast<int>(box.buttons.size());
  if (count * buttonWidth + (count - 1) * gap > clientWidth) {
    for (int& w : widths) w = std::max(w, std::min(minWidth, clientWidth / count - gap));
  } else {
    std::fill(widths.begin(), widths.end(), buttonWidth);
  }
  ReleaseDC(window, dc);
  // Rows of buttons: each row as many as fit, beginning with the first.
  struct Row {
    size_t first, end;
    int width;
  };
  std::vector<Row> rows{{0, 1, widths[0]}};
  for (size_t i = 1; i < widths.size(); ++i) {
    Row& row = rows.back();
    if (row.width + gap + widths[i] > clientWidth) {
      rows.push_back({i, i + 1, widths[i]});
    } else {
      row.end = i + 1;
      row.width += gap + widths[i];
    }
  }

  int contentHeight = underIcon ? iconSize + margin + text.cy : std::max<int>(iconSize, text.cy);
  const int rowCount = static_cast<int>(rows.size());
  const int buttonsHeight = rowCount * buttonHeight + (rowCount - 1) * gap;
  int buttonsTop = margin + contentHeight + margin + platform::Scaled(4);
  int clientHeight = std::min(buttonsTop + buttonsHeight + margin, maxClientHeight);
  buttonsTop = clientHeight - margin - buttonsHeight;
  // A short text sits level with the middle of the icon.
  int textTop = underIcon ? margin + iconSize + margin
                          : margin + (text.cy < iconSize ? (iconSize - text.cy) / 2 : 0);
  RECT textRect{textLeft, textTop, textLeft + textWidth, std::max(textTop, buttonsTop - margin)};

  HWND label = CreateWindowExW(0, WC_STATIC, box.text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textRect.left,
                               textRect.top, textRect.right - textRect.left, textRect.bottom - textRect.top, window,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(MESSAGE_TEXT_ID)), nullptr, nullptr);
  if (!label) return false;

  for (int r = 0; r < rowCount; ++r) {
    int x = (clientWidth - rows[r].width) / 2;
    const int y = buttonsTop + r * (buttonHeight + gap);
    for (size_t i = rows[r].first; i < rows[r].end; ++i) {
      DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      HWND button = CreateWindowExW(0, WC_BUTTON, platform::Tr(box.buttons[i].text), style, x, y, widths[i],
                                    buttonHeight, window,
                                    reinterpret_cast<HMENU>(static_cast<std::intptr_t>(box.buttons[i].id)), nullptr,
                                    nullptr);
      if (!button) return false;
      x += widths[i] + gap;
    }
  }
  int width = clientWidth + frameWidth, height = clientHeight + frameHeight;
  SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void PaintIcon(HWND window, const Box& box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (dc && box.icon == MB_ICONINFORMATION) DrawInformation(dc, platform::Scaled(MARGIN), platform::Scaled(MARGIN));
  if (dc && box.icon == MB_ICONEXCLAMATION) DrawExclamation(dc, platform::Scaled(MARGIN), platform::Scaled(MARGIN));
  EndPaint(window, &ps);
}

INT_PTR BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<Box*>(GetWindowLongW(window, GWL_USERDATA));
  switch (message) {
    case WM_INITDIALOG:
      box = reinterpret_cast<Box*>(lParam);
      SetWindowLongW(window, GWL_USERDATA, lParam);
      if (!Layout(window, *box)) EndDialog(window, 0);
      return TRUE;  // the focus goes to the first button, the default
    case WM_PAINT:
      if (!box) return FALSE;
      PaintIcon(window, *box);
      return TRUE;
    case WM_COMMAND: {
      if (!box) return FALSE;
      int id = LOWORD(wParam);
      bool known = std::any_of(box->buttons.begin(), box->buttons.end(), [&](const Button& b) { return b.id == id; });
      if (known) {
        EndDialog(window, id);
      } else if (id == IDCANCEL) {
        EndDialog(window, box->escapeAnswer);
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Box box;
  switch (type & MB_TYPEMASK) {
    case MB_OK: box.buttons = OK_BUTTONS; box.escapeAnswer = IDOK; break;
    case MB_OKCANCEL: box.buttons = OK_CANCEL_BUTTONS; box.escapeAnswer = IDCANCEL; break;
    case MB_YESNO: box.buttons = YES_NO_BUTTONS; box.escapeAnswer = IDNO; break;
    case MB_YESNOCANCEL: box.buttons = YES_NO_CANCEL_BUTTONS; box.escapeAnswer = IDCANCEL; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
  UINT icon = type & MB_ICONMASK;
  box.icon = icon == MB_ICONEXCLAMATION || icon == MB_ICONINFORMATION ? icon : 0;
  box.text = text ? text : u"";

  platform::DialogTemplate frame{.caption = caption ? caption : u"Error", .style = WS_POPUP | WS_CAPTION};
  INT_PTR answer = DialogBoxIndirectParamW(nullptr, &frame, owner, BoxProc, reinterpret_cast<LPARAM>(&box));
  if (answer <= 0) return 0;  // the box could not be made; the last error says why
  // A quit request ends the loop as Cancel does, and a box without Cancel answers as for Escape.
  if (answer == IDCANCEL) answer = box.escapeAnswer;
  return static_cast<int>(answer);
}
