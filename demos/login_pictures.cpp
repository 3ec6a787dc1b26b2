// SPDX-License-Identifier: GPL-3.0-or-later
// login_pictures [DIR]: the login, change-password, period history and About
// dialogs at 240 x 320 on the headless screen, filled in as a person would,
// saved as login.png, login_refused.png, change_password.png,
// period_history.png and about.png in DIR (made when missing; by default the
// folder this program lies in). Exits 1 when a picture cannot be made or a
// file not written.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "app/about_dialog.h"
#include "app/period_history.h"
#include "core/clock.h"
#include "demos/picture_program.h"
#include "foundation/date.h"
#include "framework/login.h"
#include "platform/common_controls.h"
#include "platform/input.h"
#include "platform/shell.h"
#include "prediction/user_data.h"
#include "resources/program_resources.h"

namespace {

using demos::PressKey;
using demos::SavePicture;

void Type(const char16_t* text) {
  while (*text) platform::input::Char(*text++);
}

void Tap(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  platform::input::StylusDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  platform::input::StylusUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Steps run one by one from a timer, so that each finds the screen painted
// after the one before.
std::deque<std::function<void()>> g_steps;

void Then(std::function<void()> step) {
  g_steps.push_back(std::move(step));
  if (g_steps.size() > 1) return;
  SetTimer(nullptr, 0, 60, [](HWND, UINT, UINT_PTR id, DWORD) {
    if (g_steps.empty()) {
      KillTimer(nullptr, id);
      return;
    }
    std::function<void()> step = std::move(g_steps.front());
    g_steps.pop_front();
    step();
    if (g_steps.empty()) KillTimer(nullptr, id);
  });
}

// A main window without views, as the dialogs see it.
class Frame : public LoginHost {
 public:
  Frame() { owner.Create(0, nullptr, u"Lunetta", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, nullptr, nullptr, nullptr); }
  ~Frame() override { DestroyWindow(owner.Handle()); }
  Window* DialogOwner() override { return &owner; }
  LPWSTR LoginUserName() override { return name; }
  MaskedPassword& LoginPassword() override { return password; }
  bool OpenUser(LPCWSTR user, LPCWSTR pw) override { return store.Open(user, DiaryKey::Handheld(pw)); }

  struct Owner : Window {
  } owner;
  WCHAR name[NAME_CHARS] = u"Ann";
  MaskedPassword password;
  UserData store;
};

HWND Front() { return GetActiveWindow(); }

void LoginPictures() {
  Frame frame;
  Then([] { Type(u"rose"); });
  Then([] { SavePicture("login.png"); });
  Then([] {
    Tap(GetDlgItem(Front(), IDC_USER_NAME));
    PressKey(VK_END);
    for (int i = 0; i < 3; ++i) PressKey(VK_BACK);
    Type(u"../Ann");
    PressKey(VK_RETURN);
  });
  Then([] { SavePicture("login_refused.png"); });
  Then([] { PressKey(VK_RETURN); });
  Then([] { PressKey(VK_ESCAPE); });
  RunLogin(frame);
}

void ChangePasswordPicture() {
  Frame frame;
  frame.password.TakePassword(u"rose");
  Then([] {
    Type(u"rose");
    PressKey(VK_TAB);
    Type(u"lily-of-the-valley");
    PressKey(VK_TAB);
    Type(u"lily");
  });
  Then([] { SavePicture("change_password.png"); });
  Then([] { PressKey(VK_ESCAPE); });
  RunChangePassword(frame);
}

void PeriodHistoryPicture() {
  Frame frame;
  SYSTEMTIME today;
  GetLocalTime(&today);
  frame.store.SetCurrentDay(AddDays(today, -12));
  Then([] {
    RECT r{};
    GetWindowRect(GetDlgItem(Front(), IDC_KIND_UPDOWN), &r);
    platform::input::StylusDown((r.left + r.right) / 2, r.top + 2);
    platform::input::StylusUp((r.left + r.right) / 2, r.top + 2);
  });
  Then([] { SavePicture("period_history.png"); });
  Then([] { PressKey(VK_ESCAPE); });
  RunPeriodHistory(frame, frame.store);
}

void AboutPicture() {
  Frame frame;
  AboutDialog about(&frame.owner);
  Then([] { SavePicture("about.png"); });
  Then([] { PressKey(VK_ESCAPE); });
  about.RunModal();
}

}  // namespace

int main(int argc, char** argv) {
  demos::StartPictures("login_pictures", argc, argv);
  setenv("LUNETTA_CLOCK", "2026-03-07T09:41", 1);  // the same clock in every picture
  std::string problem;
  if (!RegisterProgramResources(DefaultBitmapFolder(), &problem)) {
    std::fprintf(stderr, "login_pictures: %s\n", problem.c_str());
    return 1;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  platform::StartShell();
  LoginPictures();
  ChangePasswordPicture();
  PeriodHistoryPicture();
  AboutPicture();
  return demos::PicturesExitCode();
}
