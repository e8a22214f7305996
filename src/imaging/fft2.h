// The complex two-dimensional FFT behind KitImage::FFT2: an iterative radix-2
// transform of every row, then every column, in place. Sides must be powers of
// two. A forward pass divides by its length, so a forward and an inverse
// transform give the input back.
#pragma once

#include <complex>
#include <vector>

namespace imaging {

bool IsPowerOfTwo(int n);
// The smallest power of two not below n (n >= 1).
int NextPowerOfTwo(int n);

// One line of n values, `stride` apart, starting at `data`.
void Fft1(std::complex<double>* data, int n, int stride, bool forward);
// `data` holds height rows of width values; false when a side is no power of two
// or the vector does not hold width x height values.
bool Fft2(std::vector<std::complex<double>>& data, int width, int height, bool forward);

}  // namespace imaging
