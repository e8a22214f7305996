// KitImage's edge filter and two-dimensional FFT, sized for the 128x128
// thumbnails of the similarity orders. The spectrum works on the grey values
// in storage order (bottom row first); the magnitude is not shifted to centre.
#include <algorithm>
#include <cmath>
#include <complex>
#include <new>
#include <numbers>
#include <vector>

#include "imaging/fft2.h"
#include "imaging/kit_image.h"

namespace {

using Complex = std::complex<double>;

// Grey values less 128 of a picture brought to w x h (resampled when its size
// differs); false when that fails.
bool GreyPlane(const KitImage* src, int w, int h, std::vector<double>& out) {
  out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0);
  // A null source keeps the zeros assigned above, which is how FFT2 gets an all-zero real or
  // imaginary part.
  if (src == nullptr) return true;
  KitImage sized;
  const KitImage* pic = src;
  if (src->GetWidth() != w || src->GetHeight() != h) {
    // The source is const, so a copy is resampled in place. The copy is declared outside this
    // block because pic still points at it in the loop below.
    sized = *src;
    if (!sized.Resample(w, h, KitImage::kResampleSmooth)) return false;
    pic = &sized;
  }
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = pic->GetBits(y);
    for (int x = 0; x < w; ++x) {
      const KitColor c{row[3 * x], row[3 * x + 1], row[3 * x + 2], 255};
      // The grey weights add up to 1024 before the shift by 10, so white gives 255 and the stored
      // range is -128..127.
      out[static_cast<std::size_t>(y) * w + x] = KitImage::GrayValue(c) - 128.0;
    }
  }
  return true;
}

// The clamp comes before the cast because converting an out-of-range double to a byte is
// undefined. The cast drops the fraction, so 127.9 becomes 127.
std::uint8_t ClampByte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

bool WriteGrey(KitImage* dst, int w, int h, const std::vector<std::uint8_t>& levels) {
  if (dst == nullptr) return true;
  if (!dst->Create(w, h, 24)) return false;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = dst->GetBits(y);
    for (int x = 0; x < w; ++x) {
      const std::uint8_t v = levels[static_cast<std::size_t>(y) * w + x];
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
    }
  }
  return true;
}

}  // namespace

bool KitImage::Edge(int size) {
  // An 8-bit picture is refused: the filter rewrites only the rows, and the index rows would no
  // longer match them.
  if (size < 1 || !IsValid() || GetBpp() != 24) return false;
  try {
    const int w = raster_.width;
    const int h = raster_.height;
    const int reach = size / 2;
    // Results go to a separate buffer so that each window reads original pixels, not ones already
    // filtered.
    std::vector<std::uint8_t> bits(raster_.bits.size(), 0);
    const std::size_t stride = raster_.Stride();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int ch = 0; ch < 3; ++ch) {
          int lo = 255;
          int hi = 0;
          // The window runs from -reach to size - reach - 1: size 3 covers -1..1, size 4 covers
          // -2..1.
          for (int dy = -reach; dy < size - reach; ++dy) {
            const int yy = std::clamp(y + dy, 0, h - 1);
            const std::uint8_t* row = raster_.Row(yy);
            for (int dx = -reach; dx < size - reach; ++dx) {
              const int v = row[3 * std::clamp(x + dx, 0, w - 1) + ch];
              lo = std::min(lo, v);
              hi = std::max(hi, v);
            }
          }
          // Flat areas come out white and edges dark: a window spanning 40 to 200 gives 255 - 160
          // = 95.
          bits[stride * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x) + ch] =
              static_cast<std::uint8_t>(255 - (hi - lo));
        }
      }
    }
    raster_.bits.swap(bits);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool KitImage::FFT2(const KitImage* src_real, const KitImage* src_imag, KitImage* dst_real,
                    KitImage* dst_imag, int direction, bool force_fft, bool magnitude) const {
  const KitImage* first = src_real != nullptr ? src_real : src_imag;
  if (first == nullptr || !first->IsValid()) return false;
  if (src_imag != nullptr && src_real != nullptr &&
      (!src_imag->IsValid() || src_imag->GetWidth() != src_real->GetWidth() ||
       src_imag->GetHeight() != src_real->GetHeight())) {
    return false;
  }
  int w = first->GetWidth();
  int h = first->GetHeight();
  if (!imaging::IsPowerOfTwo(w) || !imaging::IsPowerOfTwo(h)) {
    if (!force_fft) return false;
    // GreyPlane later brings both inputs to this size, so the real and imaginary parts always have
    // equal lengths.
    w = imaging::NextPowerOfTwo(w);
    h = imaging::NextPowerOfTwo(h);
  }
  try {
    std::vector<double> re;
    std::vector<double> im;
    if (!GreyPlane(src_real, w, h, re) || !GreyPlane(src_imag, w, h, im)) return false;
    std::vector<Complex> z(re.size());
    for (std::size_t i = 0; i < z.size(); ++i) z[i] = Complex(re[i], im[i]);
    // Any direction other than -1 runs the forward transform.
    if (!imaging::Fft2(z, w, h, direction != -1)) return false;

    std::vector<std::uint8_t> a(z.size());
    std::vector<std::uint8_t> b(z.size());
    if (magnitude) {
      // The factor works out to a quarter of the longest side. For 128 it is 32, so |z| = 1 maps
      // to 96 and values saturate once ln|z| reaches about 4.97.
      const double nn = 4.0 * std::pow(2.0, std::log2(static_cast<double>(std::max(w, h))) - 4.0);
      for (std::size_t i = 0; i < z.size(); ++i) {
        const double m = std::abs(z[i]);
        a[i] = m > 0.0 ? ClampByte(nn * (3.0 + std::log(m))) : 0;
        if (dst_imag != nullptr) {
          // Moves the phase from -pi..pi to 0..255; phase 0 gives 127.5, stored as 127.
          b[i] = ClampByte((std::arg(z[i]) + std::numbers::pi) * 255.0 / (2.0 * std::numbers::pi));
        }
      }
    } else {
      for (std::size_t i = 0; i < z.size(); ++i) {
        // Adds back the 128 that GreyPlane took off, so zero shows as mid-grey and negative values
        // down to -128 survive.
        a[i] = ClampByte(z[i].real() + 128.0);
        b[i] = ClampByte(z[i].imag() + 128.0);
      }
    }
    // Both sources were read into re and im before this point, so a destination may be one of the
    // sources. If the second write fails, the first destination already holds its new picture.
    return WriteGrey(dst_real, w, h, a) && WriteGrey(dst_imag, w, h, b);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
