// A window on the desktop to try the host with: it draws a few known shapes,
// marks every stylus tap with a green square, shows the typed text, and ends
// on Escape. The real-window test drives it under Xvfb.
//
// host_demo [--title TEXT]; LUNETTA_SCALE, LUNETTA_SCREEN, LUNETTA_SCREENSHOT
// and LUNETTA_HEADLESS apply as in the diary.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "platform/gdi.h"
#include "platform/start_host.h"
#include "platform/window.h"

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

}  // namespace

int main(int argc, char** argv) {
  std::string title = "Lunetta host demo";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
      title = argv[++i];
    } else {
      std::fprintf(stderr, "usage: host_demo [--title TEXT]\n");
      return 2;
    }
  }
  if (!platform::StartHost(title)) return 1;

  WNDCLASSW wc{};
  wc.lpfnWndProc = DemoProc;
  wc.lpszClassName = u"HostDemo";
  RegisterClassW(&wc);
  std::u16string wideTitle = platform::ToUtf16(title);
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
