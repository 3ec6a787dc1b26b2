// Overwriting secrets (passwords, key material) so that the compiler cannot
// drop the store as dead: plain memset before a free or a return may vanish.
#pragma once

#include <cstddef>

namespace platform {

void SecureWipe(void* data, size_t size);

}  // namespace platform
