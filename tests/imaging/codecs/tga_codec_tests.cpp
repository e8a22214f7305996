/*
 * Hand-built TGA files are decoded and compared with known pixels, then damaged, sniffed and
 * round-tripped. TgaHeader writes the fixed header, Fixtures appends the pixel data and pairs each
 * file with what it must yield, and the same fixtures feed both the reading test and the damage
 * test. Expected pixels are listed as red, green, blue from the top left, whatever order the file
 * stores them in.
 */
#include "imaging/codecs/codec.h"
#include "own_codecs_test_support.h"

namespace {

using namespace codec_test;

// The 18-byte header.
Builder TgaHeader(int id_length, int map_type, int type, int map_first, int map_length, int map_bits, int w,
                  int h, int bits, int descriptor) {
  Builder f;
  // Field order fixes the offsets patched later: the image type is byte 2, width and height are
  // bytes 12 to 15, and bits per pixel is byte 16.
  f.U8(id_length).U8(map_type).U8(type).Le16(map_first).Le16(map_length).U8(map_bits);
  f.Le16(0).Le16(0).Le16(w).Le16(h).U8(bits).U8(descriptor);
  return f;
}

struct Fixture {
  const char* name;
  Bytes bytes;
  int width, height;
  std::vector<Rgb> top_first;
  std::vector<std::uint8_t> alpha_top_first;  // empty: no alpha plane
  codecs::SourceDepth depth;
};

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> v;
  {
    // Origin top; a run of four reds crosses into the second row.
    Builder f = TgaHeader(3, 0, 10, 0, 0, 0, 3, 2, 24, 0x20);
    // The three id bytes must be skipped. 0x83 repeats one blue, green, red triple 0x03 + 1 = 4
    // times, and 0x01 announces two literal pixels.
    f.Text("abc").Raw({0x83, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0});
    v.push_back(
        {"type10_top", f.b, 3, 2, {kRed, kRed, kRed, kRed, kGreen, kBlue}, {}, codecs::SourceDepth::kColour});
  }
  {
    // Colour map starting at index 2, 24-bit entries; bottom origin.
    Builder f = TgaHeader(0, 1, 1, 2, 2, 24, 2, 1, 8, 0);
    // Indices count from the map's first index, 2, so pixel 3 picks the second entry (yellow) and
    // pixel 2 the first (blue).
    f.Raw({255, 0, 0, 0, 255, 255}).Raw({3, 2});
    v.push_back({"type1_map", f.b, 2, 1, {{255, 255, 0}, kBlue}, {}, codecs::SourceDepth::kPalette});
  }
  {
    // Grey, rows mirrored right to left.
    Builder f = TgaHeader(0, 0, 3, 0, 0, 0, 2, 1, 8, 0x10);
    f.Raw({10, 200});
    v.push_back(
        {"type3_mirrored", f.b, 2, 1, {{200, 200, 200}, {10, 10, 10}}, {}, codecs::SourceDepth::kGrey});
  }
  {
    Builder f = TgaHeader(0, 0, 2, 0, 0, 0, 2, 1, 16, 0);
    // Five bits per channel: 0x7C00 has the red bits full and 0x001F the blue ones, and a full 31
    // must widen to 255.
    f.Le16(0x7C00).Le16(0x001F);
    v.push_back({"type2_16bit", f.b, 2, 1, {kRed, kBlue}, {}, codecs::SourceDepth::kColour});
  }
  {
    // 32 bits, bottom origin: the first pixel in the file is the bottom one.
    Builder f = TgaHeader(0, 0, 2, 0, 0, 0, 1, 2, 32, 8);
    f.Raw({3, 2, 1, 50, 0, 0, 255, 255});
    v.push_back({"type2_32bit", f.b, 1, 2, {kRed, {1, 2, 3}}, {255, 50}, codecs::SourceDepth::kColour});
  }
  {
    Builder f = TgaHeader(0, 0, 11, 0, 0, 0, 3, 1, 8, 0);
    f.Raw({0x00, 9, 0x81, 77});
    v.push_back({"type11_grey_rle",
                 f.b,
                 3,
                 1,
                 {{9, 9, 9}, {77, 77, 77}, {77, 77, 77}},
                 {},
                 codecs::SourceDepth::kGrey});
  }
  {
    Builder f = TgaHeader(0, 1, 9, 0, 2, 16, 2, 1, 8, 0);
    // The run 0x81 repeats index 1 twice, so both pixels are 0x7FFF, white; the green entry 0 is
    // never shown.
    f.Le16(0x03E0).Le16(0x7FFF).Raw({0x81, 1});
    v.push_back({"type9_map_rle", f.b, 2, 1, {kWhite, kWhite}, {}, codecs::SourceDepth::kPalette});
  }
  return v;
}

