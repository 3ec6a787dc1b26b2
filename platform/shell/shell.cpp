// SPDX-License-Identifier: GPL-3.0-or-later
// The shell: its window classes, the navigation bar, full-screen dialogs and
// the input panel.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/last_error.h"
#include "platform/dc_scope.h"
#include "platform/host.h"
#include "platform/shell.h"
#include "platform/shell/menu_state.h"
#include "platform/surface.h"
#include "platform/wm/state.h"

namespace platform::shell {

const WCHAR POPUP_MENU_CLASS[] = u"ShellPopupMenu";
const WCHAR MENU_BAR_CLASS[] = u"ShellMenuBar";
const WCHAR NAV_BAR_CLASS[] = u"ShellNavigationBar";
const WCHAR TOOL_TIP_CLASS[] = u"ShellToolTip";

// Declared here so that the class table in RegisterClasses can take the procedures' addresses.
LRESULT PopupMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// The wParam of the WM_COMMAND that a lift on the bar's OK button sends to the active window; 1 is
// the value of IDOK.
constexpr WPARAM IDOK_COMMAND = 1;
constexpr UINT_PTR CLOCK_TIMER = 1;
constexpr int OK_BUTTON_WIDTH = 30;
constexpr COLORREF NAV_BACKGROUND = RGB(0x00, 0x00, 0x80);
constexpr COLORREF NAV_TEXT = RGB(0xFF, 0xFF, 0xFF);

// The navigation bar's state. There is only one bar, and StopShell puts the state back to its
// defaults by assigning a fresh NavState.
struct NavState {
  HWND bar = nullptr;
  // 0xFFFF is no minute of the day, since MinuteOfDay returns at most 1439. A timer tick that
  // comes before the first paint therefore always asks for a repaint.
  WORD shownMinute = 0xFFFF;  // hour * 60 + minute last painted
  // True while a stylus press that began on the OK button is held inside it. Paint then draws the
  // button with its colours swapped.
  bool okPressed = false;
};

NavState& Nav() {
  static NavState nav;
  return nav;
}

// The window the bar speaks for, and whether it asks for the OK button.
HWND Subject(bool* wantsOk) {
  // The bar speaks for the active window, whatever it is. With no active window there is no OK
  // button and no title. SHInitDialog sets WS_EX_CAPTIONOKBTN for SHIDIF_DONEBUTTON.
  HWND active = GetActiveWindow();
  *wantsOk = active && (static_cast<DWORD>(GetWindowLongW(active, GWL_EXSTYLE)) & WS_EX_CAPTIONOKBTN);
  return active;
}

// Inset by 3 scaled pixels from the top, right and bottom. For example, a 240-wide bar 26 high at
// 96 DPI gives {207, 3, 237, 23}.
RECT OkButton(const RECT& client) {
  const int inset = Scaled(3);
  return {client.right - Scaled(OK_BUTTON_WIDTH) - inset, inset, client.right - inset, client.bottom - inset};
}

// Minutes since local midnight, from 0 to 1439. For example, 13:45 gives 825.
WORD MinuteOfDay() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return static_cast<WORD>(now.wHour * 60 + now.wMinute);
}

