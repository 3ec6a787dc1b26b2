#include "storage/user_store.h"

#include "core/clock.h"
#include "core/file_set.h"
#include "core/files.h"
#include "core/last_error.h"
#include "core/wstr.h"
#include "resources/strings/string_table.h"
#include "storage/data_file.h"
#include "storage/folders.h"
#include "storage/user_lock.h"

bool UserDataListener::OnDayChanging(UserStore*, const SYSTEMTIME*, const SYSTEMTIME*) { return true; }
void UserDataListener::OnDayChanged(UserStore*, const SYSTEMTIME*, const SYSTEMTIME*) {}
bool UserDataListener::OnTemperatureChanging(UserStore*, std::int32_t, std::int32_t) { return true; }
void UserDataListener::OnTemperatureChanged(UserStore*, std::int32_t) {}
bool UserDataListener::OnBleedingChanging(UserStore*, std::int32_t, std::int32_t) { return true; }
void UserDataListener::OnBleedingChanged(UserStore*, std::int32_t) {}
bool UserDataListener::OnNoteMarksChanging(UserStore*, std::uint32_t, std::uint32_t) { return true; }
void UserDataListener::OnNoteMarksChanged(UserStore*, std::uint32_t) {}
bool UserDataListener::OnNoteTextChanging(UserStore*, LPCWSTR, LPCWSTR) { return true; }
void UserDataListener::OnNoteTextChanged(UserStore*, LPCWSTR) {}

namespace {

// The path of one of user's files; false for a name that cannot be a folder.
bool FilePath(LPCWSTR user, LPCWSTR file, WCHAR (&path)[MAX_PATH]) {
  return UserFolder(user, path, MAX_PATH) && AppendPath(path, MAX_PATH, file);
}

bool IsAfterToday(const SYSTEMTIME& day) {
  SYSTEMTIME today{};
  GetLocalTime(&today);
  return IsLater(day, today);
}

}  // namespace

int FirstMismatchedFile(const DataFileStamp (&stamps)[4]) {
  bool anyModern = false, anyHandheld = false;
  std::uint64_t newest = 0;
  for (const DataFileStamp& s : stamps) {
    if (s.format == DataFormat::MODERN) {
      anyModern = true;
      if (s.generation > newest) newest = s.generation;
    } else if (s.present) {
      anyHandheld = true;
    }
  }
  if (!anyModern) return -1;
  std::uint64_t previous = newest;
  for (int i = 0; i < 4; ++i) {
    const bool modern = stamps[i].format == DataFormat::MODERN;
    if (anyHandheld) {
      if (modern && stamps[i].generation != newest) return i;
      continue;
    }
    const std::uint64_t g = modern ? stamps[i].generation : 0;
    if (g > previous || newest - g > 1) return i;
    previous = g;
  }
  return -1;
}

UserStore::UserStore() { GetLocalTime(&CurrentDay); }

UserStore::~UserStore() { Close(); }

