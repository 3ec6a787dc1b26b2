// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool as most whole-program tests run it: the program itself, except
// that a diary it makes derives its key over TEST_KDF_LIMITS, so that a test
// that makes diaries by the dozen does not spend a third of a second and
// 128 MiB on every run. The tests about the key run the real program.
#include "storage/test_kdf_limits.h"

namespace {

const TestKdfLimits cheapKeys;

}  // namespace
