#include "app/background_save.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

BackgroundSave::~BackgroundSave() {
  while (child_ > 0 && waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

BackgroundSave::Started BackgroundSave::Start(UserData& store, LPCWSTR user, const DiaryKey& key) {
  if (child_ > 0) {
    Collect(store, false);
    if (child_ > 0) return Started::BUSY;
  }
  const bool temperature = store.TemperatureTable.modified != 0;
  const bool bleeding = store.BleedingTable.modified != 0;
  const bool notes = store.NotesTable.modified != 0;
  const bool pages = store.NotePages.modified != 0;
  if (!temperature && !bleeding && !notes && !pages) return Started::NOTHING_TO_SAVE;

  const pid_t child = fork();
  if (child < 0) return Started::FAILED;
  if (child == 0) {
    const bool saved = store.Save(user, key);
    // No exit handlers: they belong to the program. 2: saved, and a file
    // another program had changed was kept aside.
    _exit(!saved ? 1 : store.KeptAside.empty() ? 0 : 2);
  }
  child_ = child;
  user_ = user;
  temperature_ = temperature;
  bleeding_ = bleeding;
  notes_ = notes;
  pages_ = pages;
  generationTaken_ = key.Format() == DataFormat::MODERN;
  if (generationTaken_) ++store.SavedGeneration;
  store.TemperatureTable.modified = 0;
  store.BleedingTable.modified = 0;
  store.NotesTable.modified = 0;
  store.NotePages.modified = 0;
  return Started::STARTED;
}

bool BackgroundSave::Collect(UserData& store, bool wait) {
  if (child_ <= 0) return true;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(child_, &status, wait ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) return true;  // still writing
  child_ = -1;
  if (done > 0 && WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2)) {
    keptAside_ = keptAside_ || WEXITSTATUS(status) == 2;
    store.RefreshStamps(user_.c_str());  // the child's files are the session's own
    return true;
  }
  // Failed, killed, or gone without a status: its tables are written again,
  // and its generation too (the set it staged was never committed).
  if (generationTaken_) --store.SavedGeneration;
  if (temperature_) store.TemperatureTable.modified = 1;
  if (bleeding_) store.BleedingTable.modified = 1;
  if (notes_) store.NotesTable.modified = 1;
  if (pages_) store.NotePages.modified = 1;
  return false;
}
