// SPDX-License-Identifier: GPL-3.0-or-later
// views_demo [diary|graph] [USER]: one of the two views in a real window over
// a user's diary (no password; "Demo" when no user is given) in the device
// root, before the diary program exists. The whole screen is the view. Keys:
// d and g show the Diary and the Graph view, t and b switch the Graph view to
// temperatures and to bleeding, Escape (or closing the window) saves the diary
// and ends the program. Once shown, and again after t or b, it prints where
// today's Notes cell and today's point on the curve are, in screen pixels, for
// a person or a script to tap and drag. Exit status 0 when the diary was
// saved, 1 when it could not be opened or saved (the message says why).
#include <cstdio>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/unicode.h"
#include "framework/window.h"
#include "platform/common_controls.h"
#include "platform/start_host.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"
#include "views/diary_view.h"
#include "views/graph_view.h"

namespace {

// The words for a failure code: the program's text, else the system's.
std::string Words(DWORD code) {
  if (LPCWSTR text = StringTableText(code)) return platform::ToUtf8(text);
  if (LPCWSTR text = platform::SystemErrorText(code)) return platform::ToUtf8(text);
  return "error " + std::to_string(code);
}

// The window that holds the two views on top of each other, as the main
// frame will: the current one is brought to the top.
class Frame : public Window {
 public:
  explicit Frame(UserData& store) : store_(store), diary_(store), graph_(store) {}

  BOOL Make(bool showGraph) {
    showGraph_ = showGraph;
    return Create(0, nullptr, u"Lunetta views", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                  GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr);
  }

  int OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    switch (message) {
      case WM_CREATE: {
        RECT c;
        GetClientRect(Handle(), &c);
        const bool made = graph_.Create(Handle(), 0, 0, c.right, c.bottom) &&
                          diary_.Create(Handle(), 0, 0, c.right, c.bottom);
        if (made) Show(showGraph_);
        if (result != nullptr) *result = made ? 0 : -1;
        return 1;
      }
      case WM_KEYDOWN:
        if (wParam != VK_ESCAPE) return 0;
        DestroyWindow(Handle());
        if (result != nullptr) *result = 0;
        return 1;
      case WM_CHAR:
        if (wParam == u'd' || wParam == u'g') {
          Show(wParam == u'g');
        } else if (wParam == u't' || wParam == u'b') {
          if (wParam == u't') graph_.SetTemperatureMode(1);
          if (wParam == u'b') graph_.SetBleedingMode(1);
          UpdateWindow(graph_.Graph().Handle());
          PrintTargets();
        } else {
          return 0;
        }
        if (result != nullptr) *result = 0;
        return 1;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        return 0;
    }
  }

  // Where today's Notes cell (first column of its row) and today's point are.
  void PrintTargets() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const int h = diary_.RowHeight();
    POINT cell{h / 2, DayDiff(now, diary_.FirstDay()) * h + h / 2};
    ClientToScreen(diary_.Agenda().Handle(), &cell);
    std::printf("notes cell of today: %ld %ld\n", static_cast<long>(cell.x), static_cast<long>(cell.y));
    GraphControl& g = graph_.Graph();
    RECT r{};
    GetClientRect(g.Handle(), &r);
    const int k = g.Selected();
    const std::int32_t value =
        graph_.GetShowFlags() == GRAPH_TEMPERATURE ? graph_.GetTemperatureInUnit(now) : store_.GetBleeding(now);
    const double span = g.Highest() - g.Lowest();
    POINT point{graph_.LeftMargin() - graph_.DayWidth() / 2 + k * graph_.DayWidth(),
                span > 0 ? static_cast<LONG>(r.bottom - (value - g.Lowest()) * r.bottom / span) : 0};
    ClientToScreen(g.Handle(), &point);
    std::printf("point of today: %ld %ld\n", static_cast<long>(point.x), static_cast<long>(point.y));
    std::fflush(stdout);
  }

  void Show(bool graph) {
    if (graph) {
      graph_.SetFirstDay(AddDays(diary_.FirstDay(), 3));
      SetWindowPos(graph_.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      graph_.Refresh();
      SetFocus(Handle());
    } else {
      diary_.SetFirstDay(AddDays(graph_.FirstDay(), -3));
      SetWindowPos(diary_.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      diary_.Refresh();
      SetFocus(Handle());
    }
  }

 private:
  UserData& store_;
  DiaryView diary_;
  GraphView graph_;
  bool showGraph_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const bool graph = argc > 1 && std::strcmp(argv[1], "graph") == 0;
  if (argc > 3 || (argc > 1 && !graph && std::strcmp(argv[1], "diary") != 0)) {
    std::fprintf(stderr, "usage: views_demo [diary|graph] [USER]\n");
    return 2;
  }
  const std::u16string user = platform::ToUtf16(argc > 2 ? argv[2] : "Demo");
  std::string error;
  if (!RegisterProgramResources(DefaultBitmapFolder(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&common);
  UserData store;
  if (!store.Open(user.c_str(), DiaryKey())) {
    std::fprintf(stderr, "views_demo: the diary cannot be read: %s\n", Words(GetLastError()).c_str());
    return 1;
  }
  if (!platform::StartHost("Lunetta views")) return 1;
  int status = 0;
  {
    Frame frame(store);
    if (!frame.Make(graph)) {
      std::fprintf(stderr, "views_demo: cannot create the window\n");
      status = 1;
    } else {
      SetFocus(frame.Handle());
      MSG msg;
      // Everything painted first: the graph places its points as it paints.
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      frame.PrintTargets();
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      if (IsWindow(frame.Handle())) DestroyWindow(frame.Handle());
    }
  }
  platform::StopHost();
  if (!store.Save(user.c_str(), DiaryKey())) {
    std::fprintf(stderr, "views_demo: the diary could not be saved: %s\n", Words(GetLastError()).c_str());
    return 1;
  }
  return status;
}
