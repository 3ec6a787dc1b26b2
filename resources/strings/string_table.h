// SPDX-License-Identifier: GPL-3.0-or-later
// The string table shared by both programs: every user-visible text that code
// looks up by number. Error codes are string identifiers at the same time: a
// failing call sets the last-error code to one of the IDS_ values below and
// the caller shows the text with that number.
#pragma once

#include <string>

#include "core/types.h"

inline constexpr UINT IDS_PROGRAM_TITLE = 1;  // window title and message-box caption
// Day texts: IDS_DAY_TEXT_FIRST + i is the text of day flag bit i.
inline constexpr UINT IDS_DAY_TEXT_FIRST = 5;
inline constexpr UINT IDS_DAY_TEXT_LAST = 29;
inline constexpr UINT IDS_TOOLS = 104;  // menu bar
// Prediction status texts, composed in this order.
inline constexpr UINT IDS_INSUFFICIENT_DATA = 50001;
inline constexpr UINT IDS_NO_DATA = 50002;
inline constexpr UINT IDS_TOO_FEW_CYCLES = 50003;
inline constexpr UINT IDS_TOO_FAR_FROM_PERIOD = 50004;
inline constexpr UINT IDS_AFTER_EXPECTED_LENGTH = 50005;
inline constexpr UINT IDS_DISCARDED_AND_INVALID = 50006;  // two %d: discarded periods, invalid cycles
inline constexpr UINT IDS_PREDICTION_NOT_AVAILABLE = 50029;
inline constexpr UINT IDS_PREDICTION_NOT_MEANINGFUL = 50030;

// The program's own error codes start here; below are the system's
// (core/last_error.h), whose numbers other texts of this table share.
inline constexpr UINT IDS_ERROR_FIRST = 57344;
// Data files.
inline constexpr UINT IDS_FILE_DOES_NOT_EXIST = 57344;   // not a failure: the table stays empty
inline constexpr UINT IDS_NOT_A_DATA_FILE = 57345;       // wrong magic
inline constexpr UINT IDS_NEWER_VERSION = 57346;         // version above 1.0
inline constexpr UINT IDS_FILE_CORRUPTED = 57347;        // size not whole records, short read, no header
inline constexpr UINT IDS_USER_PASSWORD_INVALID = 57348;  // a record fails the date check
// Period history.
inline constexpr UINT IDS_BLEEDING_ENTRY_EXISTS = 57350;
inline constexpr UINT IDS_FAILED_TO_CHANGE_DATE = 57351;
inline constexpr UINT IDS_FAILED_TO_CHANGE_VALUE = 57352;
// Backup and restore.
inline constexpr UINT IDS_BACKUP_DONE = 57353;
inline constexpr UINT IDS_BACKUP_FAILS = 57354;
inline constexpr UINT IDS_CANNOT_CREATE_BACKUP_FOLDER = 57355;
inline constexpr UINT IDS_RESTORE_CONFIRM = 57357;
inline constexpr UINT IDS_NO_BACKUPS = 57358;
inline constexpr UINT IDS_RESTORE_DONE = 57359;
// A user name that cannot be a folder name (see storage/folders.h).
inline constexpr UINT IDS_INVALID_USER_NAME = 57360;
// A backup name that cannot be a folder name (see storage/backups.h).
inline constexpr UINT IDS_INVALID_BACKUP_NAME = 57361;
// A restore that did not happen; the user's files are as they were.
inline constexpr UINT IDS_RESTORE_FAILS = 57362;
// The modern data files (storage/modern_file.md): a file whose seal fails,
// files of a set that do not match, and a password the handheld format
// cannot hold.
inline constexpr UINT IDS_FILE_DAMAGED = 57370;
inline constexpr UINT IDS_FILES_MISMATCHED = 57371;
inline constexpr UINT IDS_PASSWORD_NOT_HANDHELD = 57372;

// The About box's version line.
inline constexpr UINT IDS_VERSION = 57364;

// The text with this identifier in the user's language (platform::Tr), or
// null when the table has none. The text lives as long as the program.
LPCWSTR StringTableText(UINT id);

// The words for a last-error code: the text of the program's own codes, the
// system's words for the system's codes (never the day text that shares the
// number); null for a code that has none.
LPCWSTR ErrorCodeText(DWORD code);

// What a message box says of a failure: the words for code (a code without
// words still gets a sentence with its number, so that no failure passes
// unseen), then on a line of its own the file it concerned and why, when the
// failing call said so (platform::FailureDetailText).
std::u16string FailureMessage(DWORD code);

// Copies the text into buffer (at most size - 1 units, terminated) and
// returns its length as copied; 0 and an empty buffer when there is none.
int LoadStringText(UINT id, LPWSTR buffer, int size);