TEST(TgaCodec, ReadsEachVariant) {
  ExpectEachVariantReads(Fixtures(), codecs::kTypeTga, [](const Fixture& f, const codecs::Raster& img) {
    // A size mismatch must stop here, before AlphaAt is asked about a plane that may be absent.
    ASSERT_EQ(img.alpha.size(), f.alpha_top_first.size());
    for (std::size_t i = 0; i < f.alpha_top_first.size(); ++i)
      EXPECT_EQ(AlphaAt(img, static_cast<int>(i) % f.width, static_cast<int>(i) / f.width),
                f.alpha_top_first[i]);
  });
}

TEST(TgaCodec, DamagedInputIsRefused) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    ExpectCutsFail(f.bytes, codecs::kTypeTga, f.bytes.size());
    codecs::Raster out;
    Bytes huge = f.bytes;
    huge[12] = 0xFF, huge[13] = 0xFF, huge[14] = 0xFF, huge[15] = 0xFF;  // 65535 x 65535, no data
    EXPECT_FALSE(DecodeBytes(huge, codecs::kTypeTga, out));
    Bytes type = f.bytes;
    // Type 4 is none of the types the fixtures use (1, 2, 3, 9, 10, 11).
    type[2] = 4;
    EXPECT_FALSE(DecodeBytes(type, codecs::kTypeTga, out));
  }
}

TEST(TgaCodec, StrayMapFieldsAreReadByTypeButNotSniffed) {
  // No colour map, yet a map length is set: read when the type is known, not
  // taken for a TGA by content, where the header must look right in full.
  Builder f = TgaHeader(0, 0, 2, 0, 5, 24, 1, 1, 24, 0);
  f.Raw({0, 0, 255});
  codecs::Raster img;
  ASSERT_TRUE(DecodeBytes(f.b, codecs::kTypeTga, img));
  EXPECT_EQ(At(img, 0, 0), kRed);
  EXPECT_EQ(codecs::SniffCodec({f.b.data(), f.b.size()}), nullptr);
}

TEST(TgaCodec, TextIsNotTakenForAPicture) {
  const std::string text = "Holiday notes, day one: arrived late, rain all evening, slept well.";
  // TGA has no signature at its start, so the sniffer has to judge header fields: here 'o' stands
  // where the map type belongs and 'l' where the image type does.
  EXPECT_EQ(codecs::SniffCodec({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), nullptr);
}

TEST(TgaCodec, RoundTripsExactly) {
  struct Case {
    int w, h;
    bool alpha;
  };
  const std::vector<Case> cases = {{1, 1, false}, {5, 3, false}, {17, 4, false}, {3, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.alpha ? " alpha" : ""));
    codecs::Raster src = Gradient(c.w, c.h);
    if (c.alpha) {
      src.alpha.resize(static_cast<std::size_t>(c.w) * c.h);
      // Six pixels give 1, 51, up to 251, all different and within a byte, so a swapped or flipped
      // alpha row shows.
      for (std::size_t i = 0; i < src.alpha.size(); ++i) src.alpha[i] = static_cast<std::uint8_t>(i * 50 + 1);
    }
    const Bytes bytes = EncodeRaster(src, codecs::kTypeTga);
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[16], c.alpha ? 32 : 24);
    codecs::Raster back;
    ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypeTga, back));
    ExpectSamePixels(src, back);
    EXPECT_EQ(back.alpha, src.alpha);
    // The footer is optional; any shorter cut is refused.
    ExpectCutsFail(bytes, codecs::kTypeTga, bytes.size() - 26);
  }
}

}  // namespace
