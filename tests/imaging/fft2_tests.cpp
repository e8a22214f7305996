// The radix-2 FFT against a direct DFT, and the round trip.
#include "imaging/fft2.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace imaging {
namespace {

using Complex = std::complex<double>;

// The direct two-dimensional DFT with each side's 1/n of the forward passes.
std::vector<Complex> DirectDft(const std::vector<Complex>& in, int w, int h) {
  std::vector<Complex> out(in.size());
  for (int v = 0; v < h; ++v) {
    for (int u = 0; u < w; ++u) {
      Complex sum = 0.0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // The negative sign makes this the forward transform. Values are stored row by row, so
          // (x, y) is at y * w + x.
          const double a = -2.0 * std::numbers::pi * (double(u) * x / w + double(v) * y / h);
          sum += in[static_cast<std::size_t>(y) * w + x] * std::polar(1.0, a);
        }
      }
      // Dividing once by w * h equals 1/w for the rows times 1/h for the columns.
      out[static_cast<std::size_t>(v) * w + u] = sum / double(w * h);
    }
  }
  return out;
}

TEST(Fft2, MatchesADirectDftOverAGridOfSizes) {
  // The fixed seed gives the same input on every run with a given standard library.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-128.0, 127.0);
  for (int w : {1, 2, 4, 16}) {
    for (int h : {1, 8, 16}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      std::vector<Complex> data(static_cast<std::size_t>(w) * h);
      for (Complex& c : data) c = Complex(dist(rng), dist(rng));
      const std::vector<Complex> expected = DirectDft(data, w, h);
      // Fft2 works in place, so data is kept for the round trip below.
      std::vector<Complex> got = data;
      ASSERT_TRUE(Fft2(got, w, h, true));
      for (std::size_t i = 0; i < got.size(); ++i) EXPECT_LT(std::abs(got[i] - expected[i]), 1e-9);
      // The forward result already carries the 1/(w * h), so the inverse must not scale again to
      // give back data.
      ASSERT_TRUE(Fft2(got, w, h, false));
      for (std::size_t i = 0; i < got.size(); ++i) EXPECT_LT(std::abs(got[i] - data[i]), 1e-9);
    }
  }
}

TEST(Fft2, RefusesSidesThatAreNoPowerOfTwo) {
  // Twelve values fit 3 x 4 exactly, so only the side of 3 can cause the first refusal.
  std::vector<Complex> data(12);
  EXPECT_FALSE(Fft2(data, 3, 4, true));
  EXPECT_FALSE(Fft2(data, 4, 4, true));  // 16 values expected
  EXPECT_EQ(NextPowerOfTwo(100), 128);
  EXPECT_EQ(NextPowerOfTwo(128), 128);
  EXPECT_EQ(NextPowerOfTwo(1), 1);
}

}  // namespace
}  // namespace imaging
