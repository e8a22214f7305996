// The 15-bit linear congruential generator: state * 214013 + 2531011, the
// result bits 16..30. The state starts at 1 until the program seeds it.
#include "platform/random.h"

#include <cstdint>
#include <cstdlib>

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

int RandomInt(int a, int b) {
  // In 64 bits, so that no range overflows; an empty range gives a.
  const std::int64_t span = static_cast<std::int64_t>(b) - a + 1;
  if (span == 0) return a;
  const std::int64_t r = std::llabs(static_cast<long long>(platform::Rand15())) % span;
  return static_cast<int>(a + r);
}

double RandomDouble(double a, double b) {
  return platform::Rand15() / static_cast<double>(platform::kRandMax) * (b - a) + a;
}
