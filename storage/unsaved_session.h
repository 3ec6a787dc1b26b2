// SPDX-License-Identifier: GPL-3.0-or-later
// A session whose last save failed, kept for the next login.
//
// When the diary ends without a display or by a signal and its save fails
// (a full disk, a folder made read-only), what the session changed would be
// lost with the process. Its changed tables are written instead, enciphered
// with the session's key in the diary's own format, into a folder of their
// own beside the users' folders (".unsaved-" and the name without regard to
// case), with a list of the tables it holds written last: a copy without the
// list was cut short and does not count. The next login offers to bring the
// tables back; only the tables the session changed are kept, so that a
// table another program wrote meanwhile is replaced only where the session
// had changed it too.
#pragma once

#include "core/types.h"
#include "storage/diary_key.h"

class UserStore;

// Writes the store's modified tables for user, replacing an earlier copy
// whole. The store is left as it was, modified flags included. False, with
// the last-error code set, when the copy could not be written; an earlier
// copy then stays.
bool KeepUnsavedSession(UserStore& store, LPCWSTR user, const DiaryKey& key);

// Whether a whole copy is kept for user.
bool HasUnsavedSession(LPCWSTR user);

// Replaces the store's tables by those kept for user and marks them
// modified, so that the next save writes them. False, with the store
// unchanged, when the copy is missing or does not open with key.
bool BringBackUnsavedSession(UserStore& store, LPCWSTR user, const DiaryKey& key);

// Deletes the copy kept for user; true when none is left.
bool DiscardUnsavedSession(LPCWSTR user);