bool UserStore::Open(LPCWSTR user, const DiaryKey& key) {
  platform::ClearFailureDetail();
  UserFilesLock lock;  // never half of another program's save
  if (!lock.Lock(user)) return false;
  WCHAR paths[4][MAX_PATH];
  constexpr LPCWSTR FILES[] = {TEMPERATURE_FILE, BLEEDING_FILE, NOTES_FILE, NOTE_PAGES_FILE};
  constexpr size_t RECORD_SIZES[] = {DATA_FILE_RECORD_SIZE, DATA_FILE_RECORD_SIZE, DATA_FILE_RECORD_SIZE,
                                     NOTE_PAGE_RECORD_SIZE};
  for (int i = 0; i < 4; ++i) {
    if (!FilePath(user, FILES[i], paths[i])) return false;
  }
  // What an interrupted save left is finished or removed first: the tables
  // read are all of one save.
  WCHAR folder[MAX_PATH];
  if (!UserFolder(user, folder, MAX_PATH) || !platform::RecoverFolder(folder)) return false;
  for (int i = 0; i < 4; ++i) stamps_[i] = platform::StampOf(paths[i]);
  DataFileStamp formats[4];  // what each file was: format and save
  int failed = -1;
  if (!LoadDataFile(TemperatureTable, paths[0], key, &formats[0])) {
    failed = 0;
  } else if (!LoadDataFile(BleedingTable, paths[1], key, &formats[1])) {
    failed = 1;
  } else if (!LoadDataFile(NotesTable, paths[2], key, &formats[2])) {
    failed = 2;
  } else if (!NotePages.Load(paths[3], key, &formats[3])) {
    failed = 3;
  } else if ((failed = FirstMismatchedFile(formats)) >= 0) {
    // One literal: the catalogue finds the cause by its whole text.
    platform::SetFailureDetail(paths[failed],
                               u"it is from another save of the diary than the others, or one of them is missing");
    SetLastError(IDS_FILES_MISMATCHED);
  }
  if (failed >= 0) {
    const DWORD code = GetLastError();
    // A file that does not open with the password looks like a wrong
    // password; when the same password opens another of her files, it is
    // this file that is damaged, and the user must not be told to try
    // another one. A handheld file proves the password by a record that
    // opens, a modern one by its key check, records or not.
    if (code == IDS_USER_PASSWORD_INVALID) {
      bool proven = false;
      for (int i = 0; i < 4 && !proven; ++i) {
        DataFileRecords other;
        proven = i != failed && ReadDataFile(paths[i], key, RECORD_SIZES[i], i != 3, &other) &&
                 (other.size > 0 || other.stamp.format == DataFormat::MODERN);
      }
      if (proven) {
        platform::SetFailureDetail(paths[failed], u"it does not open with the password that opens the other files");
        SetLastError(IDS_FILE_CORRUPTED);
      } else {
        // What the other files' reads said of themselves is no part of a
        // wrong password.
        platform::ClearFailureDetail();
        SetLastError(code);
      }
    }
    // The tables after the failing file would still hold the previous user's
    // records, and a later Save under this name would write them into her
    // folder: leave every table empty and unmodified instead.
    const DWORD why = GetLastError();
    const std::int32_t wasOpen = IsOpen;
    Close();
    IsOpen = wasOpen;
    PredictionValid = 0;
    SetLastError(why);
    return false;
  }
  IsOpen = 1;
  PredictionValid = 0;
  SavedGeneration = 0;
  bool anyHandheld = false, anyModern = false;
  for (const DataFileStamp& stamp : formats) {
    if (stamp.format == DataFormat::MODERN && stamp.generation > SavedGeneration) SavedGeneration = stamp.generation;
    if (stamp.present && stamp.format == DataFormat::HANDHELD) anyHandheld = true;
    if (stamp.format == DataFormat::MODERN) anyModern = true;
  }
  // What a conversion or a save cut short left behind is made whole by the
  // next save.
  bool uneven = false;
  for (const DataFileStamp& stamp : formats) {
    if (anyModern && (stamp.format != DataFormat::MODERN || stamp.generation != SavedGeneration)) uneven = true;
  }
  if (key.Format() == DataFormat::MODERN && (anyHandheld || uneven)) MarkAllModified();
  return true;
}

