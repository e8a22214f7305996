// The texture-size rule (see texture_size.h).
#include "imaging/texture_size.h"

#include <algorithm>

// Halves the given limit once per shift step, then clamps it: 4096 shifted by 2 enters the clamp
// as 1024.
int ChooseTextureSize(int max_texture_size, bool shift_on, int shift_count) {
  if (max_texture_size < kSmallestTextureSize) return 0;
  int size = max_texture_size;
  if (shift_on) {
    // Shifting by 32 or more would be undefined, hence the remainder.
    const unsigned bits = static_cast<unsigned>(shift_count) % 32u;
    size = static_cast<int>(static_cast<unsigned>(size) >> bits);
  }
  return std::clamp(size, kSmallestTextureSize, kTextureSizeCap);
}
