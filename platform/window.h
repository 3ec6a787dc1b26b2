// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and messages: the handheld's window manager, as the program uses it.
//
// Window classes and procedures, parent/child trees with z-order, one
// posted-message queue with timers, painting through invalid rectangles, and
// stylus and key input from the host (platform/input.h). Everything runs on
// the one user-interface thread; SendMessageW is a direct call of the
// procedure. Message numbers, styles and other constants that the program
// relies on have the device's values; the rest are ours.
//
// How windows behave here (where the device leaves a choice):
// - A new child window goes to the bottom of its siblings (so a dialog's first
//   control is its topmost, as its tab order expects); a new top-level window
//   goes to the top. Owned windows are kept above their owner.
// - Windows are drawn back to front: a window is painted before its children
//   and before the windows above it, and whatever a window's paint may cover
//   is invalidated with it. A device context clips to the window's rectangle
//   inside its ancestors' client areas.
// - GetMessageW makes WM_PAINT only when no posted message is waiting, and
//   WM_TIMER only when no window needs painting.
// - A quit request ends every nested message loop: GetMessageW returns 0 to a
//   loop run inside a window procedure without using the request up, so the
//   loops around it see it too; the outermost loop uses it up.
// - Double taps arrive as two taps; nothing asks for double clicks.
// - FindWindowW and SetForegroundWindow also reach top-level windows of other
//   programs on the same device root; nothing else crosses processes.
#pragma once

#include <cstdint>

#include "platform/accelerator_resources.h"
#include "core/types.h"
#include "platform/gdi.h"

using LONG_PTR = std::intptr_t;  // wide enough for a procedure address
using UINT_PTR = std::uintptr_t;
using ATOM = WORD;
using SHORT = std::int16_t;
using LPVOID = void*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD tickCount);

constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
constexpr WPARAM MAKEWPARAM(int low, int high) {
  return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
// Stylus coordinates in lParam are signed: a captured stylus may be left of or above the window.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lp))); }

// --- Messages ----------------------------------------------------------------

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;   // lParam: CREATESTRUCTW*; -1 fails the creation
inline constexpr UINT WM_DESTROY = 0x0002;  // to the window, then to its children
inline constexpr UINT WM_MOVE = 0x0003;     // lParam: client origin in parent client coordinates
inline constexpr UINT WM_SIZE = 0x0005;     // lParam: client width, height
inline constexpr UINT WM_ACTIVATE = 0x0006;  // LOWORD(wParam): WA_*; lParam: the other window
inline constexpr UINT WM_SETFOCUS = 0x0007;   // wParam: the window that lost the focus
inline constexpr UINT WM_KILLFOCUS = 0x0008;  // wParam: the window that gets the focus
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;  // default: DestroyWindow
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;  // wParam: HDC; default: fill with the class brush
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;  // default: passed to the parent
inline constexpr UINT WM_NCCREATE = 0x0081;  // before WM_CREATE; FALSE fails the creation
inline constexpr UINT WM_NCDESTROY = 0x0082;  // the last message, children first
inline constexpr UINT WM_NCPAINT = 0x0085;    // default: draws border and caption
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;    // only while a standard scroll bar is held
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;  // wParam: HT*; lParam: screen point
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_KEYDOWN = 0x0100;  // wParam: virtual key
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;  // wParam: UTF-16 code unit
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;  // LOWORD(wParam): id; HIWORD: code (1 from accelerators)
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;  // wParam: timer id; lParam: TIMERPROC or 0
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;  // wParam: HDC; lParam: the control
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;    // lParam: client point; wParam: MK_LBUTTON while down
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;  // never generated
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;  // lParam: the window that gets the capture
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr WPARAM MK_LBUTTON = 0x0001;

// WM_ACTIVATE
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE
inline constexpr WPARAM SIZE_RESTORED = 0;

// Where a stylus hit a window (WM_NCLBUTTONDOWN / WM_NCLBUTTONUP).
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTBORDER = 18;

// --- Styles ------------------------------------------------------------------

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;  // always in effect
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;  // always in effect
inline constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME: a title bar
inline constexpr DWORD WS_BORDER = 0x00800000;   // one-pixel black frame
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;  // two-pixel sunken edge
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;  // one-pixel grey edge
// Neither a tap nor showing it activates the window: drop-downs and menus take
// the stylus while the window that opened them keeps activation and focus.
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// Class styles. Redraw-on-resize and double clicks are accepted and change nothing.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// --- Structures --------------------------------------------------------------

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;  // bytes for GetWindowLongW / SetWindowLongW at offsets 0, 8, ...
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, or a COLOR_* index + 1; null: no erasing
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;  // a child's control id
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // GetTickCount when it was queued
  POINT pt;    // stylus position (screen) when it was queued
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND returned 0)
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// --- Window classes ----------------------------------------------------------

// Class names compare without regard to ASCII case. Registering a name twice
// fails (ERROR_CLASS_ALREADY_EXISTS).
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// Fails while windows of the class exist.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);
int GetClassNameW(HWND window, LPWSTR name, int maxCount);

// --- Creating and destroying -------------------------------------------------

// Sends WM_NCCREATE, then WM_CREATE (both with the CREATESTRUCTW), then
// WM_SIZE and WM_MOVE, and shows the window when the style has WS_VISIBLE.
// CW_USEDEFAULT in x or width gives a top-level window the work area. Fails
// (null, last error set) for an unknown class, a child without a valid
// parent, or a creation message that refused.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys the windows it owns first, sends WM_DESTROY to the window and then
// to its children (parents first), WM_NCDESTROY children first, kills its
// timers and drops its focus, capture and activation.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// --- Procedures --------------------------------------------------------------

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
// Values are as wide as a pointer, so that a procedure fits (GWL_WNDPROC).
// Offsets 0 and up address the class's extra bytes, sizeof(LONG_PTR) apart.
LONG_PTR GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);