bool UserStore::Save(LPCWSTR user, const DiaryKey& key) {
  platform::ClearFailureDetail();
  UserFilesLock lock;
  if (!lock.Lock(user)) return false;
  WCHAR folder[MAX_PATH], temperature[MAX_PATH], bleeding[MAX_PATH], notes[MAX_PATH], pages[MAX_PATH];
  if (!UserFolder(user, folder, MAX_PATH) || !FilePath(user, TEMPERATURE_FILE, temperature) ||
      !FilePath(user, BLEEDING_FILE, bleeding) || !FilePath(user, NOTES_FILE, notes) ||
      !FilePath(user, NOTE_PAGES_FILE, pages)) {
    return false;
  }
  // A save with nothing to write needs no folder; one that has something
  // reports why the folder could not be made, not the first file's failure.
  const bool anything = TemperatureTable.modified || BleedingTable.modified || NotesTable.modified ||
                        NotePages.modified;
  if (!anything) return true;
  if (!CreateFolderPath(folder)) {
    platform::SetFailureDetail(folder, u"the folder could not be made");
    return false;
  }
  if (!platform::RecoverFolder(folder)) return false;
  const bool modern = key.Format() == DataFormat::MODERN;
  // All four files of a modern diary are of one save, so that a file from
  // another save stands out when the diary is opened.
  if (modern) MarkAllModified();
  const std::uint64_t generation = modern ? SavedGeneration + 1 : 0;
  const LPCWSTR paths[4] = {temperature, bleeding, notes, pages};
  std::int32_t* flags[4] = {&TemperatureTable.modified, &BleedingTable.modified, &NotesTable.modified,
                            &NotePages.modified};
  // A file that another program replaced or rewrote since the session read it
  // is kept aside under a name that says so, never overwritten unseen.
  KeptAside.clear();
  for (int i = 0; i < 4; ++i) {
    if (*flags[i] == 0) continue;
    const platform::FileStamp now = platform::StampOf(paths[i]);
    if (now == stamps_[i] || !now.exists) continue;
    SYSTEMTIME t{};
    GetLocalTime(&t);
    WCHAR aside[MAX_PATH];
    WcsFormat(aside, MAX_PATH, u"%s.changed-elsewhere-%04d%02d%02d-%02d%02d%02d", paths[i], t.wYear, t.wMonth,
              t.wDay, t.wHour, t.wMinute, t.wSecond);
    if (!MoveFileW(paths[i], aside)) {
      platform::SetFailureDetail(paths[i], u"another program changed it, and it could not be kept aside");
      return false;
    }
    KeptAside.emplace_back(aside);
  }
  // Every table is written, or none: the modified flags come back when the
  // set is not made, so that the next save writes them all again.
  const std::int32_t before[4] = {*flags[0], *flags[1], *flags[2], *flags[3]};
  platform::FileSet set;
  bool written;
  {
    platform::ActiveFileSetScope staging(&set);
    written = SaveDataFile(TemperatureTable, temperature, key, generation) &&
              SaveDataFile(BleedingTable, bleeding, key, generation) &&
              SaveDataFile(NotesTable, notes, key, generation) && NotePages.Save(pages, key, generation);
  }
  if (!written || !set.Commit()) {
    const DWORD why = GetLastError();
    set.Abort();
    for (int i = 0; i < 4; ++i) *flags[i] = before[i];
    SetLastError(why);
    return false;
  }
  for (int i = 0; i < 4; ++i) stamps_[i] = platform::StampOf(paths[i]);
  if (modern) SavedGeneration = generation;
  return true;
}

void UserStore::RefreshStamps(LPCWSTR user) {
  UserFilesLock lock;
  if (!lock.Lock(user)) return;
  constexpr LPCWSTR FILES[] = {TEMPERATURE_FILE, BLEEDING_FILE, NOTES_FILE, NOTE_PAGES_FILE};
  for (int i = 0; i < 4; ++i) {
    WCHAR path[MAX_PATH];
    if (FilePath(user, FILES[i], path)) stamps_[i] = platform::StampOf(path);
  }
}

void UserStore::Close() {
  TemperatureTable.Clear();
  BleedingTable.Clear();
  NotesTable.Clear();
  NotePages.Free();
  NotePages.modified = 0;
  IsOpen = 0;
}

void UserStore::MarkAllModified() {
  TemperatureTable.modified = 1;
  BleedingTable.modified = 1;
  NotesTable.modified = 1;
  NotePages.modified = 1;
}

void UserStore::AddListener(UserDataListener* listener) { Listeners.Add(listener); }

void UserStore::RemoveListener(UserDataListener* listener) { Listeners.Remove(listener); }

bool UserStore::SetCurrentDay(const SYSTEMTIME& day) {
  if (IsSameDay(day, CurrentDay)) return true;
  const SYSTEMTIME next = day;  // day may alias a listener's state
  if (!Listeners.AskAll([&](UserDataListener* l) { return l->OnDayChanging(this, &CurrentDay, &next); })) {
    return false;
  }
  const SYSTEMTIME previous = CurrentDay;
  CurrentDay = next;
  Listeners.ForEach([&](UserDataListener* l) { l->OnDayChanged(this, &previous, &CurrentDay); });
  return true;
}

