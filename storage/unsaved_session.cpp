/*
 * Keeps the modified tables of a store in a per-user folder beside the users' folders and later
 * loads them back into a store. KeepUnsavedSession writes each modified table into a ".new"
 * staging folder, then writes the list of their names, and only then moves the staging folder into
 * the kept folder's place; whatever is left in staging is then deleted. ReadList decides whether a
 * kept folder counts. BringBackUnsavedSession reads every listed table into locals before it
 * touches the store. Every function except HasUnsavedSession holds UserFilesLock for the user.
 * Table indexes 0 to 3 follow the order of FILES throughout.
 */
#include "storage/unsaved_session.h"

#include <cstdio>
#include <string>
#include <utility>

#include "core/device_root.h"
#include "core/files.h"
#include "core/last_error.h"
#include "core/unicode.h"
#include "core/wstr.h"
#include "resources/strings/string_table.h"
#include "storage/backups.h"
#include "storage/data_file.h"
#include "storage/folders.h"
#include "storage/user_lock.h"
#include "storage/user_store.h"

namespace {

// In the order of UserStore::Open; the list names them without the backslash.
constexpr LPCWSTR FILES[] = {TEMPERATURE_FILE, BLEEDING_FILE, NOTES_FILE, NOTE_PAGES_FILE};
constexpr LPCWSTR LIST_FILE = u"\\Tables";

// Builds the program folder plus ".unsaved-", the folded name and suffix; for "Ann" with an empty
// suffix that is ".unsaved-ANN", and ".new" gives the staging folder. False with
// IDS_INVALID_USER_NAME for a bad name, or when AppendPath fails.
bool CopyFolder(LPCWSTR user, LPCWSTR suffix, WCHAR (&path)[MAX_PATH]) {
  if (!IsValidUserName(user)) {
    SetLastError(IDS_INVALID_USER_NAME);
    return false;
  }
  ProgramFolder(path, MAX_PATH);
  const std::u16string name = u".unsaved-" + platform::FoldedName(user) + suffix;
  return AppendPath(path, MAX_PATH, name.c_str());
}

bool InFolder(LPCWSTR folder, LPCWSTR file, WCHAR (&path)[MAX_PATH]) {
  // Copies at most MAX_PATH - 1 units and terminates the buffer itself, so an over-long folder is
  // cut rather than overrunning path.
  WcsNCopy(path, folder, MAX_PATH - 1);
  path[MAX_PATH - 1] = 0;
  return AppendPath(path, MAX_PATH, file);
}

// Maps an index in FILES order to the store's flag; any index other than 0 to 2 gives NotePages.
std::int32_t* ModifiedFlag(UserStore& store, int table) {
  switch (table) {
    case 0: return &store.TemperatureTable.modified;
    case 1: return &store.BleedingTable.modified;
    case 2: return &store.NotesTable.modified;
    default: return &store.NotePages.modified;
  }
}

bool SaveTable(UserStore& store, int table, LPCWSTR path, const DiaryKey& key) {
  // Writes with SavedGeneration + 1, the generation Save would give its next modern save, whatever
  // the key's format.
  const std::uint64_t generation = store.SavedGeneration + 1;
  switch (table) {
    case 0: return SaveDataFile(store.TemperatureTable, path, key, generation);
    case 1: return SaveDataFile(store.BleedingTable, path, key, generation);
    case 2: return SaveDataFile(store.NotesTable, path, key, generation);
    default: return store.NotePages.Save(path, key, generation);
  }
}

// Which tables the copy in folder holds; false when it has no list or a
// list this program did not write.
bool ReadList(LPCWSTR folder, bool (&listed)[4]) {
  WCHAR path[MAX_PATH];
  if (!InFolder(folder, LIST_FILE, path)) return false;
  FILE* file = OpenDeviceFile(path, "rb");
  if (!file) return false;
  std::string text;
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 4096) text.append(buffer, n);
  std::fclose(file);
  // An empty list file gives true with nothing listed.
  for (bool& b : listed) b = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // Every name must end with a newline; a last line without one rejects the whole list.
    if (end == std::string::npos) return false;  // cut short
    const std::u16string line = platform::ToUtf16(text.substr(start, end - start));
    int found = -1;
    for (int i = 0; i < 4; ++i) {
      if (line == FILES[i] + 1) found = i;
    }
    // A single unknown name rejects the list; a repeated name only sets its flag again.
    if (found < 0) return false;
    listed[found] = true;
    start = end + 1;
  }
  return true;
}

// Swaps only these three fields, so the store gets the loaded pages and b ends up holding the
// store's old ones.
void SwapPages(NotePageArray& a, NotePageArray& b) {
  std::swap(a.data, b.data);
  std::swap(a.count, b.count);
  std::swap(a.capacity, b.capacity);
}

}  // namespace

