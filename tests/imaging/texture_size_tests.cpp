/*
 * Checks that the card's limit is shifted right when asked, then capped at 2048 and held at one
 * cell of 128, while a limit below one cell gives 0.
 */
#include "imaging/texture_size.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(TextureSize, CappedShiftedAndNeverBelowOneCell) {
  struct Case {
    const char* what;
    int max_size;
    bool shift_on;
    int shift;
    int size;
  };
  // 8192 shifted once is 4096, then capped to 2048; capping first would give 1024.
  const std::vector<Case> cases = {
      {"large card capped", 8192, false, 0, 2048},
      {"shifted once, still capped", 8192, true, 1, 2048},
      {"2048 shifted once", 2048, true, 1, 1024},
      {"shift count off", 2048, false, 3, 2048},
      {"1024 kept", 1024, false, 0, 1024},
      {"count modulo 32", 4096, true, 33, 2048},
      {"negative count modulo 32", 4096, true, -31, 2048},
      {"large count held at one cell", 2048, true, 31, 128},
      {"card of one cell", 128, false, 0, 128},
      {"card below one cell", 64, false, 0, 0},
      {"no answer from the card", 0, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseTextureSize(c.max_size, c.shift_on, c.shift), c.size);
  }
}

}  // namespace
