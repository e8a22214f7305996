/*
 * Checks the reading and writing of PGX, a one-line text header followed by raw grey samples. Text
 * turns the header into bytes and Join adds the samples, so a case shows its whole file in one
 * expression. Valid files are decoded by type and by content and then cut at each length; bad
 * headers must be refused. The round trip compares pixels after encoding and decoding, first for
 * grey and then for one colour pixel.
 */
#include "imaging/codecs/codec.h"
#include "own_codecs_test_support.h"

namespace {

using namespace codec_test;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Rgb Grey(std::uint8_t v) { return {v, v, v}; }

TEST(PgxCodec, ReadsDepthsOrdersAndSigns) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<Rgb> row;
  };
  // Samples are scaled to 8 bits: 0x0800 of 12 bits is 2048 of 4095, which gives 128. Signed
  // samples are shifted up by half the range first, so in 8 bits 0x80 (-128) becomes 0, 0 becomes
  // 128 and 0x7F becomes 255. At depth 4 just the low four bits count: 0xFF gives 15, hence 255,
  // and 0xF0 gives 0.
  const std::vector<Case> cases = {
      {"16-bit big-endian",
       Join(Text("PG ML + 16 3 1\n"), {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00}),
       {Grey(255), Grey(0), Grey(128)}},
      {"12-bit little-endian",
       Join(Text("PG LM +12 2 1\n"), {0xFF, 0x0F, 0x00, 0x08}),
       {Grey(255), Grey(128)}},
      {"8-bit signed", Join(Text("PG LM - 8 3 1\n"), {0x80, 0x7F, 0x00}), {Grey(0), Grey(255), Grey(128)}},
      {"signed 16-bit", Join(Text("PG ML -16 2 1\n"), {0x80, 0x00, 0x7F, 0xFF}), {Grey(0), Grey(255)}},
      {"no sign given", Join(Text("PG ML 8 2 1\n"), {0, 200}), {Grey(0), Grey(200)}},
      {"bits above the depth are ignored", Join(Text("PG ML +4 2 1\n"), {0xFF, 0xF0}), {Grey(255), Grey(0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int type : {codecs::kTypePgx, codecs::kTypeUnknown}) {
      codecs::Raster img;
      ASSERT_TRUE(DecodeBytes(c.bytes, type, img)) << "type " << type;
      ASSERT_EQ(img.width, static_cast<int>(c.row.size()));
      ASSERT_EQ(img.height, 1);
      for (int x = 0; x < img.width; ++x) EXPECT_EQ(At(img, x, 0), c.row[x]) << x;
      EXPECT_EQ(img.depth, codecs::SourceDepth::kGrey);
    }
    ExpectCutsFail(c.bytes, codecs::kTypePgx, c.bytes.size());
  }
}

TEST(PgxCodec, DamagedInputIsRefused) {
  // The strings are built from C literals, which end at the first zero byte, so the sample bytes
  // here must not be zero.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"100000 x 100000", "PG ML + 8 100000 100000\n\x01"}, {"wrong magic", "PX ML + 8 1 1\n\x01"},
      {"unknown byte order", "PG MM + 8 1 1\n\x01"},        {"depth zero", "PG ML + 0 1 1\n\x01"},
      {"depth 17", "PG ML + 17 1 1\n\x01\x01\x01"},         {"no height", "PG ML + 8 1\n\x01"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    codecs::Raster out;
    EXPECT_FALSE(DecodeBytes(Text(text), codecs::kTypePgx, out));
  }
}

TEST(PgxCodec, RoundTripsGreyExactly) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {64, 2}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const codecs::Raster src =
        MakeRaster(w, h, [](int x, int y) { return Grey(static_cast<std::uint8_t>(x * 4 + y * 90)); });
    const Bytes bytes = EncodeRaster(src, codecs::kTypePgx);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "PG ML + 8 ");
    codecs::Raster back;
    ASSERT_TRUE(DecodeBytes(bytes, codecs::kTypePgx, back));
    ExpectSamePixels(src, back);
  }
  // Colour is written as its grey value.
  const codecs::Raster colour = MakeRaster(1, 1, [](int, int) { return kRed; });
  codecs::Raster back;
  ASSERT_TRUE(DecodeBytes(EncodeRaster(colour, codecs::kTypePgx), codecs::kTypePgx, back));
  EXPECT_EQ(At(back, 0, 0), Grey(76));
}

}  // namespace
