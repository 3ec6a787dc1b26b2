// SPDX-License-Identifier: GPL-3.0-or-later
// Overwriting secrets (passwords, key material) so that the compiler cannot
// drop the store as dead: plain memset before a free or a return may vanish.
#pragma once

#include <cstddef>

namespace platform {

void SecureWipe(void* data, size_t size);

// Keeps the pages of a secret out of swap where the system allows it (a
// limit on locked memory may refuse; the secret is then kept all the same).
// True when they are locked. UnlockFromSwap undoes it.
bool KeepOutOfSwap(const void* data, size_t size);
void UnlockFromSwap(const void* data, size_t size);

}  // namespace platform
