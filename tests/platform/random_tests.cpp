/*
 * Pins the 15-bit generator to a known sequence and checks the bounds of the integer and
 * floating-point range functions. Each test seeds the shared generator first, so its numbers do
 * not depend on which tests ran before.
 */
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
    // A value above 16383 needs the 15th bit, so one such draw among 64 shows the upper half is
    // reached.
    high = high || v > 16383;
  }
  EXPECT_TRUE(high);
  platform::SeedRandom(12345);
  for (int v : first) EXPECT_EQ(platform::Rand15(), v);
}

}  // namespace

TEST(RandomNumbers, IntRangeEdges) {
  platform::SeedRandom(1234);
  struct Case {
    int a, b, lo, hi;
  };
  const std::vector<Case> cases = {
      {3, 3, 3, 3},      // one value
      {0, -1, 0, 0},     // empty range gives a
      {-5, 5, -5, 5},
      {0, 1, 0, 1},
      {-2147483647 - 1, 2147483647, -2147483647 - 1, 2147483647},  // no overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    bool saw_lo = false, saw_hi = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = RandomInt(c.a, c.b);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      saw_lo |= v == c.lo;
      saw_hi |= v == c.hi;
    }
    // Only narrow ranges surely show both ends in 2000 draws: -5..5 has 11 values, the full int
    // range over four billion. The width is taken in long long because it overflows int for the
    // last case.
    if (c.hi - static_cast<long long>(c.lo) < 100) {
      EXPECT_TRUE(saw_lo);
      EXPECT_TRUE(saw_hi);
    }
  }
}

TEST(RandomNumbers, DoubleStaysInsideRange) {
  platform::SeedRandom(99);
  // Both start outside the range, so the first draw replaces them.
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 100000; ++i) {
    const double v = RandomDouble(-2.0, 3.0);
    ASSERT_GE(v, -2.0);
    ASSERT_LE(v, 3.0);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The whole range is reached, not a sliver of it.
  EXPECT_LT(lo, -1.9);
  EXPECT_GT(hi, 2.9);
  // Repeatable under one seed.
  platform::SeedRandom(7);
  const double first = RandomDouble(0, 1);
  platform::SeedRandom(7);
  EXPECT_EQ(RandomDouble(0, 1), first);
}