// --- Messages ----------------------------------------------------------------

// Calls the window's procedure at once and returns its result; 0 for an
// invalid window (last error ERROR_INVALID_WINDOW_HANDLE).
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message; a null window queues it for the thread (DispatchMessageW ignores it).
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits for the next message for `window` (null: any) within min..max (0, 0:
// any). Returns 0 for WM_QUIT, else nonzero; -1 for an invalid filter window.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Returns when a message may be waiting.
BOOL WaitMessage();
// Printable characters come from the host's text input as WM_CHAR already;
// this adds WM_CHAR for the keys that type control characters (Backspace,
// Tab, Enter, Escape). Nonzero when it queued one.
BOOL TranslateMessage(const MSG* msg);
// WM_TIMER with a TIMERPROC calls that instead of the window procedure.
LRESULT DispatchMessageW(const MSG* msg);

// --- Accelerators ------------------------------------------------------------

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// The table registered under the name (platform/accelerator_resources.h);
// a process has one module, so the instance is not looked at. Such a table
// lives as long as the process and need not be destroyed.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// For WM_KEYDOWN (virtual keys, modifiers as GetKeyState has them) or WM_CHAR
// (character entries) that the table has: sends WM_COMMAND (command, 1) to
// `window` and returns nonzero.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* msg);

// --- Timers ------------------------------------------------------------------

// Replaces the window's timer of the same id. Without a window the id is
// chosen and returned. 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// --- The tree, its geometry and its texts ------------------------------------

// A child's parent; a popup's owner; null for other top-level windows.
HWND GetParent(HWND window);
inline constexpr UINT GW_HWNDFIRST = 0;  // topmost sibling
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;  // the sibling below
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;  // topmost child
HWND GetWindow(HWND window, UINT relation);
// The root that top-level windows lie on; it paints the screen's background.
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND window);
BOOL IsWindowVisible(HWND window);  // the window and all its ancestors
BOOL IsWindowEnabled(HWND window);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
LRESULT SendDlgItemMessageW(HWND parent, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND parent, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND parent, int id, LPWSTR text, int maxCount);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;  // shown over the work area
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
// Returns whether the window was visible before. Showing a top-level window
// activates it unless the command says not to.
BOOL ShowWindow(HWND window, int command);
// Returns whether the window was disabled before. A disabled window and its
// children get no stylus or key input; disabling drops focus and capture
// inside it. Enabling a top-level window while none is active activates it.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL BringWindowToTop(HWND window);

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// x, y in the parent's client coordinates (screen for top-level windows).
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates, frame included
BOOL GetClientRect(HWND window, RECT* rect);  // (0, 0, width, height) of the client area
// The frame rectangle around a client rectangle for windows of the style.
// There are no menus in windows here; `menu` is not looked at.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// From one window's client coordinates to another's (null: the screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The deepest visible window under a screen point.
HWND WindowFromPoint(POINT point);
// The topmost visible child under a point in the parent's client coordinates,
// or the parent itself; null outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point);

// Through WM_SETTEXT and WM_GETTEXT, so that a control may keep its own text.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR text, int maxCount);
int GetWindowTextLengthW(HWND window);

// Among the top-level windows of this program first, then of the other
// programs on the same device root; either name may be null to match any.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

// --- Focus, activation, capture, keys ----------------------------------------

HWND SetFocus(HWND window);  // returns the window that had it
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// Activates the window and brings it and the windows it owns to the top. The
// lowest bit of the handle may be set (it means the owned windows come too,
// which they always do). A window of another program is asked to come forward
// in that program.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  // Alt
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_APPS = 0x5D;  // the Menu key
inline constexpr UINT VK_F1 = 0x70;    // F1 to F12 follow on; F1 is the handheld's left soft key
inline constexpr UINT VK_F10 = 0x79;
// Letters and digits are their upper-case ASCII codes ('A' = 0x41).
// High bit set while the key is down, as of the key messages taken from the queue so far.
SHORT GetKeyState(int virtualKey);

// --- Painting ----------------------------------------------------------------

// rect null: the whole client area. erase: the next BeginPaint sends WM_ERASEBKGND.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Paints the window and its children that need it, at once.
BOOL UpdateWindow(HWND window);
// Validates the update rectangle and returns a context clipped to it.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A context of the client area (window null: the whole screen); GetWindowDC
// includes the frame. Give it back with ReleaseDC.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// --- System metrics and colours ----------------------------------------------

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
// 0 for an index it does not know.
int GetSystemMetrics(int index);

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_STATIC = 25;
inline constexpr int COLOR_STATICTEXT = 26;
// 0 (black) for an index it does not know.
COLORREF GetSysColor(int index);
// A stock brush of the colour: never to be deleted. Null for an unknown index.
HBRUSH GetSysColorBrush(int index);

inline constexpr UINT SPI_SETWORKAREA = 47;
inline constexpr UINT SPI_GETWORKAREA = 48;
// The work area (RECT* in param): where maximised and default-sized top-level
// windows go. The whole screen unless a shell reserves bands of it.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID param, UINT winIni);

// --- Last-error codes of the window manager ----------------------------------

inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_INVALID_ACCEL_HANDLE = 1403;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
inline constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;
