// SPDX-License-Identifier: GPL-3.0-or-later
// A look at each of a user's four data files on its own, for diagnosis:
// unlike UserStore::Open it does not stop at the first file that fails.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "storage/diary_key.h"

struct DataFileCheck {
  LPCWSTR file;           // "Temperature.dat", ... in the order Open reads them
  bool loaded;            // the store could read it (a missing file counts)
  bool missing;           // there is no such file
  DWORD code;             // why it could not be read (a string-table id) when !loaded
  std::int32_t records;   // records (pages for NotePages.dat) when loaded
  DataFormat format;      // the file's format when loaded and there
  std::uint64_t generation;  // a modern file's save generation
};

inline constexpr int DATA_FILE_COUNT = 4;

// False (IDS_INVALID_USER_NAME set) when user cannot be a folder name; the
// results are filled otherwise.
bool CheckUserFiles(LPCWSTR user, const DiaryKey& key, DataFileCheck (&results)[DATA_FILE_COUNT]);
