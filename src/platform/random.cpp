// The 15-bit linear congruential generator: state * 214013 + 2531011, the
// result bits 16..30. The state starts at 1 until the program seeds it.
#include "platform/random.h"

#include <cstdint>

namespace platform {

namespace {
std::uint32_t g_state = 1;
}  // namespace

void SeedRandom(unsigned seed) { g_state = seed; }

int Rand15() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

}  // namespace platform
