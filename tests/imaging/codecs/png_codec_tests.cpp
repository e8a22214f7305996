/*
 * Checks the PNG codec from two sides. WritePng makes files directly with libpng from a PngFixture
 * and its packed rows, which gives depths, palettes, transparency and interlacing under full
 * control, and the decoder's pixels are compared with values worked out by hand. The round trip
 * encodes noise with our own writer and expects it back unchanged, alpha included. For the
 * refusals a good file is cut, given a false size or altered in one byte.
 */
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "library_codec_fixtures.h"

using namespace codec_fixtures;
using codecs::Raster;
using codecs::SourceDepth;

namespace {

// What a fixture file holds: rows of packed samples exactly as PNG stores them
// (top row first, big-endian 16-bit samples).
struct PngFixture {
  int w = 0, h = 0, colour_type = 0, bit_depth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  // Entry i is the alpha of palette index i; indices past the end of the list are opaque.
  std::vector<png_byte> trns_alpha;       // palette files
  png_color_16 trns_colour{};             // grey and colour files
  bool has_trns_colour = false;
};

PngFixture Fixture(int w, int h, int colour_type, int bit_depth, bool interlaced = false) {
  PngFixture s;
  s.w = w;
  s.h = h;
  s.colour_type = colour_type;
  s.bit_depth = bit_depth;
  s.interlaced = interlaced;
  return s;
}

// libpng calls this many times for one file, each time with the next piece. The pointer it hands
// back is the vector given to png_set_write_fn, which must therefore outlive the writing.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Writes a fixture straight through libpng, for depths and types our writer never makes.
std::vector<std::uint8_t> WritePng(const PngFixture& s, std::vector<std::vector<std::uint8_t>> rows) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so it has to be set before the calls
  // that can fail. The test is marked as failed and the caller gets an empty file.
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "libpng refused the fixture";
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, s.w, s.h, s.bit_depth, s.colour_type,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.trns_alpha.empty())
    png_set_tRNS(png, info, s.trns_alpha.data(), static_cast<int>(s.trns_alpha.size()), nullptr);
  // A tRNS chunk holds either alphas for a palette or one transparent colour, so a fixture sets
  // one of the two fields at most.
  if (s.has_trns_colour) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&s.trns_colour));
  // libpng keeps these pointers and reads the rows in png_write_png, so neither ptrs nor rows may
  // change or go away before that call. They are not const, which is why rows is taken by value.
  std::vector<png_bytep> ptrs;
  for (auto& r : rows) ptrs.push_back(r.data());
  png_set_rows(png, info, ptrs.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Rewrites the size in IHDR and mends its checksum, so only the size lies.
std::vector<std::uint8_t> WithHeaderSize(std::vector<std::uint8_t> f, std::uint32_t w, std::uint32_t h) {
  // After the 8-byte signature come the chunk length at 8, the type at 12, the width at 16, the
  // height at 20 and the checksum at 29. The checksum covers the type and the 13 data bytes, 17
  // from offset 12, so it must be computed after both sizes are in place. Numbers are big-endian:
  // 100000 becomes 00 01 86 A0.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put(16, w);
  put(20, h);
  put(29, static_cast<std::uint32_t>(crc32(0, f.data() + 12, 17)));
  return f;
}

TEST(PngCodec, ReadsEveryColourTypeAndDepth) {
  struct Case {
    const char* name;
    PngFixture file;
    std::vector<std::vector<std::uint8_t>> rows;
    SourceDepth depth;
    // Colours are listed blue, green, red: the 16-bit samples 0x1000, 0x8000, 0xFFFF are expected
    // as 255, 128, 16. The last number is the alpha, with -1 in the cases whose file has no
    // transparency.
    std::vector<Expect> pixels;
  };
  const png_color kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
  PngFixture grey_trns = Fixture(2, 1, PNG_COLOR_TYPE_GRAY, 8);
  grey_trns.has_trns_colour = true;
  // Only an exact match is transparent: 50 gets alpha 0 while 51 stays at 255.
  grey_trns.trns_colour.gray = 50;
  // Two indices share a byte, high half first, and each row starts on a new byte: 0x01 0x20 is 0,
  // 1, 2 and 0x22 0x10 is 2, 2, 1, each followed by an unused half.
  PngFixture palette_trns = Fixture(3, 2, PNG_COLOR_TYPE_PALETTE, 4);
  palette_trns.palette = {kRed, kGreen, kBlue};
  palette_trns.trns_alpha = {255, 0};  // index 1 clear, the rest opaque
  // Interlacing works on 8 x 8 blocks, so a side of 9 leaves blocks that are only partly filled.
  // The rows are given in normal order and libpng splits them into passes.
  PngFixture interlaced = Fixture(9, 9, PNG_COLOR_TYPE_RGB, 8, true);
  std::vector<std::vector<std::uint8_t>> interlaced_rows(9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) interlaced_rows[y].insert(interlaced_rows[y].end(), {std::uint8_t(x * 20), std::uint8_t(y * 20), 7});

  // In one-bit grey a set bit is white. Pixel 9 of that case is the second bit of the second byte,
  // which checks that reading goes on correctly past the first eight.
  const std::vector<Case> cases = {
      {"grey 8", Fixture(2, 2, PNG_COLOR_TYPE_GRAY, 8), {{0, 100}, {200, 255}}, SourceDepth::kGrey,
       {{1, 0, {100, 100, 100}, -1}, {0, 1, {200, 200, 200}, -1}}},
      {"grey 1", Fixture(10, 1, PNG_COLOR_TYPE_GRAY, 1), {{0b10100000, 0b01000000}}, SourceDepth::kBilevel,
       {{0, 0, {255, 255, 255}, -1}, {1, 0, {0, 0, 0}, -1}, {9, 0, {255, 255, 255}, -1}}},
      {"grey 16", Fixture(2, 1, PNG_COLOR_TYPE_GRAY, 16), {{0x80, 0x00, 0xFF, 0xFF}}, SourceDepth::kGrey,
       {{0, 0, {128, 128, 128}, -1}, {1, 0, {255, 255, 255}, -1}}},
      {"grey 8 with tRNS", grey_trns, {{50, 51}}, SourceDepth::kGrey,
       {{0, 0, {50, 50, 50}, 0}, {1, 0, {51, 51, 51}, 255}}},
      {"grey alpha 8", Fixture(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8), {{90, 40}}, SourceDepth::kGrey,
       {{0, 0, {90, 90, 90}, 40}}},
      {"palette 4 with tRNS", palette_trns, {{0x01, 0x20}, {0x22, 0x10}}, SourceDepth::kPalette,
       {{0, 0, {0, 0, 255}, 255}, {1, 0, {0, 255, 0}, 0}, {2, 0, {255, 0, 0}, 255},
        {0, 1, {255, 0, 0}, 255}, {2, 1, {0, 255, 0}, 0}}},
      {"rgb 16", Fixture(1, 1, PNG_COLOR_TYPE_RGB, 16), {{0x10, 0x00, 0x80, 0x00, 0xFF, 0xFF}}, SourceDepth::kColour,
       {{0, 0, {255, 128, 16}, -1}}},
      {"rgba 8", Fixture(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8), {{1, 2, 3, 4, 5, 6, 7, 8}}, SourceDepth::kColour,
       {{0, 0, {3, 2, 1}, 4}, {1, 0, {7, 6, 5}, 8}}},
      {"rgb 8 interlaced", interlaced, interlaced_rows, SourceDepth::kColour,
       {{0, 0, {7, 0, 0}, -1}, {8, 3, {7, 60, 160}, -1}, {5, 8, {7, 160, 100}, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = WritePng(c.file, c.rows);
    Raster img;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypePng, img));
    EXPECT_EQ(img.width, c.file.w);
    EXPECT_EQ(img.height, c.file.h);
    EXPECT_EQ(img.depth, c.depth);
    ASSERT_NO_FATAL_FAILURE(ExpectPixels(img, c.pixels));
  }
}

TEST(PngCodec, RoundTripIsLossless) {
  struct Case {
    int w, h;
    bool alpha;
  };
  for (const Case& c : std::vector<Case>{{1, 1, false}, {5, 3, false}, {130, 67, false}, {5, 3, true}, {64, 33, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.alpha ? " alpha" : ""));
    Raster src = Noise(c.w, c.h);
    // One alpha byte per pixel, with no row padding. Since 13 is odd, i * 13 takes each of the 256
    // values once in 256 pixels, so the 64 x 33 picture covers them all.
    if (c.alpha)
      for (int i = 0; i < c.w * c.h; ++i) src.alpha.push_back(static_cast<std::uint8_t>(i * 13));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codecs::Encode(src, codecs::kTypePng, {}, bytes));
    Raster back;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeUnknown, back));
    EXPECT_EQ(MaxDifference(src, back), 0);
    EXPECT_EQ(back.alpha, src.alpha);
  }
}

