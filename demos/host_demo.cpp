// SPDX-License-Identifier: GPL-3.0-or-later
// A window on the desktop to try the host with: it draws a few known shapes,
// marks every stylus tap with a green square, shows the typed text, and ends
// on Escape. With --notes it runs the diary's Notes dialog instead, under the
// navigation bar, and prints what the dialog's members hold when it ends. The
// real-window test drives both under Xvfb.
//
// host_demo [--title TEXT] [--notes]; LUNETTA_SCALE, LUNETTA_SCREEN,
// LUNETTA_SCREENSHOT and LUNETTA_HEADLESS apply as in the diary.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "framework/dialog.h"
#include "platform/gdi.h"
#include "platform/start_host.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "resources/program_resources.h"

namespace {

std::vector<POINT> taps;
std::u16string typed;

void Fill(HDC dc, RECT r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  Fill(dc, client, RGB(255, 255, 255));
  Fill(dc, {10, 10, 110, 60}, RGB(255, 0, 0));
  Fill(dc, {20, 80, 220, 120}, RGB(0, 0, 255));
  for (const POINT& p : taps) Fill(dc, {p.x - 3, p.y - 3, p.x + 3, p.y + 3}, RGB(0, 160, 0));
  RECT text{10, 140, 230, 170};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextW(dc, typed.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  RECT hint{10, 270, 230, 310};
  SetTextColor(dc, RGB(96, 96, 96));
  DrawTextW(dc, u"Tap to leave a mark, type to write, Escape to end.", -1, &hint, DT_CENTER | DT_WORDBREAK);
  EndPaint(window, &ps);
}

LRESULT DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      taps.push_back({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_CHAR:
      if (wParam >= 0x20) {
        typed += static_cast<char16_t>(wParam);
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The Notes dialog with the members the diary keeps for it.
class NotesProbe : public Dialog {
 public:
  NotesProbe() : Dialog(IDD_NOTES, nullptr) {}
  void ExchangeData(DataExchange& exchange) override {
    ExchangeCheck(exchange, IDC_CRAMPS, cramps);
    ExchangeCheck(exchange, IDC_PMS, pms);
    ExchangeText(exchange, IDC_NOTE_TEXT, text, 128);
  }
  int OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    int result = Dialog::OnInitDialog(wParam, lParam);
    SHSipPreference(Handle(), SIP_UP);  // typing goes to the note
    return result;
  }
  int cramps = 0;
  int pms = 0;
  WCHAR text[128] = {};
};

int RunNotes(const std::u16string& title) {
  std::string error;
  if (!RegisterProgramResources(DefaultBitmapFolder(), &error)) {
    std::fprintf(stderr, "host_demo: %s\n", error.c_str());
    return 1;
  }
  platform::StartShell();
  // The owner, titled as the test looks for it, behind the dialog.
  HWND owner = CreateWindowExW(0, u"HostDemo", title.c_str(), WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  NotesProbe notes;
  INT_PTR result = owner ? notes.RunModal() : -1;
  std::printf("notes: result=%d pms=%d cramps=%d text=%s\n", static_cast<int>(result), notes.pms, notes.cramps,
              platform::ToUtf8(notes.text).c_str());
  std::fflush(stdout);
  return result == IDOK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string title = "Lunetta host demo";
  bool notes = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
      title = argv[++i];
    } else if (std::strcmp(argv[i], "--notes") == 0) {
      notes = true;
    } else {
      std::fprintf(stderr, "usage: host_demo [--title TEXT] [--notes]\n");
      return 2;
    }
  }
  if (!platform::StartHost(title)) return 1;

  WNDCLASSW wc{};
  wc.lpfnWndProc = DemoProc;
  wc.lpszClassName = u"HostDemo";
  RegisterClassW(&wc);
  std::u16string wideTitle = platform::ToUtf16(title);
  if (notes) {
    int code = RunNotes(wideTitle);
    platform::StopHost();
    return code;
  }
  HWND window = CreateWindowExW(0, u"HostDemo", wideTitle.c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "host_demo: cannot create the window\n");
    platform::StopHost();
    return 1;
  }
  SetFocus(window);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  platform::StopHost();
  return static_cast<int>(msg.wParam);
}
