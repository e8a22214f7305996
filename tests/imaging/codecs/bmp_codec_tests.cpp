#include "imaging/codecs/codec.h"
#include "own_codecs_test_support.h"

namespace {

using namespace codec_test;
using codec_files::MakeBmp;

// Palette: black, red, green (blue, green, red, reserved).
const Bytes kPalette3 = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};

struct Fixture {
  const char* name;
  Bytes bytes;
  std::size_t complete_from;
  int width, height;
  std::vector<Rgb> top_first;  // every pixel, top row first
  codecs::SourceDepth depth;
};

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> v;
  {
    // Bottom row: a run of four reds; top row: absolute green red green, then
    // one black, then the end marker.
    const Bytes rle = {4, 1, 0, 0, 0, 3, 2, 1, 2, 0, 1, 0, 0, 1};
    Bytes b = MakeBmp(4, 2, 8, 1, 3, kPalette3, rle);
    const std::size_t n = b.size();
    v.push_back({"rle8",
                 b,
                 n - 2,
                 4,
                 2,
                 {kGreen, kRed, kGreen, kBlack, kRed, kRed, kRed, kRed},
                 codecs::SourceDepth::kPalette});
  }
  {
    // One row 1 2 1 2 through a run of nibbles, a delta-free end marker.
    const Bytes rle = {4, 0x12, 0, 1};
    Bytes b = MakeBmp(4, 1, 4, 2, 3, kPalette3, rle);
    const std::size_t n = b.size();
    v.push_back({"rle4", b, n - 2, 4, 1, {kRed, kGreen, kRed, kGreen}, codecs::SourceDepth::kPalette});
  }
  {
    // Negative height: rows are stored top first.
    const Bytes px = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    v.push_back({"top_down_24",
                 MakeBmp(2, -2, 24, 0, 0, {}, px),
                 0,
                 2,
                 2,
                 {kRed, kGreen, kBlue, kWhite},
                 codecs::SourceDepth::kColour});
  }
  {
    Builder masks;
    masks.Le32(0xF800).Le32(0x07E0).Le32(0x001F);
    const Bytes px = {0x00, 0xF8, 0xE0, 0x07};
    v.push_back({"bitfields_565",
                 MakeBmp(2, 1, 16, 3, 0, masks.b, px),
                 0,
                 2,
                 1,
                 {kRed, kGreen},
                 codecs::SourceDepth::kColour});
  }
  {
    // 16-bit without masks is 5-5-5.
    const Bytes px = {0x00, 0x7C, 0x1F, 0x00};
    v.push_back(
        {"rgb_555", MakeBmp(2, 1, 16, 0, 0, {}, px), 0, 2, 1, {kRed, kBlue}, codecs::SourceDepth::kColour});
  }
  {
    // OS/2 1.x: a 12-byte header, 16-bit sizes and 3-byte palette entries.
    Builder f;
    f.Text("BM").Le32(14 + 12 + 6 + 4).Le32(0).Le32(14 + 12 + 6);
    f.Le32(12).Le16(3).Le16(1).Le16(1).Le16(1);
    f.Raw({0, 0, 0, 255, 255, 255});
    f.Raw({0xA0, 0, 0, 0});
    v.push_back({"os2_1bit", f.b, 0, 3, 1, {kWhite, kBlack, kWhite}, codecs::SourceDepth::kBilevel});
  }
  {
    // OS/2 2.x: a 64-byte header with 32-bit sizes.
    Builder f;
    f.Text("BM").Le32(14 + 64 + 8).Le32(0).Le32(14 + 64);
    f.Le32(64).Le32(2).Le32(1).Le16(1).Le16(24).Le32(0).Fill(64 - 20, 0);
    f.Raw({255, 0, 0, 0, 0, 255, 0, 0});
    v.push_back({"os2_v2_24bit", f.b, 0, 2, 1, {kBlue, kRed}, codecs::SourceDepth::kColour});
  }
  return v;
}

TEST(BmpCodec, Os2CompressionsAreRefused) {
  // In a 64-byte header, 3 means Huffman and 4 RLE24, which are not read.
  for (std::uint32_t compression : {3u, 4u}) {
    SCOPED_TRACE(compression);
    Builder f;
    f.Text("BM").Le32(14 + 64 + 8).Le32(0).Le32(14 + 64);
    f.Le32(64).Le32(2).Le32(1).Le16(1).Le16(compression == 3 ? 1 : 24).Le32(compression).Fill(64 - 20, 0);
    f.Raw({255, 0, 0, 0, 0, 255, 0, 0});
    codecs::Raster out;
    EXPECT_FALSE(DecodeBytes(f.b, codecs::kTypeBmp, out));
  }
}

TEST(BmpCodec, ReadsEachVariant) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    codecs::Raster img;
    ASSERT_TRUE(DecodeBytes(f.bytes, codecs::kTypeBmp, img));
    ASSERT_NO_FATAL_FAILURE(ExpectPixels(img, f.width, f.height, f.top_first));
    EXPECT_EQ(img.depth, f.depth);
    EXPECT_TRUE(img.alpha.empty());
    // The same bytes are found by content.
    codecs::Raster sniffed;
    EXPECT_TRUE(DecodeBytes(f.bytes, codecs::kTypeUnknown, sniffed));
  }
}

