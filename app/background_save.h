// SPDX-License-Identifier: GPL-3.0-or-later
// The minute timer's save, written and flushed to disk away from the
// user-interface thread.
//
// Flushing a 40-year diary's temperature table takes tens of milliseconds on
// an ordinary disk, long enough to stall a drag on the graph. The save is
// therefore made by a child process that the kernel gives the store exactly
// as it was at that instant: it writes the modified tables under the
// password, crash-safe and flushed as every save is, and tells by its exit
// status whether all went well. The child uses the session's key as it is:
// nothing is derived again. The tables count as saved from the start; a
// child that fails marks them modified again when it is collected, so the
// next save (or the one at exit) writes them once more and reports why.
// Nothing else of the program runs in the child.
#pragma once

#include <string>

#include <sys/types.h>

#include "prediction/user_data.h"
#include "storage/diary_key.h"

class BackgroundSave {
 public:
  BackgroundSave() = default;
  BackgroundSave(const BackgroundSave&) = delete;
  BackgroundSave& operator=(const BackgroundSave&) = delete;
  // Waits for a child still writing, so that no save outlives its program.
  ~BackgroundSave();

  enum class Started { NOTHING_TO_SAVE, STARTED, BUSY, FAILED };
  // BUSY: an earlier child is still writing (try at the next tick). FAILED:
  // no child could be made; nothing changed and the caller saves itself.
  Started Start(UserData& store, LPCWSTR user, const DiaryKey& key);

  // Collects a finished child, or with `wait` the running one. False when a
  // collected child failed: its tables are marked modified again. True
  // otherwise, also when no child was there or one is still running.
  bool Collect(UserData& store, bool wait);
  bool Running() const { return child_ > 0; }
  // Whether a child's save kept aside a file another program had changed
  // (UserStore::KeptAside); cleared by the call.
  bool TakeKeptAside() {
    const bool kept = keptAside_;
    keptAside_ = false;
    return kept;
  }

 private:
  pid_t child_ = -1;
  // The tables the running child writes, in the order the store saves them.
  bool temperature_ = false;
  bool bleeding_ = false;
  bool notes_ = false;
  bool pages_ = false;
  // The child writes the modern files' next generation: the program's own
  // next save must write the one after it, unless the child fails.
  bool generationTaken_ = false;
  bool keptAside_ = false;
  std::u16string user_;  // whose files the child writes
};
