// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the Backup and Restore dialogs as both programs show them:
//   backup_dialog.png    the Backup dialog with the date and time offered
//   restore_dialog.png   the diary's Restore dialog with two backups
//   restore_program.png  the restore program's, with "Start Lunetta after restore"
//   no_backups.png       what the Restore dialog says without backups
// Usage: backup_pictures [FOLDER] (default: the program's folder). Exits 1
// when a picture cannot be written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backup/backup_dialogs.h"
#include "demos/picture_program.h"
#include "framework/dialog_host.h"
#include "platform/shell.h"
#include "resources/program_resources.h"

namespace {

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
  demos::SavePicture(shot.name);
  demos::PressKey(shot.thenKey);
}

// The restore program's owner: a window without views.
class Owner : public Window, public DialogHost {
 public:
  Window* DialogOwner() override { return this; }
};

}  // namespace

int main(int argc, char** argv) {
  // The restore dialogs list the backups of a diary of its own.
  if (!demos::StartPictures("backup_pictures", argc, argv)) return 1;
  setenv("LUNETTA_CLOCK", "2006-05-23T12:03", 1);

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
  return demos::PicturesExitCode();
}