TEST(BmpCodec, DamagedInputIsRefused) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    ExpectCutsFail(f.bytes, codecs::kTypeBmp, f.complete_from ? f.complete_from : f.bytes.size());
    Bytes huge = f.bytes;
    if (f.bytes[14] == 40) {
      huge[18] = 0xA0, huge[19] = 0x86, huge[20] = 0x01, huge[21] = 0;  // 100000
      huge[22] = 0xA0, huge[23] = 0x86, huge[24] = 0x01, huge[25] = 0;
      codecs::Raster out;
      EXPECT_FALSE(DecodeBytes(huge, codecs::kTypeBmp, out));
    }
    Bytes magic = f.bytes;
    magic[1] = 'X';
    codecs::Raster out;
    EXPECT_FALSE(DecodeBytes(magic, codecs::kTypeBmp, out));
  }
}

// A BMP with a 108-byte (version 4) info header holding its masks, followed by
// the colour space type "sRGB" and zeroed end points and gammas.
Bytes MakeV4Bmp(std::int32_t w, std::int32_t h, std::uint32_t compression, const Bytes& masks4, const Bytes& pixels) {
  Builder f;
  const std::uint32_t offset = 14 + 108;
  f.Text("BM").Le32(offset + static_cast<std::uint32_t>(pixels.size())).Le32(0).Le32(offset);
  f.Le32(108).Le32(static_cast<std::uint32_t>(w)).Le32(static_cast<std::uint32_t>(h)).Le16(1).Le16(32);
  f.Le32(compression).Le32(static_cast<std::uint32_t>(pixels.size())).Le32(2835).Le32(2835).Le32(0).Le32(0);
  f.b.insert(f.b.end(), masks4.begin(), masks4.end());
  f.Le32(0x73524742);  // LCS_sRGB
  f.Fill(48, 0);
  f.b.insert(f.b.end(), pixels.begin(), pixels.end());
  return f.b;
}

TEST(BmpCodec, AlphaBitfieldsGiveTheAlphaPlane) {
  Builder masks;
  masks.Le32(0x00FF0000).Le32(0x0000FF00).Le32(0x000000FF).Le32(0xFF000000);
  const Bytes px = {30, 20, 10, 128, 1, 2, 3, 255};
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"masks_after_40_byte_header", MakeBmp(2, 1, 32, 6, 0, masks.b, px)},
      // The alpha mask is the fourth mask of the header; the colour space type
      // after it is no mask.
      {"alpha_bitfields_in_v4_header", MakeV4Bmp(2, 1, 6, masks.b, px)},
      {"bitfields_in_v4_header", MakeV4Bmp(2, 1, 3, masks.b, px)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    codecs::Raster img;
    ASSERT_TRUE(DecodeBytes(c.bytes, codecs::kTypeBmp, img));
    EXPECT_EQ(At(img, 0, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(At(img, 1, 0), (Rgb{3, 2, 1}));
    ASSERT_EQ(img.alpha.size(), 2u);
    EXPECT_EQ(AlphaAt(img, 0, 0), 128);
    EXPECT_EQ(AlphaAt(img, 1, 0), 255);
  }
}

TEST(BmpCodec, LyingCountsStayInsideTheFile) {
  // A palette count of a million, an RLE run far past the row and a delta past
  // the last row: clamped, never read or written outside.
  const Bytes rle = {200, 1, 0, 2, 50, 50, 0, 1};
  Bytes b = MakeBmp(4, 2, 8, 1, 1000000, kPalette3, rle);
  codecs::Raster img;
  ASSERT_TRUE(DecodeBytes(b, codecs::kTypeBmp, img));
  EXPECT_EQ(At(img, 3, 1), kRed);
  // An index beyond the palette reads as black.
  Bytes px = MakeBmp(1, 1, 8, 0, 3, kPalette3, {7, 0, 0, 0});
  ASSERT_TRUE(DecodeBytes(px, codecs::kTypeBmp, img));
  EXPECT_EQ(At(img, 0, 0), kBlack);
  // Pixel data offset beyond the end of the file.
  Bytes off = MakeBmp(1, 1, 24, 0, 0, {}, {1, 2, 3, 0});
  off[10] = 0xFF, off[11] = 0xFF;
  EXPECT_FALSE(DecodeBytes(off, codecs::kTypeBmp, img));
}

TEST(BmpCodec, RoundTripsExactly) {
  const std::vector<std::pair<int, int>> sizes = {{1, 1}, {5, 3}, {16, 4}, {7, 9}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const codecs::Raster src = Gradient(w, h);
    const Bytes bytes = EncodeRaster(src, codecs::kTypeBmp);
    EXPECT_EQ(bytes[28], 24);
    codecs::Raster back;
    ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypeBmp, back));
    ExpectSamePixels(src, back);
  }
}

TEST(BmpCodec, PalettedRasterIsWrittenAsEightBit) {
  const std::vector<Rgb> colours = {kRed, kGreen, kBlue, {10, 20, 30}};
  codecs::Raster src = MakeRaster(5, 3, [&](int x, int y) { return colours[(x + y) % 4]; });
  for (const Rgb& c : colours) src.palette.push_back(c.b | (c.g << 8) | (c.r << 16));
  src.indices.assign(src.IndexStride() * 3, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      src.indices[(2 - y) * src.IndexStride() + x] = static_cast<std::uint8_t>((x + y) % 4);
  const Bytes bytes = EncodeRaster(src, codecs::kTypeBmp);
  EXPECT_EQ(bytes[28], 8);
  codecs::Raster back;
  ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypeBmp, back));
  ExpectSamePixels(src, back);
  EXPECT_EQ(back.depth, codecs::SourceDepth::kPalette);
}

}  // namespace
