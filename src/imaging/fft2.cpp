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
  // The n-th roots of unity for this length and direction, kept per thread
  // between calls: a stage of length len takes every (n / len)-th of them.
  thread_local std::vector<std::complex<double>> twiddles;
  thread_local int twiddle_n = 0;
  thread_local bool twiddle_forward = false;
  if (twiddle_n != n || twiddle_forward != forward) {
    const double step = (forward ? -2.0 : 2.0) * std::numbers::pi / n;
    twiddles.resize(static_cast<std::size_t>(n / 2 + 1));
    for (int k = 0; k <= n / 2; ++k) twiddles[static_cast<std::size_t>(k)] = std::polar(1.0, step * k);
    twiddle_n = n;
    twiddle_forward = forward;
  }
  for (int len = 2; len <= n; len <<= 1) {
    const int stride_w = n / len;
    for (int start = 0; start < n; start += len) {
      for (int k = 0; k < len / 2; ++k) {
        const std::complex<double> w = twiddles[static_cast<std::size_t>(k * stride_w)];
        std::complex<double>& a = at(start + k);
        std::complex<double>& b = at(start + k + len / 2);
        // The product written out: std::complex's operator* checks for
        // infinities on every call, which costs more than the butterfly.
        const double tr = w.real() * b.real() - w.imag() * b.imag();
        const double ti = w.real() * b.imag() + w.imag() * b.real();
        b = std::complex<double>(a.real() - tr, a.imag() - ti);
        a = std::complex<double>(a.real() + tr, a.imag() + ti);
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
  // Each column is copied out and back: walking it in place touches a new
  // cache line at every value.
  std::vector<std::complex<double>> column(static_cast<std::size_t>(height));
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) column[static_cast<std::size_t>(y)] = data[static_cast<std::size_t>(y) * width + x];
    Fft1(column.data(), height, 1, forward);
    for (int y = 0; y < height; ++y) data[static_cast<std::size_t>(y) * width + x] = column[static_cast<std::size_t>(y)];
  }
  return true;
}

}  // namespace imaging
