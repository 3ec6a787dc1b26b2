/*
 * Loads each of a user's four data files in turn and records, for each one, whether it loaded, the
 * reason if it did not, its record count, and its format and save generation. Check joins the file
 * name to the user's folder and runs a loader lambda that fills the count and the stamp.
 */
#include "storage/file_check.h"

#include "core/last_error.h"
#include "resources/strings/string_table.h"
#include "storage/data_file.h"
#include "storage/folders.h"
#include "storage/note_pages.h"

namespace {

template <typename Load>
void Check(LPCWSTR user, LPCWSTR file, DataFileCheck* result, Load load) {
  WCHAR path[MAX_PATH];
  UserFolder(user, path, MAX_PATH);
  AppendPath(path, MAX_PATH, file);
  // Cleared so that a code left over from an earlier call cannot be read as this file's failure
  // cause or as its missing marker.
  SetLastError(ERROR_SUCCESS);
  result->file = file + 1;  // without the joint's backslash
  result->records = 0;
  DataFileStamp stamp;
  result->loaded = load(path, &result->records, &stamp);
  result->format = stamp.format;
  result->generation = stamp.generation;
  result->code = result->loaded ? ERROR_SUCCESS : GetLastError();
  // A loader that succeeds while leaving IDS_FILE_DOES_NOT_EXIST as the last error is taken to
  // have found no file.
  result->missing = result->loaded && GetLastError() == IDS_FILE_DOES_NOT_EXIST;
}

}  // namespace

bool CheckUserFiles(LPCWSTR user, const DiaryKey& key, DataFileCheck (&results)[DATA_FILE_COUNT]) {
  if (!IsValidUserName(user)) {
    SetLastError(IDS_INVALID_USER_NAME);
    return false;
  }
  // One loader serves the three files that are tables of 32-bit values. It reports the table's
  // count whether or not the load succeeded.
  auto table = [&](LPCWSTR path, std::int32_t* records, DataFileStamp* stamp) {
    RecordTable<std::int32_t> t;
    const bool ok = LoadDataFile(t, path, key, stamp);
    *records = t.count;
    return ok;
  };
  Check(user, TEMPERATURE_FILE, &results[0], table);
  Check(user, BLEEDING_FILE, &results[1], table);
  Check(user, NOTES_FILE, &results[2], table);
  // Note pages are not a record table, so their loader counts pages instead.
  Check(user, NOTE_PAGES_FILE, &results[3], [&](LPCWSTR path, std::int32_t* records, DataFileStamp* stamp) {
    NotePageArray pages;
    const bool ok = pages.Load(path, key, stamp);
    *records = pages.count;
    return ok;
  });
  return true;
}
