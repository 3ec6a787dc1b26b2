// SPDX-License-Identifier: GPL-3.0-or-later
// system_controls_pictures [DIR]: draws the system controls ("static",
// "button", "edit") in their states on the headless screen and saves the
// screen as system_controls.png in DIR (made when missing; by default the
// folder this program lies in), and once more with the caret in an edit as
// system_controls_typing.png. Exits 1 when a control cannot be made or the
// file not written.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demos/picture_program.h"
#include "platform/controls.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

constexpr int CRAMPS = 1014;

// The dialog-like frame: the Notes dialog's red check box text comes from here.
LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == CRAMPS) {
    LRESULT brush = DefWindowProcW(window, message, wParam, lParam);
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 64, 64));
    return brush;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeFrame() {
  WNDCLASSW c{};
  c.lpfnWndProc = FrameProc;
  c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_STATIC + 1));
  c.lpszClassName = u"SystemControlsPictures";
  RegisterClassW(&c);
  const platform::Surface& screen = platform::Screen();
  return CreateWindowExW(0, c.lpszClassName, u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.width, screen.height, nullptr,
                         nullptr, nullptr, nullptr);
}

struct Item {
  LPCWSTR cls;
  LPCWSTR text;
  DWORD style;
  int x, y, width, height;
  int id;
};

// Each control once per state worth seeing; the last column of comments says which.
constexpr Item ITEMS[] = {
    {WC_STATIC, u"Start date:", SS_RIGHT, 4, 4, 70, 14, 0},             // right-aligned
    {WC_STATIC, u"Centred", SS_CENTER, 80, 4, 70, 14, 0},               // centred
    {WC_STATIC, u"Left", SS_LEFT, 156, 4, 80, 14, 0},                   // left
    {WC_STATIC, u"Disabled text", SS_LEFT | WS_DISABLED, 4, 20, 110, 14, 0},
    {WC_STATIC, u"A label that wraps onto two lines", SS_LEFT, 120, 20, 116, 28, 0},
    {WC_BUTTON, u"OK", BS_DEFPUSHBUTTON, 4, 52, 56, 22, 1},             // default
    {WC_BUTTON, u"Cancel", BS_PUSHBUTTON, 64, 52, 56, 22, 2},           // plain
    {WC_BUTTON, u"Pressed", BS_PUSHBUTTON, 124, 52, 56, 22, 3},         // BM_SETSTATE below
    {WC_BUTTON, u"Off", BS_PUSHBUTTON | WS_DISABLED, 184, 52, 52, 22, 4},
    {WC_BUTTON, u"Delete\nCurrent", BS_PUSHBUTTON | BS_MULTILINE, 4, 78, 70, 32, 5},
    {WC_BUTTON, u"Focused", BS_PUSHBUTTON, 80, 78, 70, 32, 6},          // SetFocus below
    {WC_BUTTON, u"PMS", BS_AUTOCHECKBOX, 4, 116, 60, 16, 1015},
    {WC_BUTTON, u"Cramps", BS_AUTOCHECKBOX, 70, 116, 70, 16, CRAMPS},  // ticked, red
    {WC_BUTTON, u"Half", BS_AUTOCHECKBOX, 150, 116, 70, 16, 1017},     // indeterminate
    {WC_BUTTON, u"Save changes before backup", BS_AUTOCHECKBOX | BS_MULTILINE, 4, 136, 150, 30, 1024},
    {WC_BUTTON, u"Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 160, 142, 76, 16, 1019},
    {WC_EDIT, u"Anna", ES_AUTOHSCROLL | WS_BORDER, 4, 172, 110, 20, 1002},           // focused, caret after
    {WC_EDIT, u"secret", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER, 124, 172, 112, 20, 1003},
    {WC_EDIT, u"Cramps since the morning, tea helped a little.\r\nSlept early.\r\nWalk tomorrow.",
     ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_BORDER | WS_VSCROLL, 4, 198, 150, 60, 1016},
    {WC_EDIT, u"36.7", ES_CENTER | ES_MULTILINE | ES_READONLY, 160, 198, 76, 20, 3007},  // read-only, centred
    {WC_EDIT, u"disabled", ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED, 160, 224, 76, 20, 1020},
};

}  // namespace

int main(int argc, char** argv) {
  demos::StartPictures("system_controls_pictures", argc, argv);
  HWND frame = MakeFrame();
  if (!frame) {
    std::fprintf(stderr, "system_controls_pictures: no window\n");
    return 1;
  }
  for (const Item& item : ITEMS) {
    HWND control = CreateWindowExW(0, item.cls, item.text, WS_CHILD | WS_VISIBLE | item.style, item.x, item.y,
                                   item.width, item.height, frame,
                                   reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), nullptr, nullptr);
    if (!control) {
      std::fprintf(stderr, "system_controls_pictures: cannot make a control\n");
      return 1;
    }
  }
  SendDlgItemMessageW(frame, 3, BM_SETSTATE, 1, 0);
  SendDlgItemMessageW(frame, CRAMPS, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageW(frame, 1017, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendDlgItemMessageW(frame, 1024, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageW(frame, 1019, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageW(frame, 1016, EM_SETSEL, 9, 25);  // a selection that shows without the focus
  SetFocus(GetDlgItem(frame, 6));
  UpdateWindow(frame);
  if (!demos::SavePicture("system_controls.png")) return 1;
  // The caret shows only in the focused edit.
  SetFocus(GetDlgItem(frame, 1002));
  SendDlgItemMessageW(frame, 1002, EM_SETSEL, 4, 4);
  UpdateWindow(frame);
  if (!demos::SavePicture("system_controls_typing.png")) return 1;
  return 0;
}