void PaintNavigationBar(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  GdiObject background(CreateSolidBrush(NAV_BACKGROUND));
  FillRect(dc, &client, static_cast<HBRUSH>(background.Get()));
  TextState state(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, NAV_TEXT);

  bool wantsOk = false;
  HWND subject = Subject(&wantsOk);
  int right = client.right - Scaled(4);
  if (wantsOk) {
    RECT ok = OkButton(client);
    GdiObject frame(CreatePen(PS_SOLID, 1, NAV_TEXT));
    GdiObject fill(CreateSolidBrush(Nav().okPressed ? NAV_TEXT : NAV_BACKGROUND));
    SelectIn pen(dc, frame);
    SelectIn brush(dc, fill);
    RoundRect(dc, ok.left, ok.top, ok.right, ok.bottom, Scaled(6), Scaled(6));
    SetTextColor(dc, Nav().okPressed ? NAV_BACKGROUND : NAV_TEXT);
    DrawTextW(dc, u"ok", 2, &ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, NAV_TEXT);
    right = ok.left - Scaled(6);
  }

  WORD minute = MinuteOfDay();
  // Stored at each paint so that the once-a-second timer repaints only when the minute moves on.
  Nav().shownMinute = minute;
  // Built digit by digit as hh:mm. For example, 825 gives 825/600 = 1, 13%10 = 3, 45/10 = 4 and
  // 825%10 = 5, which makes "13:45".
  WCHAR clock[6] = {static_cast<WCHAR>(u'0' + minute / 600), static_cast<WCHAR>(u'0' + minute / 60 % 10), u':',
                    static_cast<WCHAR>(u'0' + minute % 60 / 10), static_cast<WCHAR>(u'0' + minute % 10), 0};
  SIZE extent{};
  GetTextExtentPoint32W(dc, clock, 5, &extent);
  RECT clockRect{right - extent.cx, client.top, right, client.bottom};

  std::u16string title;
  if (subject) {
    // A title longer than 127 characters is cut to that length here, before it is measured.
    WCHAR text[128] = {};
    GetWindowTextW(subject, text, 128);
    title = text;
  }
  auto width = [&](const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  };
  // Bold when it fits; a long title ("Menstrual Period History") keeps its
  // last letters in the regular face instead. On a narrow screen the title
  // takes the clock's place, and past that it ends in an ellipsis.
  LOGFONTW bold{};
  bold.lfWeight = FW_BOLD;
  GdiObject font(CreateFontIndirectW(&bold));
  RECT titleRect{client.left + Scaled(6), client.top, clockRect.left - Scaled(6), client.bottom};
  LONG boldWidth = 0;
  {
    SelectIn measuring(dc, font);
    boldWidth = width(title);
  }
  // Three cases. If the bold title fits before the clock, it is drawn bold with the clock. If only
  // the regular face fits, it is drawn regular with the clock. If neither fits, the clock is
  // dropped.
  const bool inBold = boldWidth <= titleRect.right - titleRect.left;
  const bool showClock = inBold || width(title) <= titleRect.right - titleRect.left;
  if (showClock) {
    DrawTextW(dc, clock, 5, &clockRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  } else {
    // Without the clock, the title may run up to the OK button's left edge, or to 4 pixels from
    // the bar's end when there is no button.
    titleRect.right = right;
    if (width(title) > titleRect.right - titleRect.left) {
      while (!title.empty() && width(title + u"\u2026") > titleRect.right - titleRect.left) title.pop_back();
      title += u"\u2026";
    }
  }
  if (!title.empty()) {
    SelectIn selected(dc, inBold ? font.Get() : GetStockObject(SYSTEM_FONT));
    DrawTextW(dc, title.c_str(), -1, &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  EndPaint(window, &ps);
}

// Installed by StartShell as the window manager's shellObserver, so the title and OK button are
// redrawn when it reports a change.
void Refresh() {
  if (Nav().bar) InvalidateRect(Nav().bar, nullptr, TRUE);
}

// Runs when the registered bar is destroyed. It unhooks both observers so that no later change
// tries to reach the dead bar, and gives the work area back the whole screen.
void StopShell() {
  Nav() = NavState{};
  wm::S().shellObserver = nullptr;
  wm::S().screenObserver = nullptr;
  RECT screen{0, 0, Screen().width, Screen().height};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &screen, 0);
}

LRESULT NavigationBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintNavigationBar(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
      // The timer ticks every second, but the bar repaints only when the minute differs from the
      // one last painted.
      if (MinuteOfDay() != Nav().shownMinute) Refresh();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      bool wantsOk = false;
      HWND subject = Subject(&wantsOk);
      RECT client{};
      GetClientRect(window, &client);
      RECT ok = OkButton(client);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool inside = wantsOk && p.x >= ok.left && p.x < ok.right && p.y >= ok.top && p.y < ok.bottom;
      if (message == WM_LBUTTONDOWN) {
        // A press outside the button is ignored. A press inside captures the stylus so that its
        // moves and its lift reach this window even off the bar.
        if (!inside) return 0;
        SetCapture(window);
      } else if (GetCapture() != window) {
        return 0;
      }
      // Sliding off the button while still pressed shows it raised, and sliding back presses it
      // again. Only a lift inside the button commands.
      bool pressed = inside && message != WM_LBUTTONUP;
      if (pressed != Nav().okPressed) {
        Nav().okPressed = pressed;
        InvalidateRect(window, &ok, TRUE);
      }
      if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        // The command is sent to the window that is active at the lift, and it is sent only if
        // that window still asks for the button.
        if (inside) SendMessageW(subject, WM_COMMAND, IDOK_COMMAND, 0);
      }
      return 0;
    }
    // Any loss of capture clears the pressed look, including the ReleaseCapture on a lift and a
    // capture taken by another window.
    case WM_CAPTURECHANGED:
      if (Nav().okPressed) {
        Nav().okPressed = false;
        Refresh();
      }
      return 0;
    case WM_NCDESTROY:
      // Only the bar recorded in Nav() stops the shell, so any other window of this class can be
      // destroyed without effect.
      if (Nav().bar == window) StopShell();
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    GdiObject fill(CreateSolidBrush(GetSysColor(COLOR_INFOBK)));
    SelectIn brush(dc, fill);
    SelectIn pen(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    WCHAR text[64] = {};
    // Text past 63 characters is not drawn.
    GetWindowTextW(window, text, 64);
    TextState state(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    DrawTextW(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(window, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

// --- Input panel ---

struct PanelState {
  // SIPF_ON in these flags records whether the panel is up. It starts docked and down.
  DWORD flags = SIPF_DOCKED;
  std::map<HWND, bool> leftUp;  // dialogs given to SHInputDialog: was the panel up when they lost activation
};

PanelState& Panel() {
  static PanelState panel;
  return panel;
}

// The host hears of every raise and lowering, not only of changes: a desktop
// host starts with its text input on while the panel counts as down.
void SetPanel(bool up) {
  // The other flags are kept, and only SIPF_ON follows the request.
  Panel().flags = up ? (Panel().flags | SIPF_ON) : (Panel().flags & ~SIPF_ON);
  CurrentHost().SetTextInput(up);
}

}  // namespace

void RegisterClasses() {
  // The static initializer runs the lambda once, so the repeated calls made for each menu level
  // and by StartShell register nothing again.
  static bool registered = [] {
    const struct {
      LPCWSTR name;
      WNDPROC proc;
    } classes[] = {{POPUP_MENU_CLASS, PopupMenuProc},
                   {MENU_BAR_CLASS, MenuBarProc},
                   {NAV_BAR_CLASS, NavigationBarProc},
                   {TOOL_TIP_CLASS, ToolTipProc}};
    for (const auto& c : classes) {
      WNDCLASSW info{};
      info.lpfnWndProc = c.proc;
      info.lpszClassName = c.name;
      RegisterClassW(&info);
    }
    return true;
  }();
  (void)registered;
}

RECT WorkArea() {
  const Surface& screen = Screen();
  // For example, a 320×240 screen at 96 DPI gives {0, 26, 320, 214}. On a screen shorter than two
  // bars, std::max keeps the bottom at the top, which leaves an empty area.
  return {0, BarHeight(), screen.width, std::max(BarHeight(), screen.height - BarHeight())};
}

bool ShellRunning() { return Nav().bar && IsWindow(Nav().bar); }

// The screen changed size: the navigation bar spans the top again, every menu
// bar the bottom, and the work area lies between them.
void FollowScreen() {
  const Surface& screen = Screen();
  if (ShellRunning()) MoveWindow(Nav().bar, 0, 0, screen.width, BarHeight(), TRUE);
  std::vector<HWND> menuBars;
  // The bar handles are gathered first and moved only after the walk over the desktop's children,
  // so the walk and the moves do not interleave.
  for (wm::Wnd* w : wm::S().desktop->children) {
    if (!w->dead && wm::SameClassName(w->cls->name, MENU_BAR_CLASS)) menuBars.push_back(w->handle);
  }
  for (HWND bar : menuBars) MoveWindow(bar, 0, screen.height - BarHeight(), screen.width, BarHeight(), TRUE);
  RECT work = WorkArea();
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
}

}  // namespace platform::shell

using namespace platform::shell;

namespace platform {

BOOL StartShell() {
  // Calling this again while the bar exists changes nothing. Once the bar is gone, a call builds a
  // new one.
  if (ShellRunning()) return TRUE;
  RegisterClasses();
  HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, NAV_BAR_CLASS, u"", WS_POPUP | WS_VISIBLE, 0, 0, Screen().width,
                             BarHeight(), nullptr, nullptr, nullptr, nullptr);
  if (!bar) return FALSE;
  Nav().bar = bar;
  RECT work = WorkArea();
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
  wm::S().shellObserver = Refresh;
  wm::S().screenObserver = FollowScreen;
  // The clock shows minutes; a tick a second keeps it at most a second late.
  SetTimer(bar, CLOCK_TIMER, 1000, nullptr);
  return TRUE;
}

HWND NavigationBar() { return ShellRunning() ? Nav().bar : nullptr; }

}  // namespace platform

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (!info || !IsWindow(info->hDlg)) {
    SetLastError(info ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Without SHIDIM_FLAGS the dialog is left as it is and the shell is not started.
  if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
  if (!platform::StartShell()) return FALSE;
  HWND dialog = info->hDlg;
  DWORD flags = info->dwFlags;
  if (flags & SHIDIF_DONEBUTTON) {
    SetWindowLongW(dialog, GWL_EXSTYLE, GetWindowLongW(dialog, GWL_EXSTYLE) | static_cast<LONG_PTR>(WS_EX_CAPTIONOKBTN));
  }
  if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
    RECT area = WorkArea();
    // This flag lets the dialog reach the screen's bottom, over the place of the menu bar.
    if (flags & SHIDIF_FULLSCREENNOMENUBAR) area.bottom = platform::Screen().height;
    LONG_PTR style = GetWindowLongW(dialog, GWL_STYLE);
    // The caption and frame styles are removed so that the dialog's client area fills the
    // rectangle. SWP_FRAMECHANGED then makes the new frame take effect.
    SetWindowLongW(dialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_BORDER | WS_DLGFRAME));
    SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  if (flags & SHIDIF_SIPDOWN) SHSipPreference(dialog, SIP_FORCEDOWN);
  // The bar now speaks for the dialog and can show its title and OK button.
  Refresh();
  return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO*) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Only these two setting changes resize the window, and only a top-level one. Anything else
  // succeeds untouched.
  if ((wParam != SPI_SETSIPINFO && wParam != SPI_SETWORKAREA) || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
    return TRUE;
  }
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return SetWindowPos(window, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                      SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL SHInputDialog(HWND dialog, UINT message, WPARAM wParam) {
  // Each dialog gets an entry when it is first deactivated, and the entry lasts until the dialog
  // is destroyed.
  auto& leftUp = Panel().leftUp;
  if (message == WM_ACTIVATE) {
    // On deactivation the panel's state is recorded. On reactivation the panel is raised again
    // only if it was up when the dialog was left.
    if (LOWORD(wParam) == WA_INACTIVE) {
      leftUp[dialog] = (Panel().flags & SIPF_ON) != 0;
    } else if (auto it = leftUp.find(dialog); it != leftUp.end() && it->second) {
      SetPanel(true);
    }
  } else if (message == WM_DESTROY) {
    leftUp.erase(dialog);
  }
  return FALSE;
}

BOOL SHSipPreference(HWND, SIPSTATE state) {
  switch (state) {
    case SIP_UP:
    case SIP_FORCEUP: SetPanel(true); return TRUE;
    case SIP_DOWN:
    case SIP_FORCEDOWN: SetPanel(false); return TRUE;
    case SIP_UNCHANGED:
    // Accepted without changing the panel.
    case SIP_INPUTDIALOG: return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL SHSipInfo(UINT action, UINT, void* param, UINT) {
  auto* info = static_cast<SIPINFO*>(param);
  if (!info || info->cbSize != sizeof(SIPINFO) || (action != SPI_GETSIPINFO && action != SPI_SETSIPINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (action == SPI_SETSIPINFO) {
    bool up = (info->fdwFlags & SIPF_ON) != 0;
    // SIPF_ON is cleared here and set again by SetPanel, so the host hears of the new state.
    Panel().flags = info->fdwFlags & ~SIPF_ON;
    SetPanel(up);
    return TRUE;
  }
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  info->fdwFlags = Panel().flags;
  info->rcVisibleDesktop = work;
  // The panel is reported as a rectangle of no height at the bottom of the work area.
  info->rcSipRect = {work.left, work.bottom, work.right, work.bottom};
  info->dwImDataSize = 0;
  info->pvImData = nullptr;
  return TRUE;
}
