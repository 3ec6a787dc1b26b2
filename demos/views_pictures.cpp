// SPDX-License-Identifier: GPL-3.0-or-later
// views_pictures [DIR]: draws the Diary view, the Graph view and the notes
// dialog with a sample diary of a few months on the headless screen and saves
// them as PNG files in DIR (made when missing; by default the folder this
// program lies in), named after the screen's size:
//   diary-WxH.png               the Diary view with every item shown
//   diary-notes-only-WxH.png    the Diary view showing the notes alone
//   graph-fahrenheit-WxH.png    the Graph view, temperatures in °F
//   graph-celsius-WxH.png       ... in °C
//   graph-bleeding-WxH.png      the Graph view in bleeding mode
//   diary-focus-WxH.png         the Diary view with the focus, its mark moved to the Bleeding column
//   graph-focus-WxH.png         the Graph view with the focus on the graph
//   graph-unit-focus-WxH.png    ... on the °C button
//   notes-WxH.png               the notes dialog of a day with a note
//   notes-cjk-WxH.png           ... whose note is in Japanese with emoji,
//                               drawn from the fonts that have them
// Today is 11 March 2024 unless LUNETTA_CLOCK says otherwise; LUNETTA_SCREEN
// sets the screen. The device root is a temporary folder (the registry holds
// the views' settings). Exits 1 when a window cannot be made or a file not written.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/clock.h"
#include "core/wstr.h"
#include "demos/picture_program.h"
#include "framework/dialog.h"
#include "platform/common_controls.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "samples/sample_diary.h"
#include "views/diary_view.h"
#include "views/graph_view.h"
#include "views/notes_dialog.h"
#include "views/view_scrolling.h"
#include "views/view_settings.h"

namespace {

// A white top-level window over the screen to hold a view.
class Host : public Window {
 public:
  BOOL Make() {
    const platform::Surface& screen = platform::Screen();
    return Create(0, nullptr, u"Lunetta", WS_POPUP | WS_VISIBLE, 0, 0, screen.width, screen.height, nullptr, nullptr,
                  nullptr);
  }
  int OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    if (message != WM_ERASEBKGND) return 0;
    views::EraseToWhite(Handle(), reinterpret_cast<HDC>(wParam));
    if (result != nullptr) *result = 1;
    return 1;
  }
};

void Pump() {
  demos::PumpMessages();
  UpdateWindow(GetDesktopWindow());
}

class Pictures {
 public:
  Pictures() {
    const platform::Surface& screen = platform::Screen();
    size_ = std::to_string(screen.width) + "x" + std::to_string(screen.height);
  }

  bool Save(const char* name, HWND window) {
    Pump();
    return demos::SavePicture(std::string(name) + "-" + size_ + ".png", window);
  }

  // `then` acts on the view before the picture: the keyboard's focus, say.
  bool Diary(UserData& store, DWORD flags, const char* name, const std::function<void(DiaryView&)>& then = {}) {
    WriteViewSetting(u"DiaryView_ShowFlags", flags);
    return ViewPicture<DiaryView>(store, name, then);
  }

  bool Graph(UserData& store, DWORD mode, DWORD unit, const char* name,
             const std::function<void(GraphView&)>& then = {}) {
    WriteViewSetting(u"GraphView_ShowFlags", mode);
    WriteViewSetting(u"TemperatureMeasure", unit);
    return ViewPicture<GraphView>(store, name, then);
  }

  bool Notes(const SYSTEMTIME& day, LPCWSTR text, const char* name) {
    Host host;
    if (!host.Make()) return false;
    NotesDialog dialog(&host);
    dialog.date = day;
    dialog.cramps = 1;
    WcsCopy(dialog.text, text);
    if (!Dialog::CreateModeless(&dialog, IDD_NOTES, &host)) return false;
    ShowWindow(dialog.Handle(), SW_SHOW);
    const bool saved = Save(name, dialog.Handle());
    DestroyWindow(dialog.Handle());
    DestroyWindow(host.Handle());
    return saved;
  }

 private:
  // The view over the whole screen, as its settings now stand, saved as a picture.
  template <typename View>
  bool ViewPicture(UserData& store, const char* name, const std::function<void(View&)>& then) {
    Host host;
    View view(store);
    RECT client{};
    if (!host.Make()) return false;
    GetClientRect(host.Handle(), &client);
    if (!view.Create(host.Handle(), 0, 0, client.right, client.bottom)) return false;
    if (then) then(view);
    const bool saved = Save(name, host.Handle());
    DestroyWindow(host.Handle());
    return saved;
  }

  std::string size_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("LUNETTA_HEADLESS", "1", 1);
  if (std::getenv("LUNETTA_CLOCK") == nullptr) setenv("LUNETTA_CLOCK", "2024-03-11T10:00", 1);
  demos::StartPictures("views_pictures", argc, argv);

  std::string error;
  if (!RegisterProgramResources(DefaultBitmapFolder(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&common);
  SYSTEMTIME today{};
  GetLocalTime(&today);
  UserData store;
  samples::FillSampleDiary(store, today);
  store.SetCurrentDay(today);

  Pictures pictures;
  const bool ok = pictures.Diary(store, DIARY_SHOW_ALL, "diary") &&
                  pictures.Diary(store, DIARY_SHOW_NOTES, "diary-notes-only") &&
                  pictures.Graph(store, GRAPH_TEMPERATURE, UNIT_FAHRENHEIT, "graph-fahrenheit") &&
                  pictures.Graph(store, GRAPH_TEMPERATURE, UNIT_CELSIUS, "graph-celsius") &&
                  pictures.Graph(store, GRAPH_BLEEDING, UNIT_FAHRENHEIT, "graph-bleeding") &&
                  pictures.Diary(store, DIARY_SHOW_ALL, "diary-focus",
                                 [](DiaryView& view) {
                                   SetFocus(view.Handle());
                                   SendMessageW(view.Handle(), WM_KEYDOWN, VK_RIGHT, 0);
                                 }) &&
                  pictures.Graph(store, GRAPH_TEMPERATURE, UNIT_FAHRENHEIT, "graph-focus",
                                 [](GraphView& view) { SetFocus(view.Handle()); }) &&
                  pictures.Graph(store, GRAPH_TEMPERATURE, UNIT_FAHRENHEIT, "graph-unit-focus",
                                 [](GraphView& view) { SetFocus(view.CelsiusButton().Handle()); }) &&
                  pictures.Notes(AddDays(today, -3), u"Headache in the evening.\r\nTook a long walk.", "notes") &&
                  pictures.Notes(AddDays(today, -3), u"夜に頭痛。長い散歩をした 🌙🌸😀\r\n★ 良く眠れた", "notes-cjk");
  return ok ? 0 : 1;
}
