/*
 * The WMF entry in the codec table can sniff a file but has no decoder or encoder, and decoding or
 * encoding with that type must return false.
 */
#include <string>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "library_codec_fixtures.h"

using namespace codec_fixtures;

namespace {

// Metafiles are known by their first bytes but not read: loading one fails plainly.
TEST(WmfCodec, IsRecognisedButNotRead) {
  const codecs::Codec* c = codecs::FindCodec(codecs::kTypeWmf);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->decode, nullptr);
  EXPECT_EQ(c->encode, nullptr);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool is_wmf;
  };
  // The bare headers are little-endian words: type 1 or 2, a header size of 9 words, then version
  // 0x0100 or 0x0300. Changing the type or size, or cutting the header short, must defeat the
  // sniffer.
  const std::vector<Case> cases = {
      {"placeable", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0}, true},
      {"bare, disk, version 3", {2, 0, 9, 0, 0, 3, 0, 0}, true},
      {"bare, memory, version 1", {1, 0, 9, 0, 0, 1, 0, 0}, true},
      {"header of 8 words", {1, 0, 8, 0, 0, 3, 0, 0}, false},
      {"type 3", {3, 0, 9, 0, 0, 3, 0, 0}, false},
      {"too short", {1, 0, 9}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(c->sniff({k.bytes.data(), k.bytes.size()}), k.is_wmf);
    codecs::Raster out;
    EXPECT_FALSE(DecodeAs(k.bytes, codecs::kTypeWmf, out));
  }
  codecs::Raster img = Gradient(4, 4);
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(codecs::Encode(img, codecs::kTypeWmf, {}, bytes));
}

}  // namespace