bool KeepUnsavedSession(UserStore& store, LPCWSTR user, const DiaryKey& key) {
  bool anything = false;
  for (int i = 0; i < 4; ++i) anything = anything || *ModifiedFlag(store, i) != 0;
  // Nothing modified: true without taking the lock, and any earlier copy stays as it is.
  if (!anything) return true;
  UserFilesLock lock;
  if (!lock.Lock(user)) return false;
  WCHAR folder[MAX_PATH], staging[MAX_PATH];
  if (!CopyFolder(user, u"", folder) || !CopyFolder(user, u".new", staging)) return false;
  // What a copy cut short left is of no use.
  if (IsFolder(staging)) DeleteFolderFiles(staging, u"*", true);
  if (!CreateFolderPath(staging)) {
    platform::SetFailureDetail(staging, u"the folder could not be made");
    return false;
  }
  std::int32_t before[4];
  // The flags are kept so that they can be put back after the writes, whatever SaveTable does to
  // them.
  for (int i = 0; i < 4; ++i) before[i] = *ModifiedFlag(store, i);
  std::string list;
  bool written = true;
  // Stops at the first failed write; the list is then never written, so a half-written staging
  // folder does not count.
  for (int i = 0; i < 4 && written; ++i) {
    if (before[i] == 0) continue;
    WCHAR path[MAX_PATH];
    written = InFolder(staging, FILES[i], path) && SaveTable(store, i, path, key);
    list += platform::ToUtf8(FILES[i] + 1) + "\n";
  }
  for (int i = 0; i < 4; ++i) *ModifiedFlag(store, i) = before[i];
  // The list last: a copy without it does not count.
  WCHAR listPath[MAX_PATH];
  written = written && InFolder(staging, LIST_FILE, listPath) &&
            platform::WriteFileAtomically(listPath, list.data(), list.size());
  if (written) {
    // With an earlier copy present the two folders are exchanged, so staging then holds the
    // earlier copy for the deletion below; otherwise staging is simply renamed.
    written = IsFolder(folder) ? platform::ExchangePaths(staging, folder) : MoveFileW(staging, folder);
  }
  // The deletion below may change the last-error code, so the write's code is saved and set again.
  const DWORD why = GetLastError();
  DeleteFolderFiles(staging, u"*", true);  // the earlier copy, or what failed
  SetLastError(why);
  return written;
}

bool HasUnsavedSession(LPCWSTR user) {
  WCHAR folder[MAX_PATH];
  bool listed[4];
  // Takes no lock and opens no table; a list that reads is enough.
  return CopyFolder(user, u"", folder) && ReadList(folder, listed);
}

bool BringBackUnsavedSession(UserStore& store, LPCWSTR user, const DiaryKey& key) {
  UserFilesLock lock;
  if (!lock.Lock(user)) return false;
  WCHAR folder[MAX_PATH];
  bool listed[4];
  if (!CopyFolder(user, u"", folder)) return false;
  if (!ReadList(folder, listed)) {
    SetLastError(IDS_FILE_DOES_NOT_EXIST);
    return false;
  }
  // The tables are loaded into locals first, so that a failed load leaves the store unchanged.
  RecordTable<std::int32_t> temperature, bleeding;
  RecordTable<std::uint32_t> notes;
  NotePageArray pages;
  WCHAR paths[4][MAX_PATH];
  for (int i = 0; i < 4; ++i) {
    if (!InFolder(folder, FILES[i], paths[i])) return false;
  }
  // A table the session had emptied has no file in the handheld format.
  const auto loaded = [](bool ok) { return ok || GetLastError() == IDS_FILE_DOES_NOT_EXIST; };
  // Tables that are not listed are not read, and the store keeps its own versions of them.
  if ((listed[0] && !loaded(LoadDataFile(temperature, paths[0], key))) ||
      (listed[1] && !loaded(LoadDataFile(bleeding, paths[1], key))) ||
      (listed[2] && !loaded(LoadDataFile(notes, paths[2], key))) ||
      (listed[3] && !loaded(pages.Load(paths[3], key)))) {
    return false;
  }
  if (listed[0]) store.TemperatureTable = std::move(temperature);
  if (listed[1]) store.BleedingTable = std::move(bleeding);
  if (listed[2]) store.NotesTable = std::move(notes);
  if (listed[3]) SwapPages(store.NotePages, pages);
  for (int i = 0; i < 4; ++i) {
    // Only listed tables are marked, so the next save rewrites them; unlisted tables keep their
    // flags.
    if (listed[i]) *ModifiedFlag(store, i) = 1;
  }
  // Clears PredictionValid so that the next ComputePrediction recomputes from the restored tables.
  store.PredictionValid = 0;
  return true;
}

bool DiscardUnsavedSession(LPCWSTR user) {
  UserFilesLock lock;
  if (!lock.Lock(user)) return false;
  WCHAR folder[MAX_PATH], staging[MAX_PATH];
  if (!CopyFolder(user, u"", folder) || !CopyFolder(user, u".new", staging)) return false;
  if (IsFolder(staging)) DeleteFolderFiles(staging, u"*", true);
  // True when no kept folder exists or when deleting its files succeeded.
  return !IsFolder(folder) || DeleteFolderFiles(folder, u"*", true);
}
