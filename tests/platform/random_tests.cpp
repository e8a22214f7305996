#include "platform/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random15, ClassicSequenceForSeedOne) {
  platform::SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(platform::Rand15(), expected[i]);
  }
}

TEST(Random15, StaysInRangeAndRepeatsPerSeed) {
  platform::SeedRandom(12345);
  int first[64];
  bool high = false;
  for (int& v : first) {
    v = platform::Rand15();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, platform::kRandMax);
    high = high || v > 16383;
  }
  EXPECT_TRUE(high);
  platform::SeedRandom(12345);
  for (int v : first) EXPECT_EQ(platform::Rand15(), v);
}

}  // namespace
