// program_pictures [DIR]: the screens of both programs' resources at 240 x 320
// on the headless screen, saved as PNG files in DIR (made when missing; by
// default the folder this program lies in):
//   menu_bar.png  the main window's menu bar with Tools and Options open
// Exits 1 when something cannot be made or a file not written.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/shell.h"
#include "platform/surface.h"
#include "resources/program_resources.h"

namespace {

std::string g_folder;
bool g_failed = false;

std::string DefaultFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, size_t(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

void Save(const char* name) {
  std::string path = g_folder + "/" + name;
  if (!platform::SaveScreenshot(path)) {
    std::fprintf(stderr, "program_pictures: cannot write %s\n", path.c_str());
    g_failed = true;
    return;
  }
  std::printf("%s\n", path.c_str());
}

void Key(UINT key) {
  platform::input::KeyDown(key);
  platform::input::KeyUp(key);
}

// Runs the loop until nothing waits but timers.
void Settle() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A plain main window: white, titled as the diary's.
HWND MakeMainWindow() {
  WNDCLASSW c{};
  c.lpfnWndProc = DefWindowProcW;
  c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  c.lpszClassName = u"ProgramPictures";
  RegisterClassW(&c);
  return CreateWindowExW(0, c.lpszClassName, u"Lunetta", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

// The menu bar as the Diary view shows it: its five buttons, notes and
// bleeding checked. Then Tools is tapped and Options opened with the keys;
// the picture is taken from a timer once the menus are painted.
void MenuBarPicture() {
  HWND frame = MakeMainWindow();
  SHMENUBARINFO info{};
  info.cbSize = sizeof(info);
  info.hwndParent = frame;
  info.nToolBarId = IDR_MENU_BAR;
  info.nBmpId = IDB_MENU_BAR;
  info.cBmpImages = MENU_BAR_IMAGE_COUNT;
  if (!frame || !SHCreateMenuBar(&info)) {
    std::fprintf(stderr, "program_pictures: no menu bar\n");
    g_failed = true;
    return;
  }
  HWND bar = info.hwndMB;
  SendMessageW(bar, TB_SETTOOLTIPS, MENU_BAR_BUTTON_COUNT, reinterpret_cast<LPARAM>(MENU_BAR_TOOL_TIPS));
  const struct {
    UINT command;
    BYTE state;
  } buttons[] = {{ID_SHOW_NOTES, TBSTATE_ENABLED | TBSTATE_CHECKED},
                 {ID_SHOW_BLEEDING, TBSTATE_ENABLED | TBSTATE_CHECKED},
                 {ID_SHOW_PERIOD, TBSTATE_ENABLED},
                 {ID_SHOW_OVULATION, TBSTATE_ENABLED},
                 {ID_SHOW_PREGNANCY, TBSTATE_ENABLED}};
  for (auto [command, state] : buttons) {
    TBBUTTONINFOW button{};
    button.cbSize = sizeof(button);
    button.dwMask = TBIF_STATE | TBIF_STYLE;
    button.fsState = state;
    button.fsStyle = TBSTYLE_CHECK;
    SendMessageW(bar, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&button));
  }
  HMENU tools = GetSubMenu(reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0)), 0);
  CheckMenuItem(tools, ID_SHOW_NOTES, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(tools, ID_SHOW_BLEEDING, MF_BYCOMMAND | MF_CHECKED);
  EnableMenuItem(tools, ID_SHOW_TEMPERATURE, MF_BYCOMMAND | MF_GRAYED);
  Settle();

  RECT barRect{};
  GetWindowRect(bar, &barRect);
  platform::input::StylusDown(12, barRect.top + 12);
  platform::input::StylusUp(12, barRect.top + 12);
  for (UINT key : {VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT}) Key(key);
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Save("menu_bar.png");
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  });
  Settle();  // the menu runs inside the bar's tap, and has ended when this returns
  DestroyWindow(frame);
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  g_folder = argc > 1 ? argv[1] : DefaultFolder();
  std::error_code error;
  std::filesystem::create_directories(g_folder, error);
  // Top-level windows are published in the device root: keep ours out of the user's.
  static char root[] = "/tmp/program-pictures-XXXXXX";
  if (mkdtemp(root)) {
    setenv("LUNETTA_ROOT", root, 1);
    setenv("LUNETTA_CLOCK", "2026-03-07T09:41", 1);  // the same clock in every picture
    std::atexit([] { std::filesystem::remove_all(root); });
  }
  std::string problem;
  if (!RegisterProgramResources(DefaultBitmapFolder(), &problem)) {
    std::fprintf(stderr, "program_pictures: %s\n", problem.c_str());
    return 1;
  }
  platform::StartShell();
  MenuBarPicture();
  return g_failed ? 1 : 0;
}
