/*
 * Checks the PNM codec for the plain text kinds P1 to P3 and the binary kinds P4 to P6. Fixtures
 * holds one file per feature, with the pixels expected and the length from which a cut file may
 * already be valid. One test reads them, another cuts them and adds headers that must be refused.
 * The writing test goes the other way: the raster's depth selects the kind, and the result is
 * decoded and compared.
 */
#include "imaging/codecs/codec.h"
#include "own_codecs_test_support.h"

namespace {

using namespace codec_test;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct Fixture {
  const char* name;
  Bytes bytes;
  // 0 stands for the whole file. A plain file cut inside its last number still parses: "500" cut
  // to "5" is a valid sample, so only shorter cuts have to fail.
  std::size_t complete_from;  // plain files: one past the start of the last sample
  int width, height;
  std::vector<Rgb> top_first;
  codecs::SourceDepth depth;
};

std::vector<Fixture> Fixtures() {
  const Rgb grey128{128, 128, 128};
  std::vector<Fixture> v;
  // In P1 a 1 is black and a 0 is white.
  const std::string p1 = "P1\n# made by hand\n3 2\n1 0 1\n0 1 0\n";
  v.push_back({"p1_comments",
               Text(p1),
               p1.rfind('0') + 1,
               3,
               2,
               {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite},
               codecs::SourceDepth::kBilevel});
  // P1 samples need no blanks between them, so 0110 is four pixels and not one number.
  const std::string p1_packed = "P1 4 1 0110";
  v.push_back({"p1_packed_digits",
               Text(p1_packed),
               p1_packed.size(),
               4,
               1,
               {kWhite, kBlack, kBlack, kWhite},
               codecs::SourceDepth::kBilevel});
  const std::string p3 = "P3\n# first\n2 1\n# second\n255\n255 0 0 # after a sample\n 0 10 9\n";
  v.push_back(
      {"p3_comments", Text(p3), p3.rfind('9') + 1, 2, 1, {kRed, {0, 10, 9}}, codecs::SourceDepth::kColour});
  // 500 of 1000 scales to 127.5 and is rounded up to 128. The last blank plus 2 is one past the
  // first digit of that sample.
  const std::string p2 = "P2 2 1 1000 1000 500";
  v.push_back(
      {"p2_maxval_1000", Text(p2), p2.rfind(' ') + 2, 2, 1, {kWhite, grey128}, codecs::SourceDepth::kGrey});
  // Ten pixels take two bytes, and a set bit is black: 0x80 sets pixel 0 and 0x40 in the second
  // byte sets pixel 9. The last six bits are padding.
  v.push_back({"p4",
               Join(Text("P4\n10 1\n"), {0x80, 0x40}),
               0,
               10,
               1,
               {kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack},
               codecs::SourceDepth::kBilevel});
  // A maxval above 255 means two bytes per sample, high byte first, so 0x80 0x00 is 32768 of 65535
  // and becomes 128.
  v.push_back({"p5_16bit",
               Join(Text("P5 3 1 65535\n"), {0, 0, 0xFF, 0xFF, 0x80, 0x00}),
               0,
               3,
               1,
               {kBlack, kWhite, grey128},
               codecs::SourceDepth::kGrey});
  // A sample above maxval is clamped.
  v.push_back({"p6_maxval_15",
               Join(Text("P6\n1 1\n15\n"), {15, 0, 20}),
               0,
               1,
               1,
               {{255, 0, 255}},
               codecs::SourceDepth::kColour});
  return v;
}

TEST(PnmCodec, ReadsEachVariant) { ExpectEachVariantReads(Fixtures(), codecs::kTypePnm); }

TEST(PnmCodec, DamagedInputIsRefused) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    ExpectCutsFail(f.bytes, codecs::kTypePnm, f.complete_from ? f.complete_from : f.bytes.size());
  }
  // The largest maxval is 65535. In the last case the byte 0x01 stands where the single blank
  // before the samples belongs.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"100000 x 100000", "P6 100000 100000 255\n\x01\x02\x03"},
      {"wrong magic", "P7 1 1 255\n\x01"},
      {"maxval zero", "P5 1 1 0\n\x01"},
      {"maxval above 16 bits", "P5 1 1 70000\n\x01\x01"},
      {"size overflowing 32 bits", "P5 99999999999 1 255\n\x01"},
      {"letters in a plain file", "P2 2 1 255 10 x"},
      {"no blank after maxval", "P5 1 1 255\x01"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    codecs::Raster out;
    EXPECT_FALSE(DecodeBytes(Text(text), codecs::kTypePnm, out));
  }
}

TEST(PnmCodec, WritesTheKindTheSourceHad) {
  struct Case {
    codecs::SourceDepth depth;
    const char* magic;
    std::function<Rgb(int, int)> pixel;
  };
  const std::vector<Case> cases = {
      {codecs::SourceDepth::kBilevel, "P4", [](int x, int y) { return (x * y) % 3 ? kWhite : kBlack; }},
      {codecs::SourceDepth::kGrey, "P5",
       [](int x, int y) {
         auto v = static_cast<std::uint8_t>(x * 25 + y);
         return Rgb{v, v, v};
       }},
      {codecs::SourceDepth::kColour, "P6",
       [](int x, int y) {
         return Rgb{static_cast<std::uint8_t>(x * 25), static_cast<std::uint8_t>(y * 60), 7};
       }},
      {codecs::SourceDepth::kPalette, "P6", [](int x, int) { return x % 2 ? kRed : kBlue; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magic);
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {9, 4}, {16, 3}}) {
      codecs::Raster src = MakeRaster(w, h, c.pixel);
      // The encoder picks the kind from this field, so it is set by hand to match what the pixel
      // function draws.
      src.depth = c.depth;
      const Bytes bytes = EncodeRaster(src, codecs::kTypePnm);
      EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), c.magic);
      codecs::Raster back;
      ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypePnm, back));
      ExpectSamePixels(src, back);
      // PNM has no palette kind: such a picture is written as P6 and comes back as colour, with
      // the same pixels.
      EXPECT_EQ(back.depth,
                c.depth == codecs::SourceDepth::kPalette ? codecs::SourceDepth::kColour : c.depth);
      ExpectCutsFail(bytes, codecs::kTypePnm, bytes.size());
    }
  }
}

}  // namespace
