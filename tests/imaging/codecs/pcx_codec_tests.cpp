/*
 * Checks the reading and writing of PCX pictures against small hand-built files. PcxHeader makes
 * the header, and Fixtures appends run-length coded rows to it, one file for each layout of bits
 * and planes. The same fixtures serve two tests: one decodes them both by type and by content, the
 * other damages copies and expects refusal. The last test starts from pixels instead, so the
 * encoder's output goes through the decoder and the same cut check.
 */
#include "imaging/codecs/codec.h"
#include "own_codecs_test_support.h"

namespace {

using namespace codec_test;

// A 128-byte header; palette16 fills the 16-colour table (RGB triples).
Bytes PcxHeader(int bits, int planes, int w, int h, int line, const Bytes& palette16 = {}) {
  // The zeros leave the left and top edges at 0, so the right and bottom edges below are w - 1 and
  // h - 1: a width of 3 is stored as 2. palette16 may hold at most 48 bytes, or it runs past the
  // colour table.
  Bytes b(128, 0);
  b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = static_cast<std::uint8_t>(bits);
  b[8] = static_cast<std::uint8_t>(w - 1), b[9] = static_cast<std::uint8_t>((w - 1) >> 8);
  b[10] = static_cast<std::uint8_t>(h - 1), b[11] = static_cast<std::uint8_t>((h - 1) >> 8);
  std::copy(palette16.begin(), palette16.end(), b.begin() + 16);
  b[65] = static_cast<std::uint8_t>(planes);
  b[66] = static_cast<std::uint8_t>(line), b[67] = static_cast<std::uint8_t>(line >> 8);
  b[68] = 1;
  return b;
}

using Fixture = Variant;

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> v;
  // 0xA0 starts with the bits 101, giving white, black, white. 0xC2 0xE0 is a run of two 0xE0, the
  // second being the padding of a 2-byte row.
  v.push_back({"mono",
               Join(PcxHeader(1, 1, 3, 2, 2), {0xA0, 0x00, 0xC2, 0xE0}),
               3,
               2,
               {kWhite, kBlack, kWhite, kWhite, kWhite, kWhite},
               codecs::SourceDepth::kBilevel});
  {
    // Entry n starts at byte 3 * n.
    Bytes pal(48, 0);
    pal[15] = 10, pal[16] = 20, pal[17] = 30;  // entry 5
    pal[24] = 40, pal[25] = 50, pal[26] = 60;  // entry 8
    // Index 5 has planes 0 and 2 set, index 8 plane 3.
    v.push_back({"four_planes",
                 Join(PcxHeader(1, 4, 2, 1, 2, pal), {0x80, 0, 0, 0, 0x80, 0, 0x40, 0}),
                 2,
                 1,
                 {{10, 20, 30}, {40, 50, 60}},
                 codecs::SourceDepth::kPalette});
  }
  {
    // A run of four twos crosses from the first row into the second.
    Bytes b = Join(PcxHeader(8, 1, 3, 2, 4), {0x00, 0x01, 0xC4, 0x02, 0x01, 0x00});
    // The 256-colour table is a marker byte and 256 RGB triples, 769 bytes at the very end of the
    // file. The rows above unpack to 0 1 2 2 and 2 2 1 0, where each fourth byte is padding.
    Bytes table(769, 0);
    table[0] = 0x0C;
    table[1] = 1, table[2] = 2, table[3] = 3;
    table[4] = 250;
    table[7] = 0, table[8] = 0, table[9] = 240;
    b = Join(b, table);
    v.push_back({"eight_bit_table",
                 b,
                 3,
                 2,
                 {{1, 2, 3}, {250, 0, 0}, {0, 0, 240}, {0, 0, 240}, {0, 0, 240}, {250, 0, 0}},
                 codecs::SourceDepth::kPalette});
  }
  // 0xFF has both top bits set and would read as a run count, so it is stored as a run of one,
  // 0xC1 0xFF.
  v.push_back({"three_planes",
               Join(PcxHeader(8, 3, 2, 1, 2), {0xC1, 0xFF, 0x00, 0x00, 0xC1, 0xFF, 0xC2, 0x00}),
               2,
               1,
               {kRed, kGreen},
               codecs::SourceDepth::kColour});
  return v;
}

TEST(PcxCodec, ReadsEachVariant) { ExpectEachVariantReads(Fixtures(), codecs::kTypePcx); }

TEST(PcxCodec, DamagedInputIsRefused) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    ExpectCutsFail(f.bytes, codecs::kTypePcx, f.bytes.size());
    codecs::Raster out;
    Bytes huge = f.bytes;
    huge[8] = 0x9F, huge[9] = 0x86;  // 34464 wide: the line length no longer covers it
    EXPECT_FALSE(DecodeBytes(huge, codecs::kTypePcx, out));
    // The line length is raised too: 65535 bytes cover 65536 one-bit pixels, so in the one-bit
    // fixtures it does not contradict the width.
    huge = f.bytes;
    huge[8] = huge[10] = 0xFF, huge[9] = huge[11] = 0xFF;
    huge[66] = 0xFF, huge[67] = 0xFF;  // 65536 x 65536 claimed
    EXPECT_FALSE(DecodeBytes(huge, codecs::kTypePcx, out));
    Bytes magic = f.bytes;
    magic[0] = 0x0B;
    EXPECT_FALSE(DecodeBytes(magic, codecs::kTypePcx, out));
  }
}

TEST(PcxCodec, RoundTripsExactly) {
  const std::vector<std::pair<int, int>> sizes = {{1, 1}, {5, 3}, {16, 2}, {70, 3}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Long runs of one value, values needing the escape, and changing ones.
    const codecs::Raster src = MakeRaster(w, h, [](int x, int y) {
      // A run count goes up to 63, so the 66 equal reds of the 70-wide picture need more than one
      // run.
      return Rgb{static_cast<std::uint8_t>(x < 66 ? 0xC7 : x), static_cast<std::uint8_t>(x * 9 + y), 0xFF};
    });
    const Bytes bytes = EncodeRaster(src, codecs::kTypePcx);
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(bytes[65], 3);
    codecs::Raster back;
    ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypePcx, back));
    ExpectSamePixels(src, back);
    EXPECT_EQ(back.depth, codecs::SourceDepth::kColour);
    ExpectCutsFail(bytes, codecs::kTypePcx, bytes.size());
  }
}

}  // namespace
