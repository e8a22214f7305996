// Helpers shared by the tests of our own codecs: building rasters and byte
// fixtures, reading pixels top row first, and the damaged-input checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "codec_fixture_files.h"
#include "imaging/codecs/codec.h"

namespace codec_test {

using codec_files::Bytes;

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

// A file of one variant of a format and the picture it must decode to.
struct Variant {
  const char* name;
  Bytes bytes;
  int width, height;
  std::vector<Rgb> top_first;
  codecs::SourceDepth depth;
};

// The size and every pixel (top row first) of a decoded picture.
inline void ExpectPixels(const codecs::Raster& img, int width, int height, const std::vector<Rgb>& top_first) {
  ASSERT_EQ(img.width, width);
  ASSERT_EQ(img.height, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) EXPECT_EQ(At(img, x, y), top_first[y * width + x]) << x << "," << y;
}

// Each fixture (a Variant, or a struct with its fields and more) decodes as `type`
// and by content to its size, pixels and source depth; more(fixture, img)
// checks what else the format promises.
template <typename Fixture, typename More>
void ExpectEachVariantReads(const std::vector<Fixture>& fixtures, int type, More&& more) {
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    for (int t : {type, static_cast<int>(codecs::kTypeUnknown)}) {
      codecs::Raster img;
      ASSERT_TRUE(DecodeBytes(f.bytes, t, img)) << "type " << t;
      ASSERT_NO_FATAL_FAILURE(ExpectPixels(img, f.width, f.height, f.top_first));
      ASSERT_NO_FATAL_FAILURE(more(f, img));
      EXPECT_EQ(img.depth, f.depth);
    }
  }
}
template <typename Fixture>
void ExpectEachVariantReads(const std::vector<Fixture>& fixtures, int type) {
  ExpectEachVariantReads(fixtures, type, [](const Fixture&, const codecs::Raster&) {});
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

using codec_files::Builder;

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

}  // namespace codec_test
