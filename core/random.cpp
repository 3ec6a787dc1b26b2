/*
 * Returns 32-bit values from a Mersenne Twister engine seeded once per thread.
 */
#include "core/random.h"

#include <random>

DWORD Random() {
  thread_local std::mt19937 engine{std::random_device{}()};
  return static_cast<DWORD>(engine());
}
