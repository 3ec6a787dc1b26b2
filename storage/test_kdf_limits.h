// SPDX-License-Identifier: GPL-3.0-or-later
// For tests: the limits the key of a new diary is derived with in this
// process, lowered for the lifetime of the object and then put back. A real
// derivation takes a third of a second and 128 MiB; a test that makes diaries
// by the dozen, through the login or lunetta-tool, would spend most of its
// time there. The files keep the limits they were made with, so later logins
// to such a diary are as cheap. Only tests can set them: nothing a user runs
// calls this, and there is no variable or option for it.
#pragma once

#include "storage/diary_key.h"

// Small enough to be instant even under the sanitizers; a reader accepts it
// as it accepts any limits from MIN_KDF_LIMITS up.
inline constexpr KdfLimits TEST_KDF_LIMITS = MIN_KDF_LIMITS;

// Defined beside NewDiaryKdfLimits (diary_key.cpp).
void SetNewDiaryKdfLimitsForTests(KdfLimits limits);

class TestKdfLimits {
 public:
  explicit TestKdfLimits(KdfLimits limits = TEST_KDF_LIMITS) : previous_(NewDiaryKdfLimits()) {
    SetNewDiaryKdfLimitsForTests(limits);
  }
  ~TestKdfLimits() { SetNewDiaryKdfLimitsForTests(previous_); }
  TestKdfLimits(const TestKdfLimits&) = delete;
  TestKdfLimits& operator=(const TestKdfLimits&) = delete;

 private:
  KdfLimits previous_;
};