TEST(PngCodec, RefusesDamagedInput) {
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(codecs::Encode(Gradient(40, 30), codecs::kTypePng, {}, good));
  Raster out;
  ExpectCutsRefused(good, good.size(), codecs::kTypePng);
  struct Lie {
    const char* name;
    std::uint32_t w, h;
  };
  // The data still belongs to a 40 x 30 picture. 16384 x 16384 is 2^28 pixels, while 70000 x 1 is
  // small in area and extreme in one side only.
  for (const Lie& lie : std::vector<Lie>{{"100000 square", 100000, 100000},
                                         {"at the pixel cap, a few bytes long", 16384, 16384},
                                         {"wider than any side", 70000, 1}}) {
    SCOPED_TRACE(lie.name);
    EXPECT_FALSE(DecodeAs(WithHeaderSize(good, lie.w, lie.h), codecs::kTypePng, out));
  }
  auto bad_crc = good;
  bad_crc[40] ^= 0x55;  // inside the pixel data
  EXPECT_FALSE(DecodeAs(bad_crc, codecs::kTypePng, out));
  // Starts again from the good file, so the signature is its only damage.
  auto wrong_magic = good;
  wrong_magic[1] = 'Q';
  EXPECT_FALSE(DecodeAs(wrong_magic, codecs::kTypePng, out));
}

}  // namespace
