// The radix-2 FFT (fft2.h).
#include "imaging/fft2.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace imaging {

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

void Fft1(std::complex<double>* data, int n, int stride, bool forward) {
  auto at = [&](int i) -> std::complex<double>& { return data[static_cast<long>(i) * stride]; };
  for (int i = 1, j = 0; i < n; ++i) {
    int bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(at(i), at(j));
  }
  const double sign = forward ? -1.0 : 1.0;
  thread_local std::vector<std::complex<double>> twiddles;
  for (int len = 2; len <= n; len <<= 1) {
    const double angle = sign * 2.0 * std::numbers::pi / len;
    twiddles.resize(static_cast<std::size_t>(len / 2));
    for (int k = 0; k < len / 2; ++k) twiddles[static_cast<std::size_t>(k)] = std::polar(1.0, angle * k);
    for (int start = 0; start < n; start += len) {
      for (int k = 0; k < len / 2; ++k) {
        const std::complex<double> w = twiddles[static_cast<std::size_t>(k)];
        std::complex<double>& a = at(start + k);
        std::complex<double>& b = at(start + k + len / 2);
        const std::complex<double> t = w * b;
        b = a - t;
        a += t;
      }
    }
  }
  if (forward) {
    for (int i = 0; i < n; ++i) at(i) /= static_cast<double>(n);
  }
}

bool Fft2(std::vector<std::complex<double>>& data, int width, int height, bool forward) {
  if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) ||
      data.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  for (int y = 0; y < height; ++y) Fft1(data.data() + static_cast<long>(y) * width, width, 1, forward);
  for (int x = 0; x < width; ++x) Fft1(data.data() + x, height, width, forward);
  return true;
}

}  // namespace imaging
