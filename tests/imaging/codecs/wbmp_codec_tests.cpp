/*
 * WBMP files written out byte by byte check decoding, sniffing and refusal, and encoded rasters
 * check the black and white threshold. A file is a type byte, a fixed header byte, width and
 * height as multi-byte numbers, then rows of bits padded to whole bytes, with a set bit for white.
 */
#include "imaging/codecs/codec.h"
#include "own_codecs_test_support.h"

namespace {

using namespace codec_test;

TEST(WbmpCodec, ReadsBitsAndMultiByteSizes) {
  struct Case {
    const char* name;
    Bytes bytes;
    int width, height;
    std::vector<std::pair<std::pair<int, int>, Rgb>> probes;  // (x, y from top) -> colour
  };
  // Each size byte carries seven bits, and its top bit says another follows: 0x81 0x02 is 1 * 128
  // + 2 = 130.
  Bytes wide = {0, 0, 0x81, 0x02, 1};  // 130 x 1
  // 130 bits need 17 bytes; x = 129 is bit 1 of byte 16, hence 0x40 below.
  wide.resize(5 + 17, 0);
  wide[5 + 16] = 0x40;  // x = 129 is white
  const std::vector<Case> cases = {
      {"small",
       {0, 0, 3, 2, 0xA0, 0x40},
       3,
       2,
       {{{0, 0}, kWhite}, {{1, 0}, kBlack}, {{2, 0}, kWhite}, {{0, 1}, kBlack}, {{1, 1}, kWhite}}},
      {"two-byte width", wide, 130, 1, {{{129, 0}, kWhite}, {{128, 0}, kBlack}, {{0, 0}, kBlack}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int type : {codecs::kTypeWbmp, codecs::kTypeUnknown}) {
      codecs::Raster img;
      ASSERT_TRUE(DecodeBytes(c.bytes, type, img)) << "type " << type;
      ASSERT_EQ(img.width, c.width);
      ASSERT_EQ(img.height, c.height);
      for (const auto& [at, colour] : c.probes) EXPECT_EQ(At(img, at.first, at.second), colour);
      EXPECT_EQ(img.depth, codecs::SourceDepth::kBilevel);
    }
    ExpectCutsFail(c.bytes, codecs::kTypeWbmp, c.bytes.size());
  }
}

TEST(WbmpCodec, DamagedInputIsRefused) {
  // 0x86 0x8D 0x20 is 6 * 16384 + 13 * 128 + 32 = 100000.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"100000 x 100000", {0, 0, 0x86, 0x8D, 0x20, 0x86, 0x8D, 0x20, 0}},
      {"type 1", {1, 0, 1, 1, 0}},
      {"extension header", {0, 0x80, 1, 1, 0}},
      {"endless number", {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 1, 0}},
      {"zero width", {0, 0, 0, 1}},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    codecs::Raster out;
    EXPECT_FALSE(DecodeBytes(bytes, codecs::kTypeWbmp, out));
  }
}

TEST(WbmpCodec, WritesThresholdedAtHalfGrey) {
  const codecs::Raster src = MakeRaster(9, 3, [](int x, int y) {
    const auto v = static_cast<std::uint8_t>(x * 30 + y);  // 127 and 128 meet between x = 4 and x = 5
    return Rgb{v, v, v};
  });
  const Bytes bytes = EncodeRaster(src, codecs::kTypeWbmp);
  codecs::Raster back;
  ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypeWbmp, back));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(At(back, x, y), At(src, x, y).r >= 128 ? kWhite : kBlack) << x << "," << y;
  // A black and white picture comes back exactly.
  const codecs::Raster bw = MakeRaster(200, 2, [](int x, int y) { return (x + y) % 3 ? kWhite : kBlack; });
  ASSERT_TRUE(DecodeBytes(EncodeRaster(bw, codecs::kTypeWbmp), codecs::kTypeWbmp, back));
  ExpectSamePixels(bw, back);
}

}  // namespace
