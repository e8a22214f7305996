/*
 * Feeds hand-built icon and cursor files to the ICO codec and checks how it turns mask bits into
 * alpha, picks one entry among several and hands PNG entries on. MakeIconDib makes an entry's
 * bitmap, MakeIco puts the directory before it, and DecodeBytes gives the raster to compare.
 * Bitmap rows are written bottom first, but the pixel checks count from the top. The last tests
 * cover damaged files, round trips and the size limit for writing.
 */
#include "imaging/codecs/codec.h"
#include "own_codecs_test_support.h"

namespace {

using namespace codec_test;
using codec_files::MakeIco;
using codec_files::MakeIconDib;

// Four bytes an entry, the last one reserved: index 0 is black, 1 is white.
const Bytes kBlackWhite = {0, 0, 0, 0, 255, 255, 255, 0};

// 2 x 2, 1 bit: top row black white, bottom row white black; the bottom right
// pixel is masked out.
Bytes OneBitIcon() {
  // The highest bit is the leftmost pixel and each row is padded to 4 bytes. 0x80 is white black,
  // 0x40 black white; in the AND rows 0x40 masks the right pixel of the bottom row.
  const Bytes rows = {0x80, 0, 0, 0, 0x40, 0, 0, 0,   // colour rows, bottom first
                      0x40, 0, 0, 0, 0x00, 0, 0, 0};  // AND rows, bottom first
  return MakeIco(1, {MakeIconDib(2, 2, 1, kBlackWhite, rows)});
}

Bytes Cursor24() {
  const Bytes rows = {0, 0, 255, 0,  // one red pixel, padded
                      0, 0, 0,   0};
  return MakeIco(2, {MakeIconDib(1, 1, 24, {}, rows)});
}

TEST(IcoCodec, AndMaskBecomesAlpha) {
  codecs::Raster img;
  ASSERT_TRUE(DecodeBytes(OneBitIcon(), codecs::kTypeIco, img));
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(At(img, 0, 0), kBlack);
  EXPECT_EQ(At(img, 1, 0), kWhite);
  EXPECT_EQ(At(img, 0, 1), kWhite);
  EXPECT_EQ(At(img, 1, 1), kBlack);
  ASSERT_EQ(img.alpha.size(), 4u);
  EXPECT_EQ(AlphaAt(img, 0, 0), 255);
  EXPECT_EQ(AlphaAt(img, 1, 0), 255);
  EXPECT_EQ(AlphaAt(img, 0, 1), 255);
  EXPECT_EQ(AlphaAt(img, 1, 1), 0);
  EXPECT_EQ(img.depth, codecs::SourceDepth::kBilevel);
}

// The AND bit 0x80 would hide this pixel, yet its own alpha of 100 must survive unchanged.
TEST(IcoCodec, ThirtyTwoBitAlphaWinsOverTheMask) {
  const Bytes rows = {3, 2, 1, 100, 0x80, 0, 0, 0};
  codecs::Raster img;
  ASSERT_TRUE(DecodeBytes(MakeIco(1, {MakeIconDib(1, 1, 32, {}, rows)}), codecs::kTypeIco, img));
  EXPECT_EQ(At(img, 0, 0), (Rgb{1, 2, 3}));
  ASSERT_EQ(img.alpha.size(), 1u);
  EXPECT_EQ(img.alpha[0], 100);
}

TEST(IcoCodec, CursorIsFoundByContent) {
  for (int type : {codecs::kTypeIco, codecs::kTypeUnknown}) {
    SCOPED_TRACE(type);
    codecs::Raster img;
    ASSERT_TRUE(DecodeBytes(Cursor24(), type, img));
    EXPECT_EQ(At(img, 0, 0), kRed);
    EXPECT_TRUE(img.alpha.empty());
  }
}

// MakeIco leaves size and depth in the directory at zero, so the choice has to rest on the
// bitmaps' own headers.
TEST(IcoCodec, LargestThenDeepestEntryIsShown) {
  const Bytes small24 = MakeIconDib(1, 1, 24, {}, {0, 0, 255, 0, 0, 0, 0, 0});
  const Bytes big1 = MakeIconDib(2, 2, 1, kBlackWhite, {0xC0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const Bytes big24 = MakeIconDib(2, 2, 24, {}, {0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0,  //
                                             0, 0,   0, 0, 0,   0, 0, 0});
  struct Case {
    const char* name;
    std::vector<Bytes> entries;
    int width;
    Rgb pixel;
  };
  // big24 takes 40 + 16 + 8 = 64 bytes. Cut to 50 it still claims 2 x 2 at 24 bits but lacks pixel
  // rows, so the decoder must move on to the small red entry. The damaged entry still counts in
  // frames.
  const std::vector<Case> cases = {
      {"larger wins", {small24, big1}, 2, kWhite},
      {"deeper wins at equal size", {big1, big24, small24}, 2, kGreen},
      {"a damaged best entry gives way", {Bytes(big24.begin(), big24.begin() + 50), small24}, 1, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    codecs::Raster img;
    ASSERT_TRUE(DecodeBytes(MakeIco(1, c.entries), codecs::kTypeIco, img));
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(At(img, 0, 0), c.pixel);
    EXPECT_EQ(img.frames, static_cast<int>(c.entries.size()));
  }
}

TEST(IcoCodec, PngEntryIsDecodedByThePngCodec) {
  // The entry is a whole PNG file made by our own encoder, so the test needs both directions of
  // that codec.
  const codecs::Codec* png = codecs::FindCodec(codecs::kTypePng);
  if (png == nullptr || png->encode == nullptr || png->decode == nullptr) GTEST_SKIP() << "no PNG codec yet";
  const codecs::Raster src = Gradient(5, 4);
  const Bytes png_bytes = EncodeRaster(src, codecs::kTypePng);
  codecs::Raster img;
  ASSERT_TRUE(DecodeBytes(MakeIco(1, {png_bytes}), codecs::kTypeIco, img));
  ExpectSamePixels(src, img);
}

TEST(IcoCodec, DamagedInputIsRefused) {
  for (const Bytes& b : {OneBitIcon(), Cursor24()}) {
    // Passing the full size means that a file lacking just the end of its AND rows must fail too.
    ExpectCutsFail(b, codecs::kTypeIco, b.size());
    Bytes huge = b;
    // The bitmap starts at 22, after the 6-byte directory header and one 16-byte entry; its width
    // is at 4 and its height at 8. 100000 is 0x0186A0 and 200000 is 0x030D40, lowest byte first.
    huge[22 + 4] = 0xA0, huge[22 + 5] = 0x86, huge[22 + 6] = 0x01;   // width 100000
    huge[22 + 8] = 0x40, huge[22 + 9] = 0x0D, huge[22 + 10] = 0x03;  // height 2 x 100000
    codecs::Raster out;
    EXPECT_FALSE(DecodeBytes(huge, codecs::kTypeIco, out));
    Bytes magic = b;
    magic[2] = 3;
    EXPECT_FALSE(DecodeBytes(magic, codecs::kTypeIco, out));
    Bytes offset = b;
    // The entry starts at 6 and keeps its data offset 12 bytes in, so this makes the offset 65535.
    offset[18] = 0xFF, offset[19] = 0xFF;  // entry beyond the end
    EXPECT_FALSE(DecodeBytes(offset, codecs::kTypeIco, out));
  }
}

TEST(IcoCodec, RoundTripsExactly) {
  struct Case {
    int w, h;
    bool alpha;
  };
  // 256 is the largest side an entry can have, and 33 needs a second 4-byte group in each mask
  // row.
  const std::vector<Case> cases = {
      {1, 1, false}, {5, 3, false}, {256, 2, false}, {3, 2, true}, {33, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.alpha ? " alpha" : ""));
    codecs::Raster src = Gradient(c.w, c.h);
    if (c.alpha) {
      src.alpha.resize(static_cast<std::size_t>(c.w) * c.h);
      // Values wrap past 255: pixel 7 gets 280 - 256 = 24. Pixel 0 is fully clear, and its colour
      // must still come back.
      for (std::size_t i = 0; i < src.alpha.size(); ++i) src.alpha[i] = static_cast<std::uint8_t>(i * 40);
    }
    const Bytes bytes = EncodeRaster(src, codecs::kTypeIco);
    codecs::Raster back;
    ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypeIco, back));
    ExpectSamePixels(src, back);
    EXPECT_EQ(back.alpha, src.alpha);
  }
}

// The directory keeps each side in one byte, with 0 standing for 256, so a width of 257 cannot be
// stored.
TEST(IcoCodec, RefusesToWriteAboveTheLargestEntry) {
  codecs::Raster src = Gradient(257, 1);
  Bytes out;
  EXPECT_FALSE(codecs::Encode(src, codecs::kTypeIco, codecs::EncodeOptions{}, out));
}

}  // namespace