template <typename T>
void UserStore::StoreValue(RecordTable<T>& table, DateKey key, T value, T nothing) {
  const std::int32_t i = table.Find(key);
  if (i < 0) {
    if (value == nothing) return;
    table.Set(key, value);
    table.modified = 1;
  } else if (table.data[i].value == value) {
    return;
  } else if (value == nothing) {
    table.RemoveAt(i);
  } else {
    table.data[i].value = value;
    table.modified = 1;
  }
  PredictionValid = 0;
}

std::int32_t UserStore::GetTemperature() { return GetTemperature(CurrentDay); }

std::int32_t UserStore::GetTemperature(const SYSTEMTIME& day) {
  if (IsAfterToday(day)) return FUTURE_TEMPERATURE;
  const std::int32_t i = TemperatureTable.Find(ToDateKey(day));
  return i < 0 ? NO_TEMPERATURE : TemperatureTable.data[i].value;
}

bool UserStore::SetTemperature(std::int32_t value) {
  const std::int32_t old = GetTemperature(CurrentDay);
  if (!Listeners.AskAll([&](UserDataListener* l) { return l->OnTemperatureChanging(this, old, value); })) {
    return false;
  }
  StoreValue(TemperatureTable, ToDateKey(CurrentDay), value, NO_TEMPERATURE);
  Listeners.ForEach([&](UserDataListener* l) { l->OnTemperatureChanged(this, value); });
  return true;
}

std::int32_t UserStore::GetBleeding() { return GetBleeding(CurrentDay); }

std::int32_t UserStore::GetBleeding(const SYSTEMTIME& day) {
  if (IsAfterToday(day)) return FUTURE_BLEEDING;
  const std::int32_t i = BleedingTable.Find(ToDateKey(day));
  return i < 0 ? 0 : BleedingTable.data[i].value;
}

bool UserStore::SetBleeding(std::int32_t value) {
  const std::int32_t old = GetBleeding(CurrentDay);
  if (!Listeners.AskAll([&](UserDataListener* l) { return l->OnBleedingChanging(this, old, value); })) return false;
  StoreValue(BleedingTable, ToDateKey(CurrentDay), value, 0);
  Listeners.ForEach([&](UserDataListener* l) { l->OnBleedingChanged(this, value); });
  return true;
}

bool UserStore::FirstDataDay(SYSTEMTIME* day) {
  // Sorted first: after edits the first record need not be the earliest.
  if (BleedingTable.sortPending) BleedingTable.Sort();
  if (TemperatureTable.sortPending) TemperatureTable.Sort();
  const bool bleeding = BleedingTable.count > 0, temperature = TemperatureTable.count > 0;
  if (!bleeding && !temperature) return false;
  DateKey first = bleeding ? BleedingTable.data[0].key : TemperatureTable.data[0].key;
  if (temperature && static_cast<std::int32_t>(TemperatureTable.data[0].key) < static_cast<std::int32_t>(first)) {
    first = TemperatureTable.data[0].key;
  }
  *day = FromDateKey(first);
  return true;
}

std::uint32_t UserStore::GetNoteMarks() { return GetNoteMarks(CurrentDay); }

std::uint32_t UserStore::GetNoteMarks(const SYSTEMTIME& day) {
  const std::int32_t i = NotesTable.Find(ToDateKey(day));
  return i < 0 ? 0 : NotesTable.data[i].value;
}

bool UserStore::SetNoteMarks(std::uint32_t marks) { return SetNoteMarks(marks, CurrentDay); }

bool UserStore::SetNoteMarks(std::uint32_t marks, const SYSTEMTIME& day) {
  const std::uint32_t old = GetNoteMarks(day);
  if (!Listeners.AskAll([&](UserDataListener* l) { return l->OnNoteMarksChanging(this, old, marks); })) return false;
  StoreValue(NotesTable, ToDateKey(day), marks, 0u);
  Listeners.ForEach([&](UserDataListener* l) { l->OnNoteMarksChanged(this, marks); });
  return true;
}
