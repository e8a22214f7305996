// Small helpers shared by the tests of the library-backed codecs: made-up
// pictures, pixel comparison, and decoding by type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"

namespace codec_fixtures {

// A smooth picture with every channel different, so a swapped channel or a
// flipped row shows up.
inline codecs::Raster Gradient(int w, int h) {
  codecs::Raster r;
  r.Allocate(w, h);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = r.Row(y);
    for (int x = 0; x < w; ++x) {
      row[3 * x + 0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));        // blue
      row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));        // green
      row[3 * x + 2] = static_cast<std::uint8_t>(255 - (x + y) * 255 / std::max(1, w + h - 2));  // red
    }
  }
  return r;
}

// A picture whose pixels follow no smooth law: only lossless codecs bring it back.
inline codecs::Raster Noise(int w, int h, unsigned seed = 7) {
  codecs::Raster r;
  r.Allocate(w, h);
  unsigned s = seed;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = r.Row(y);
    for (int x = 0; x < 3 * w; ++x) {
      s = s * 1103515245u + 12345u;
      row[x] = static_cast<std::uint8_t>(s >> 16);
    }
  }
  return r;
}

// Largest difference of any channel of any pixel; -1 when the sizes differ.
inline int MaxDifference(const codecs::Raster& a, const codecs::Raster& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < 3 * a.width; ++x)
      worst = std::max(worst, std::abs(int{a.Row(y)[x]} - int{b.Row(y)[x]}));
  return worst;
}

// Blue, green, red of pixel (x, y), y counted from the top.
struct Bgr {
  int b, g, r;
};
inline Bgr PixelAt(const codecs::Raster& img, int x, int y) {
  const std::uint8_t* p = img.Row(img.height - 1 - y) + 3 * x;
  return {p[0], p[1], p[2]};
}
inline int AlphaAt(const codecs::Raster& img, int x, int y) {
  return img.alpha[static_cast<std::size_t>(img.height - 1 - y) * img.width + x];
}

inline bool DecodeAs(const std::vector<std::uint8_t>& bytes, int type, codecs::Raster& out,
                     codecs::DecodeInfo* info_out = nullptr, int jpeg_scale = 1) {
  codecs::DecodeOptions opt;
  opt.jpeg_scale = jpeg_scale;
  codecs::DecodeInfo info;
  const bool ok = codecs::Decode({bytes.data(), bytes.size()}, type, opt, out, info);
  if (info_out != nullptr) *info_out = info;
  return ok;
}

// Cut points spread over the whole file, the first bytes and the last included.
inline std::vector<std::size_t> CutPoints(std::size_t size) {
  std::vector<std::size_t> cuts;
  for (std::size_t n = 1; n < std::min<std::size_t>(size, 64); ++n) cuts.push_back(n);
  for (std::size_t n = 64; n < size; n += std::max<std::size_t>(1, size / 97)) cuts.push_back(n);
  if (size > 1) cuts.push_back(size - 1);
  return cuts;
}

// A pixel a decoded picture must show: its colour and alpha (-1: the picture
// has no alpha plane).
struct Expect {
  int x, y;
  Bgr colour;
  int alpha;
};

// Every expected pixel, each channel within `tolerance`; the alpha plane is
// there exactly when the first expected pixel has an alpha.
inline void ExpectPixels(const codecs::Raster& img, const std::vector<Expect>& pixels, int tolerance = 0) {
  const bool wants_alpha = pixels.front().alpha >= 0;
  ASSERT_EQ(!img.alpha.empty(), wants_alpha);
  for (const Expect& e : pixels) {
    SCOPED_TRACE("pixel " + std::to_string(e.x) + "," + std::to_string(e.y));
    const Bgr p = PixelAt(img, e.x, e.y);
    EXPECT_NEAR(p.b, e.colour.b, tolerance);
    EXPECT_NEAR(p.g, e.colour.g, tolerance);
    EXPECT_NEAR(p.r, e.colour.r, tolerance);
    if (wants_alpha) {
      EXPECT_EQ(AlphaAt(img, e.x, e.y), e.alpha);
    }
  }
}

// Every cut of `good` at CutPoints(size) is refused as `type`.
inline void ExpectCutsRefused(const std::vector<std::uint8_t>& good, std::size_t size, int type) {
  codecs::Raster out;
  for (std::size_t cut : CutPoints(size)) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(DecodeAs(part, type, out));
  }
}

}  // namespace codec_fixtures

namespace codec_fixtures {

// Mean difference over every channel of every pixel; -1 when the sizes differ.
inline double MeanDifference(const codecs::Raster& a, const codecs::Raster& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  double sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < 3 * a.width; ++x) sum += std::abs(int{a.Row(y)[x]} - int{b.Row(y)[x]});
  return sum / (3.0 * a.width * a.height);
}

}  // namespace codec_fixtures
