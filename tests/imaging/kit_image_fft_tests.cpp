// KitImage's edge filter against a direct window scan, and its spectrum
// against values worked out by hand.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "imaging/kit_image.h"

namespace {

// The seed makes a picture repeatable within a build. The order in which the three rng() arguments
// are evaluated is unspecified, so tests compare against this picture and pin none of its values.
KitImage RandomPicture(int w, int h, unsigned seed) {
  KitImage pic;
  EXPECT_TRUE(pic.Create(w, h));
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pic.SetPixelColor(x, y, KitRgb(rng() & 255, rng() & 255, rng() & 255));
  return pic;
}

KitImage Grey(int w, int h, std::uint8_t level) {
  KitImage pic;
  EXPECT_TRUE(pic.Create(w, h));
  pic.Clear(level);
  return pic;
}

// The window of one channel, edge pixels repeated outside.
int DirectEdge(const KitImage& src, int x, int y, int size, int channel) {
  int lo = 255, hi = 0;
  // The window starts size / 2 before the pixel: size 2 covers offsets -1 and 0, size 3 covers -1
  // to 1. Size 1 sees only the pixel itself, so its result is 255.
  for (int dy = -(size / 2); dy < size - size / 2; ++dy) {
    for (int dx = -(size / 2); dx < size - size / 2; ++dx) {
      const KitColor c = src.GetPixelColor(std::clamp(x + dx, 0, src.GetWidth() - 1),
                                           std::clamp(y + dy, 0, src.GetHeight() - 1));
      const int v = channel == 0 ? c.blue : channel == 1 ? c.green : c.red;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  // The spread is inverted: a flat window gives 255, and one holding both 0 and 255 gives 0.
  return 255 - (hi - lo);
}

TEST(KitImageEdge, MatchesADirectWindowScan) {
  for (int size : {1, 2, 3}) {
    // In the 1 x 1 picture each window position is clamped to the same pixel; the other shapes mix
    // border and inner pixels.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{16, 9}}) {
      SCOPED_TRACE(testing::Message() << "size " << size << " " << w << "x" << h);
      const KitImage src = RandomPicture(w, h, 11u + size);
      // Edge works in place, so src stays unfiltered for the direct scan.
      KitImage out = src;
      ASSERT_TRUE(out.Edge(size));
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const KitColor c = out.GetPixelColor(x, y);
          EXPECT_EQ(c.blue, DirectEdge(src, x, y, size, 0));
          EXPECT_EQ(c.green, DirectEdge(src, x, y, size, 1));
          EXPECT_EQ(c.red, DirectEdge(src, x, y, size, 2));
        }
      }
    }
  }
}

TEST(KitImageEdge, StepGivesTheDifferenceOnlyAtTheStep) {
  KitImage pic = Grey(4, 2, 10);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) pic.SetPixelColor(x, y, KitRgb(200, 200, 200));
  ASSERT_TRUE(pic.Edge(2));
  EXPECT_EQ(pic.GetPixelColor(0, 1).red, 255);
  // At column 2 the window covers columns 1 and 2, with values 10 and 200. Columns 0 and 3 see one
  // level only, so they stay 255.
  EXPECT_EQ(pic.GetPixelColor(2, 1).red, 255 - 190);
  EXPECT_EQ(pic.GetPixelColor(3, 1).red, 255);
  KitImage empty;
  EXPECT_FALSE(empty.Edge(2));
  EXPECT_FALSE(pic.Edge(0));
}

TEST(KitImageFft, ConstantMidGreyHasNoSpectrum) {
  const KitImage pic = Grey(128, 128, 128);
  KitImage mag;
  // The same picture serves as real and imaginary part. Grey 128 is the zero level, so each input
  // value is 0 and no bin can hold anything.
  ASSERT_TRUE(pic.FFT2(&pic, &pic, &mag, nullptr, 1, true, true));
  ASSERT_EQ(mag.GetWidth(), 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) ASSERT_EQ(mag.GetPixelColor(x, y).red, 0);
}

// A flat grey g gives z = (g - 128)(1 + i) in bin 0 only; for 128 sides the
// factor is 32, so the byte is trunc(32 (3 + ln(|g - 128| sqrt 2))).
TEST(KitImageFft, FlatGreyAndOneFrequencyGivePinnedBytes) {
  const KitImage flat = Grey(128, 128, 138);
  KitImage mag;
  ASSERT_TRUE(flat.FFT2(&flat, &flat, &mag, nullptr));
  EXPECT_EQ(mag.GetPixelColor(0, 0).red, 180);  // 32 (3 + ln 14.14) = 180.77
  EXPECT_EQ(mag.GetPixelColor(1, 0).red, 0);

  // Columns alternate 128 + 64 and 128 - 64 in a 16 x 16 picture (factor 4):
  // bin (8, 0) holds 64 (1 + i), |z| = 90.5, byte trunc(4 (3 + 4.5055)) = 30.
  KitImage bars = Grey(16, 16, 128);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      bars.SetPixelColor(x, y, x % 2 == 0 ? KitRgb(192, 192, 192) : KitRgb(64, 64, 64));
  ASSERT_TRUE(bars.FFT2(&bars, &bars, &mag, nullptr));
  // 4 x 7.5055 is 30.02, barely above 30, so a slightly smaller magnitude or factor would truncate
  // to 29.
  EXPECT_EQ(mag.GetPixelColor(8, 0).red, 30);
  // Equal numbers of columns at +64 and -64 cancel in bin 0, and identical rows leave nothing in
  // vertical frequency 1.
  EXPECT_EQ(mag.GetPixelColor(0, 0).red, 0);
  EXPECT_EQ(mag.GetPixelColor(8, 1).red, 0);
}

TEST(KitImageFft, ForcedSizeGrowsToPowersOfTwoAndUnforcedFails) {
  const KitImage pic = RandomPicture(100, 60, 3);
  KitImage mag;
  // Each side grows on its own to the next power of two: 100 to 128 and 60 to 64.
  ASSERT_TRUE(pic.FFT2(&pic, &pic, &mag, nullptr, 1, true, true));
  EXPECT_EQ(mag.GetWidth(), 128);
  EXPECT_EQ(mag.GetHeight(), 64);
  // Only the sixth argument differs from the passing call above; without it, 100 x 60 is refused.
  EXPECT_FALSE(pic.FFT2(&pic, &pic, &mag, nullptr, 1, false, true));
  const KitImage other = RandomPicture(64, 64, 4);
  // The two inputs must agree in size, and at least one must be given.
  EXPECT_FALSE(pic.FFT2(&pic, &other, &mag, nullptr));
  EXPECT_FALSE(pic.FFT2(nullptr, nullptr, &mag, nullptr));
}

}  // namespace
