#include "core/wipe.h"

#include <sys/mman.h>

#include <cstring>

namespace platform {

void SecureWipe(void* data, size_t size) {
  if (!data || size == 0) return;
  std::memset(data, 0, size);
  // The barrier tells the compiler that memory may be read here, so the
  // memset above stays.
  __asm__ __volatile__("" : : "r"(data) : "memory");
}

bool KeepOutOfSwap(const void* data, size_t size) { return mlock(data, size) == 0; }

void UnlockFromSwap(const void* data, size_t size) { munlock(data, size); }

}  // namespace platform
