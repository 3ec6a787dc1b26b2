// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog manager: dialogs made from templates, their modal loop, the
// dialog class's default handling and the keyboard of dialogs.
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/last_error.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "platform/controls.h"
#include "platform/dc_scope.h"
#include "platform/dialog.h"

namespace {

// What EndDialog tells the loop of DialogBoxIndirectParamW. It lives on that
// call's stack, so the result survives the dialog window.
struct ModalLoop {
  bool ended = false;
  INT_PTR result = IDCANCEL;
  HWND owner = nullptr;  // enabled again when the dialog ends
};

struct DialogState {
  DLGPROC proc = nullptr;
  ModalLoop* loop = nullptr;  // null for modeless dialogs
  int defaultId = 0;          // set by DM_SETDEFID; 0: the button that says it is the default
  HWND lastFocus = nullptr;   // given back when the dialog is activated again
};

std::unordered_map<HWND, DialogState>& Dialogs() {
  static auto* dialogs = new std::unordered_map<HWND, DialogState>;  // usable until the process ends
  return *dialogs;
}

DialogState* StateOf(HWND dialog) {
  auto it = Dialogs().find(dialog);
  return it == Dialogs().end() ? nullptr : &it->second;
}

// Taken by the next dialog window's WM_NCCREATE.
DialogState pendingState;

bool RegisterDialogClass() {
  WNDCLASSW existing{};
  if (GetClassInfoW(nullptr, WC_DIALOG, &existing)) return true;
  WNDCLASSW c{};
  c.lpfnWndProc = DefDlgProcW;
  c.lpszClassName = WC_DIALOG;
  return RegisterClassW(&c) != 0;
}

HFONT DialogFont() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// Rounds to the nearest pixel, as the device's unit conversion does.
int Scale(int units, int base, int divisor) {
  long long n = static_cast<long long>(units) * base;
  return static_cast<int>(n >= 0 ? (n + divisor / 2) / divisor : -((-n + divisor / 2) / divisor));
}

POINT ToPixels(int x, int y) {
  LONG base = GetDialogBaseUnits();
  return {Scale(x, LOWORD(base), 4), Scale(y, HIWORD(base), 8)};
}

HWND TopLevelOf(HWND window) {
  while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
  return window;
}

bool IsTabStop(HWND control) {
  auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  return (style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE);
}

// The dialog's own child that holds `window` (the window itself when it is one).
HWND ChildOfDialog(HWND dialog, HWND window) {
  while (window && GetParent(window) != dialog) window = GetParent(window);
  return window;
}

UINT DialogCode(HWND control, MSG* msg) {
  return static_cast<UINT>(SendMessageW(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

void FocusControl(HWND control) {
  SetFocus(control);
  // An edit reached from the keyboard is ready to be typed over.
  if (GetFocus() == control && (DialogCode(control, nullptr) & DLGC_HASSETSEL)) {
    SendMessageW(control, EM_SETSEL, 0, -1);
  }
}

// Focus to where it was when the dialog was last active, else to the first tab stop.
void RestoreFocus(HWND dialog) {
  HWND focus = GetFocus();
  if (focus && IsChild(dialog, focus)) return;
  DialogState* state = StateOf(dialog);
  HWND target = state ? state->lastFocus : nullptr;
  if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  }
  if (target) SetFocus(target);
}

void SendCommand(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int DefaultId(HWND dialog) {
  LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(static_cast<std::uintptr_t>(answer)) == DC_HASDEFID ? static_cast<SHORT>(LOWORD(answer)) : IDOK;
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// Enter: the focused push button, else the default button. A disabled default
// button takes no Enter, as it takes no tap.
void PressEnter(HWND dialog, HWND focus, UINT code) {
  int id = focus && IsPushButton(code) ? GetDlgCtrlID(focus) : DefaultId(dialog);
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return;
  SendCommand(dialog, id);
}

// The visible, enabled push button whose text marks `ch` with "&", in any
// case and script.
HWND MnemonicButton(HWND dialog, WCHAR ch) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    if ((style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
    if (!(DialogCode(child, nullptr) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    WCHAR text[64];
    int length = GetWindowTextW(child, text, 64);
    for (int i = 0; i + 1 < length; ++i) {
      if (text[i] != u'&') continue;
      if (text[i + 1] == u'&') {
        ++i;
        continue;
      }
      if (platform::CaseFolded(text[i + 1]) == platform::CaseFolded(ch)) return child;
      break;
    }
  }
  return nullptr;
}

// The buttons' look follows the default id.
void SetDefaultId(HWND dialog, DialogState& state, int id) {
  auto restyle = [&](int buttonId, DWORD style) {
    HWND button = GetDlgItem(dialog, buttonId);
    if (button && IsPushButton(DialogCode(button, nullptr))) SendMessageW(button, BM_SETSTYLE, style, TRUE);
  };
  int old = DefaultId(dialog);
  state.defaultId = id;
  if (old != id) restyle(old, BS_PUSHBUTTON);
  restyle(id, BS_DEFPUSHBUTTON);
}

// Messages whose answer is what the dialog procedure returned, not 0.
bool AnswersDirectly(UINT message) {
  return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = StateOf(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      auto dc = reinterpret_cast<HDC>(wParam);
      auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT client{};
      GetClientRect(dialog, &client);
      FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_STATIC));
      return 1;
    }
    case WM_CLOSE: SendCommand(dialog, IDCANCEL); return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (state && focus && IsChild(dialog, focus)) state->lastFocus = focus;
      } else {
        RestoreFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(dialog); return 0;
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(dialog, GetFocus(), wParam ? TRUE : FALSE);
      if (target) FocusControl(target);
      return 0;
    }
    case DM_GETDEFID: {
      int id = state ? state->defaultId : 0;
      for (HWND child = GetWindow(dialog, GW_CHILD); !id && child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (DialogCode(child, nullptr) & DLGC_DEFPUSHBUTTON) id = GetDlgCtrlID(child);
      }
      return id ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID:
      if (state) SetDefaultId(dialog, *state, static_cast<int>(wParam));
      return TRUE;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(DialogFont());
    case WM_NCDESTROY: {
      LRESULT result = DefWindowProcW(dialog, message, wParam, lParam);
      Dialogs().erase(dialog);
      return result;
    }
  }
  return DefWindowProcW(dialog, message, wParam, lParam);
}

// Where a dialog of this frame size goes: see the header.
POINT Placement(LPCDLGTEMPLATEW t, HWND owner, SIZE frame) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  POINT at;
  if (t->style & DS_CENTER) {
    at = {work.left + (work.right - work.left - frame.cx) / 2, work.top + (work.bottom - work.top - frame.cy) / 2};
  } else {
    POINT origin{work.left, work.top};
    if (owner) {
      origin = {0, 0};
      ClientToScreen(owner, &origin);
    }
    POINT offset = ToPixels(t->x, t->y);
    at = {origin.x + offset.x, origin.y + offset.y};
  }
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  at.x = std::max(0, std::min<LONG>(at.x, screenWidth - frame.cx));
  at.y = std::max(0, std::min<LONG>(at.y, screenHeight - frame.cy));
  return at;
}

bool MakeControls(HWND dialog, HINSTANCE instance, LPCDLGTEMPLATEW t) {
  for (const platform::DialogItem& item : t->items) {
    POINT at = ToPixels(item.x, item.y);
    POINT size = ToPixels(item.cx, item.cy);
    HWND control = CreateWindowExW(item.exStyle, item.className, item.text ? platform::Tr(item.text) : u"",
                                   item.style | WS_CHILD, at.x, at.y, size.x, size.y, dialog,
                                   reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance, nullptr);
    if (!control) return false;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
  }
  return true;
}

HWND MakeDialog(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND owner, DLGPROC proc, LPARAM param, ModalLoop* loop) {
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!RegisterDialogClass()) return nullptr;
  owner = TopLevelOf(owner);
  POINT client = ToPixels(t->cx, t->cy);
  pendingState = DialogState{proc, loop, 0, nullptr};
  HWND dialog = CreateWindowExW(t->exStyle, WC_DIALOG, t->caption ? platform::Tr(t->caption) : u"",
                                t->style & ~WS_VISIBLE, 0, 0, client.x, client.y, owner, nullptr, instance, nullptr);
  pendingState = DialogState{};
  if (!dialog) return nullptr;

  // The template gives the client area; the frame comes around it.
  RECT frame{0, 0, client.x, client.y};
  AdjustWindowRectEx(&frame, t->style, FALSE, t->exStyle);
  SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  POINT at = Placement(t, owner, size);
  SetWindowPos(dialog, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

  if (!MakeControls(dialog, instance, t)) {
    DWORD error = GetLastError();
    DestroyWindow(dialog);
    SetLastError(error);
    return nullptr;
  }
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT focusFirst = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (focusFirst && first && IsWindow(first)) FocusControl(first);
  bool ended = loop && loop->ended;
  if ((t->style & WS_VISIBLE) && !ended) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

}  // namespace

// --- Units ---

LONG GetDialogBaseUnits() {
  // The units of the handheld's system font at 96 DPI, times the DPI's scale:
  // a template laid out for the 240-pixel screen fills the same share of a
  // high-resolution one, whatever the font's hinting makes of its larger size.
  static LONG units = 0;
  static int unitsDpi = 0;
  if (unitsDpi == platform::LogicalDpi()) return units;
  unitsDpi = platform::LogicalDpi();
  const int scale = unitsDpi / 96;
  LOGFONTW font{};
  GetObjectW(DialogFont(), sizeof font, &font);
  font.lfHeight /= scale;
  platform::GdiObject handheld(CreateFontIndirectW(&font));
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, handheld.Get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE letters{};
  GetTextExtentPoint32W(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The average over both cases, rounded.
  const int width = std::max<int>((letters.cx / 26 + 1) / 2, 1) * scale;
  const int height = std::max<int>(metrics.tmHeight, 1) * scale;
  units = static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
  return units;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect || !StateOf(dialog)) {
    SetLastError(rect ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT topLeft = ToPixels(rect->left, rect->top);
  POINT bottomRight = ToPixels(rect->right, rect->bottom);
  *rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  return TRUE;
}

// --- Making and ending dialogs ---

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND owner, DLGPROC proc, LPARAM param) {
  return MakeDialog(instance, dialog, owner, proc, param, nullptr);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND owner, DLGPROC proc,
                                LPARAM param) {
  ModalLoop loop;
  owner = TopLevelOf(owner);
  // Disabled before the dialog exists, so that nothing reaches the owner
  // while the dialog initialises; the dialog's end enables it again.
  if (owner && IsWindowEnabled(owner)) {
    loop.owner = owner;
    EnableWindow(owner, FALSE);
  }
  HWND window = MakeDialog(instance, dialog, owner, proc, param, &loop);
  if (window && !loop.ended) {
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (!loop.ended && IsWindow(window)) {
      BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got <= 0) {
        // The loops around this one must see the request too.
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!IsDialogMessageW(window, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  if (loop.owner) EnableWindow(loop.owner, TRUE);
  if (!window) return -1;
  if (IsWindow(window)) {
    if (DialogState* state = StateOf(window)) state->loop = nullptr;
    DestroyWindow(window);
  }
  return loop.ended ? loop.result : IDCANCEL;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = StateOf(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (ModalLoop* loop = state->loop) {
    loop->ended = true;
    loop->result = result;
    // Enabled before the dialog hides, so that the owner is active again.
    if (loop->owner) EnableWindow(std::exchange(loop->owner, nullptr), TRUE);
  }
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// --- The dialog class ---

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE && !StateOf(dialog)) Dialogs()[dialog] = std::exchange(pendingState, DialogState{});
  DialogState* state = StateOf(dialog);
  if (state && state->proc) {
    INT_PTR answer = state->proc(dialog, message, wParam, lParam);
    if (answer) return AnswersDirectly(message) ? answer : 0;
  }
  return DefaultHandling(dialog, message, wParam, lParam);
}

// --- Keyboard ---

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  if (previous) std::reverse(children.begin(), children.end());
  HWND from = ChildOfDialog(dialog, control);
  auto start = std::find(children.begin(), children.end(), from);
  size_t begin = start == children.end() ? 0 : static_cast<size_t>(start - children.begin()) + 1;
  for (size_t i = 0; i < children.size(); ++i) {
    HWND candidate = children[(begin + i) % children.size()];
    if (IsTabStop(candidate)) return candidate;
  }
  return nullptr;
}

BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
  if (!msg || !dialog || !StateOf(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
    UINT code = DialogCode(msg->hwnd, msg);
    bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
    if (msg->message == WM_KEYDOWN) {
      switch (msg->wParam) {
        // Only a control that asks for Tab itself keeps it: a multi-line
        // edit that wants Enter must not hold the focus for ever.
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          if (HWND next = GetNextDlgTabItem(dialog, msg->hwnd, GetKeyState(VK_SHIFT) < 0)) FocusControl(next);
          return TRUE;
        case VK_RETURN:
          if (wantsAll) break;
          PressEnter(dialog, msg->hwnd == dialog ? nullptr : msg->hwnd, code);
          return TRUE;
        case VK_ESCAPE:
          if (wantsAll) break;
          SendCommand(dialog, IDCANCEL);
          return TRUE;
      }
    }
    if (msg->message == WM_CHAR && msg->wParam >= 0x20 && !wantsAll && !(code & DLGC_WANTCHARS)) {
      if (HWND button = MnemonicButton(dialog, static_cast<WCHAR>(msg->wParam))) {
        SendMessageW(button, BM_CLICK, 0, 0);
        return TRUE;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}
