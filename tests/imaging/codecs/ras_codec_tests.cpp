/*
 * Checks the reading and writing of Sun raster files. MakeRas puts together header, colour map and
 * data, and Fixtures uses it for each depth, byte order and run-length case. Those files are
 * decoded, then cut and given false sizes, magic and map length. Two further tests cover a run
 * longer than the picture and the round trip through the encoder.
 */
#include "imaging/codecs/codec.h"
#include "own_codecs_test_support.h"

namespace {

using namespace codec_test;

Bytes MakeRas(std::uint32_t w, std::uint32_t h, std::uint32_t depth, std::uint32_t type, const Bytes& map,
              const Bytes& data) {
  Builder f;
  // The header is eight big-endian 32-bit words, 32 bytes in all. The length field counts the data
  // as stored, so for run-length files it is the packed size.
  f.Be32(0x59A66A95).Be32(w).Be32(h).Be32(depth).Be32(static_cast<std::uint32_t>(data.size())).Be32(type);
  f.Be32(map.empty() ? 0 : 1).Be32(static_cast<std::uint32_t>(map.size()));
  return Join(Join(f.b, map), data);
}

// Reds, then greens, then blues: index 0 red, 1 green, 2 blue.
const Bytes kMap = {255, 0, 0, 0, 255, 0, 0, 0, 255};

using Fixture = Variant;

std::vector<Fixture> Fixtures() {
  // 0x80 n v means n + 1 copies of v, so 0x80 0x03 0x00 gives four zeros: three pixels and a
  // padding byte. 0x80 0x00 is a literal 0x80. Type 3 stores red first, the other types here blue
  // first; at 32 bits an unused byte such as the 9 comes before each pixel.
  return {
      // Four zeros through one run, then literals; rows padded to 16 bits.
      {"rle_8bit_map",
       MakeRas(3, 2, 8, 2, kMap, {0x80, 0x03, 0x00, 1, 2, 1, 0}),
       3,
       2,
       {kRed, kRed, kRed, kGreen, kBlue, kGreen},
       codecs::SourceDepth::kPalette},
      {"rle_escaped_0x80",
       MakeRas(2, 1, 8, 2, {}, {0x80, 0x00, 0x05}),
       2,
       1,
       {{128, 128, 128}, {5, 5, 5}},
       codecs::SourceDepth::kGrey},
      {"mono",
       MakeRas(3, 1, 1, 1, {}, {0xA0, 0x00}),
       3,
       1,
       {kBlack, kWhite, kBlack},
       codecs::SourceDepth::kBilevel},
      {"bgr_24", MakeRas(1, 1, 24, 1, {}, {0, 0, 255, 0}), 1, 1, {kRed}, codecs::SourceDepth::kColour},
      {"old_type_24", MakeRas(1, 1, 24, 0, {}, {255, 0, 0, 0}), 1, 1, {kBlue}, codecs::SourceDepth::kColour},
      {"rgb_24", MakeRas(1, 1, 24, 3, {}, {255, 0, 0, 0}), 1, 1, {kRed}, codecs::SourceDepth::kColour},
      {"xbgr_32",
       MakeRas(2, 1, 32, 1, {}, {0, 255, 0, 0, 9, 0, 255, 0}),
       2,
       1,
       {kBlue, kGreen},
       codecs::SourceDepth::kColour},
  };
}

TEST(RasCodec, ReadsEachVariant) { ExpectEachVariantReads(Fixtures(), codecs::kTypeRas); }

TEST(RasCodec, DamagedInputIsRefused) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    ExpectCutsFail(f.bytes, codecs::kTypeRas, f.bytes.size());
    codecs::Raster out;
    Bytes huge = f.bytes;
    huge[5] = 0x01, huge[6] = 0x86, huge[7] = 0xA0;  // 100000 x 100000
    huge[9] = 0x01, huge[10] = 0x86, huge[11] = 0xA0;
    EXPECT_FALSE(DecodeBytes(huge, codecs::kTypeRas, out));
    Bytes magic = f.bytes;
    magic[0] = 0x95;
    EXPECT_FALSE(DecodeBytes(magic, codecs::kTypeRas, out));
    // Byte 31 is the low byte of the map length, which becomes 240 or more, while the longest
    // fixture has 32 + 9 + 7 = 48 bytes.
    Bytes map = f.bytes;
    map[31] = 0xF0;  // a colour map longer than the file
    EXPECT_FALSE(DecodeBytes(map, codecs::kTypeRas, out));
  }
}

TEST(RasCodec, RleRunsStopAtTheLastRow) {
  // A run of 256 for a picture of 4 bytes: the rows are filled and the rest is ignored.
  codecs::Raster img;
  ASSERT_TRUE(DecodeBytes(MakeRas(2, 2, 8, 2, kMap, {0x80, 0xFF, 0x02}), codecs::kTypeRas, img));
  // The last pixel shows that the run filled the picture to its end.
  EXPECT_EQ(At(img, 1, 1), kBlue);
}

TEST(RasCodec, RoundTripsExactly) {
  // Widths 1 and 5 give rows of 3 and 15 bytes, which need a padding byte to be even; width 16
  // needs none.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {5, 3}, {16, 4}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const codecs::Raster src = Gradient(w, h);
    const Bytes bytes = EncodeRaster(src, codecs::kTypeRas);
    EXPECT_EQ(bytes[23], 1);   // standard type
    EXPECT_EQ(bytes[15], 24);  // depth
    codecs::Raster back;
    ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypeRas, back));
    ExpectSamePixels(src, back);
    ExpectCutsFail(bytes, codecs::kTypeRas, bytes.size());
  }
}

}  // namespace
