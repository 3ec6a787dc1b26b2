// SPDX-License-Identifier: GPL-3.0-or-later
// scrolling_controls_pictures [DIR]: draws the scroll bars, up-down controls
// and combo boxes on the headless screen and saves two pictures in DIR (made
// when missing; by default the folder this program lies in):
//   scrolling_controls.png  every control at rest, a held arrow, a disabled
//                           bar, a window's standard bars, a focused box
//   scrolling_controls_updown.png  the same with an up-down arrow held
//   combo_dropped.png       the same with a combo box's list dropped
// Exits 1 when a control cannot be made or a file not written.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demos/picture_program.h"
#include "platform/combobox.h"
#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/input.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "platform/updown.h"
#include "platform/window.h"

namespace {

HWND MakeFrame() {
  WNDCLASSW c{};
  c.lpfnWndProc = DefWindowProcW;
  c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_STATIC + 1));
  c.lpszClassName = u"ScrollingControlsPictures";
  RegisterClassW(&c);
  const platform::Surface& screen = platform::Screen();
  return CreateWindowExW(0, c.lpszClassName, u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.width, screen.height, nullptr,
                         nullptr, nullptr, nullptr);
}

HWND Make(HWND parent, LPCWSTR cls, DWORD style, int x, int y, int width, int height, int id, DWORD exStyle = 0) {
  HWND w = CreateWindowExW(exStyle, cls, u"", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  if (!w) {
    std::fprintf(stderr, "scrolling_controls_pictures: cannot make a control\n");
    std::exit(1);
  }
  return w;
}

void Range(HWND bar, int bar_kind, int max, UINT page, int pos) {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, max, page, pos, 0};
  SetScrollInfo(bar, bar_kind, &info, TRUE);
}

bool Save(const char* name) {
  demos::PumpMessages();
  return demos::SavePicture(name);
}

}  // namespace

int main(int argc, char** argv) {
  demos::StartPictures("scrolling_controls_pictures", argc, argv);
  HWND frame = MakeFrame();
  if (!frame) {
    std::fprintf(stderr, "scrolling_controls_pictures: no window\n");
    return 1;
  }

  // The diary's bar along the left edge, its down arrow held below.
  HWND diary = Make(frame, WC_SCROLLBAR, SBS_VERT, 0, 0, 13, 200, 3003);
  Range(diary, SB_CTL, 730, 0, 365);
  // A bar with a page, and one disabled.
  HWND paged = Make(frame, WC_SCROLLBAR, SBS_VERT, 20, 0, 13, 120, 1);
  Range(paged, SB_CTL, 99, 30, 50);
  HWND off = Make(frame, WC_SCROLLBAR, SBS_VERT | WS_DISABLED, 40, 0, 13, 120, 2);
  Range(off, SB_CTL, 99, 0, 20);
  // The graph's bar under its day strip.
  HWND graph = Make(frame, WC_SCROLLBAR, SBS_HORZ, 34, 210, 206, 13, 3003);
  Range(graph, SB_CTL, 180, 0, 120);
  // A window with both standard bars, as a multi-line edit has them.
  HWND pane = Make(frame, u"ScrollingControlsPictures", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 60, 0, 120, 90, 3);
  Range(pane, SB_VERT, 40, 10, 0);
  Range(pane, SB_HORZ, 20, 15, 5);

  // Up-down controls: the Graph view's beside its value box, and the period
  // history's set into the right end of its box.
  INITCOMMONCONTROLSEX init{sizeof init, ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&init);
  HWND value = Make(frame, WC_STATIC, SS_CENTER | SS_CENTERIMAGE, 120, 240, 101, 22, 3007, WS_EX_STATICEDGE);
  SetWindowTextW(value, u"97.5");
  HWND graphUpDown = Make(frame, UPDOWN_CLASSW, UDS_AUTOBUDDY | UDS_ARROWKEYS, 220, 240, 13, 22, 3008);
  SendMessageW(graphUpDown, UDM_SETRANGE, 0, MAKELPARAM(1000, 950));
  HWND length = Make(frame, WC_STATIC, SS_LEFT | SS_CENTERIMAGE, 10, 240, 99, 22, 1016, WS_EX_STATICEDGE);
  SetWindowTextW(length, u"5");
  Make(frame, UPDOWN_CLASSW, UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 95, 240, 14, 22, 1021);
  HWND offUpDown = Make(frame, UPDOWN_CLASSW, WS_DISABLED, 10, 270, 13, 22, 1022);
  (void)offUpDown;

  // Combo boxes: the Restore dialog's, a focused one and a disabled one.
  HWND restore = Make(frame, WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 60, 100, 170, 90, 1023);
  for (LPCWSTR name : {u"07-Mar-2006 14-05", u"01-Jan-2006 09-00", u"12-Dec-2005 18-30", u"Before the trip",
                       u"30-Nov-2005 07-45", u"15-Oct-2005 21-10", u"Old phone"}) {
    SendMessageW(restore, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  SendMessageW(restore, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"07-Mar"));
  HWND focused = Make(frame, WC_COMBOBOX, CBS_DROPDOWNLIST, 60, 130, 170, 60, 5);
  SendMessageW(focused, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Focused"));
  SendMessageW(focused, CB_SETCURSEL, 0, 0);
  HWND disabled = Make(frame, WC_COMBOBOX, CBS_DROPDOWNLIST | WS_DISABLED, 60, 160, 170, 60, 6);
  SendMessageW(disabled, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Disabled"));
  SendMessageW(disabled, CB_SETCURSEL, 0, 0);
  SetFocus(focused);

  // Hold the diary bar's down arrow for the picture, then let go.
  RECT arrow{};
  GetWindowRect(diary, &arrow);
  platform::input::StylusDown(arrow.left + 6, arrow.bottom - 6);
  if (!Save("scrolling_controls.png")) return 1;
  platform::input::StylusUp(arrow.left + 6, arrow.bottom - 6);
  // And the Graph view's up arrow.
  GetWindowRect(graphUpDown, &arrow);
  platform::input::StylusDown(arrow.left + 6, arrow.top + 4);
  demos::PumpMessages();
  if (!Save("scrolling_controls_updown.png")) return 1;
  platform::input::StylusUp(arrow.left + 6, arrow.top + 4);
  demos::PumpMessages();

  SetFocus(restore);
  SendMessageW(restore, CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageW(restore, WM_KEYDOWN, VK_DOWN, 0);
  if (!Save("combo_dropped.png")) return 1;
  return 0;
}
