// Pictures of the Backup and Restore dialogs as both programs show them:
//   backup_dialog.png    the Backup dialog with the date and time offered
//   restore_dialog.png   the diary's Restore dialog with two backups
//   restore_program.png  the restore program's, with "Start Lunetta after restore"
//   no_backups.png       what the Restore dialog says without backups
// Usage: backup_pictures [FOLDER] (default: the program's folder). Exits 1
// when a picture cannot be written.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backup/backup_dialogs.h"
#include "framework/dialog_host.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/shell.h"
#include "resources/program_resources.h"

namespace {

std::string g_folder = ".";
bool g_failed = false;

struct Shot {
  std::string name;
  UINT thenKey;
};
std::vector<Shot> g_shots;

// Each tick takes the next picture of whatever loop runs, then presses the key
// that ends what it shows.
void TakeNext(HWND, UINT, UINT_PTR, DWORD) {
  if (g_shots.empty()) return;
  const Shot shot = g_shots.front();
  g_shots.erase(g_shots.begin());
  const std::string path = g_folder + "/" + shot.name;
  if (platform::SaveScreenshot(path)) {
    std::printf("%s\n", path.c_str());
  } else {
    std::fprintf(stderr, "backup_pictures: cannot write %s\n", path.c_str());
    g_failed = true;
  }
  platform::input::KeyDown(shot.thenKey);
  platform::input::KeyUp(shot.thenKey);
}

// The restore program's owner: a window without views.
class Owner : public Window, public DialogHost {
 public:
  Window* DialogOwner() override { return this; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    g_folder = argv[1];
  } else {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) g_folder = std::filesystem::path(std::string(exe, size_t(n))).parent_path().string();
  }
  std::error_code error;
  std::filesystem::create_directories(g_folder, error);
  static char root[] = "/tmp/backup-pictures-XXXXXX";
  if (!mkdtemp(root)) return 1;
  setenv("LUNETTA_ROOT", root, 1);
  setenv("LUNETTA_CLOCK", "2006-05-23T12:03", 1);
  std::atexit([] { std::filesystem::remove_all(root); });

  std::string problem;
  if (!RegisterProgramResources(DefaultBitmapFolder(), &problem)) {
    std::fprintf(stderr, "backup_pictures: %s\n", problem.c_str());
    return 1;
  }
  platform::StartShell();
  Owner owner;
  owner.Create(0, nullptr, u"Lunetta", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
               nullptr, nullptr, nullptr);
  SetTimer(nullptr, 0, 100, TakeNext);

  g_shots.push_back({"no_backups.png", VK_RETURN});
  RestoreDialog(u"Ann", 0, &owner).RunModal();

  g_shots.push_back({"backup_dialog.png", VK_ESCAPE});
  BackupDialog(&owner).RunModal();

  BackupUser(u"Ann", u"23-May-2006 12-03");
  BackupUser(u"Ann", u"before holiday");
  g_shots.push_back({"restore_dialog.png", VK_ESCAPE});
  RestoreDialog(u"Ann", 0, &owner).RunModal();

  g_shots.push_back({"restore_program.png", VK_ESCAPE});
  RestoreDialog program(u"Ann", 1, &owner);
  RunModelessDialog(owner, program, IDD_RESTORE, true, nullptr, [] { return true; });
  DestroyWindow(owner.Handle());
  return g_failed ? 1 : 0;
}
