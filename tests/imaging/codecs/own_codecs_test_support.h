// Helpers shared by the tests of our own codecs: building rasters and byte
// fixtures, reading pixels top row first, and the damaged-input checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/codecs/codec.h"

namespace codec_test {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// A raster whose pixel (x, y counted from the top) is f(x, y).
inline codecs::Raster MakeRaster(int w, int h, const std::function<Rgb(int, int)>& f) {
  codecs::Raster img;
  EXPECT_TRUE(img.Allocate(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = f(x, y);
      std::uint8_t* p = img.Row(h - 1 - y) + 3 * x;
      p[0] = c.b, p[1] = c.g, p[2] = c.r;
    }
  return img;
}

// A colourful picture with every channel varying.
inline codecs::Raster Gradient(int w, int h) {
  return MakeRaster(w, h, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(y * 53 + 7),
               static_cast<std::uint8_t>(x * y * 29 + 200)};
  });
}

inline Rgb At(const codecs::Raster& img, int x, int y_from_top) {
  const std::uint8_t* p = img.Row(img.height - 1 - y_from_top) + 3 * x;
  return {p[2], p[1], p[0]};
}

inline std::uint8_t AlphaAt(const codecs::Raster& img, int x, int y_from_top) {
  return img.alpha[static_cast<std::size_t>(img.height - 1 - y_from_top) * img.width + x];
}

inline bool DecodeBytes(const Bytes& b, int type, codecs::Raster& out) {
  codecs::DecodeInfo info;
  return codecs::Decode({b.data(), b.size()}, type, codecs::DecodeOptions{}, out, info);
}

inline Bytes EncodeRaster(const codecs::Raster& img, int type) {
  Bytes out;
  EXPECT_TRUE(codecs::Encode(img, type, codecs::EncodeOptions{}, out));
  return out;
}

// Every pixel equal, padding ignored.
inline void ExpectSamePixels(const codecs::Raster& want, const codecs::Raster& got) {
  ASSERT_EQ(want.width, got.width);
  ASSERT_EQ(want.height, got.height);
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) ASSERT_EQ(At(want, x, y), At(got, x, y)) << "at " << x << "," << y;
}

// Each cut shorter than complete_from gives false (and no read past the end,
// which the sanitizer build checks); complete_from is the size for binary
// formats, less where the tail is optional.
inline void ExpectCutsFail(const Bytes& b, int type, std::size_t complete_from) {
  for (std::size_t n = 0; n < complete_from && n < b.size(); ++n) {
    const Bytes cut(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    codecs::Raster out;
    EXPECT_FALSE(DecodeBytes(cut, type, out)) << "cut at " << n << " of " << b.size();
  }
}

inline Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Appends little- and big-endian fields to a fixture.
struct Builder {
  Bytes b;
  Builder& U8(unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Builder& Le16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Builder& Le32(std::uint32_t v) { return Le16(v & 0xFFFF).Le16(v >> 16); }
  Builder& Be16(unsigned v) { return U8((v >> 8) & 0xFF).U8(v & 0xFF); }
  Builder& Be32(std::uint32_t v) { return Be16(v >> 16).Be16(v & 0xFFFF); }
  Builder& Text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Builder& Fill(std::size_t n, unsigned v) {
    b.insert(b.end(), n, static_cast<std::uint8_t>(v));
    return *this;
  }
  Builder& Raw(std::initializer_list<unsigned> v) {
    for (unsigned x : v) U8(x);
    return *this;
  }
};

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

}  // namespace codec_test
