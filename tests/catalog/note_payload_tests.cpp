#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/byte_helpers.h"
#include "catalog/note_payload.h"

namespace catalog {
namespace {

using testbytes::Bytes;
using testbytes::Hex;

DbNoteHeader SampleHeader() { return MakeNoteHeader(0x000000, 0xFFFFFF, 1700000000, 1700000100); }

// A note of the ten bytes "0123456789", built by hand from the layout.
Bytes SamplePayloadBytes() {
  Bytes p(576, 0);
  testbytes::Place(p, 0, Hex("46 55 40 01 00 00 00 00"));
  testbytes::Place(p, 8, Hex("00 F1 53 65 00 00 00 00"));   // created 1700000000
  testbytes::Place(p, 16, Hex("64 F1 53 65 00 00 00 00"));  // edited 1700000100
  testbytes::Place(p, 28, Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F"));  // 0,0,0,1
  testbytes::Place(p, 44, Hex("00 00 80 3F 00 00 80 3F 00 00 80 3F 00 00 80 3F"));  // 1,1,1,1
  testbytes::Place(p, 92, Hex("0A 00 00 00"));
  testbytes::PlaceText(p, 320, "0123456789");
  return p;
}

TEST(NotePayloadLayout, HeaderTextAndZeroFillAreFieldByField) {
  const auto built = BuildNotePayload(SampleHeader(), "0123456789");
  ASSERT_TRUE(built);
  EXPECT_EQ(*built, SamplePayloadBytes());

  const auto read = ParseNotePayload(SamplePayloadBytes());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->m_Text, "0123456789");
  DbNoteHeader expected = SampleHeader();
  expected.m_TextLength = 10;
  EXPECT_EQ(read->m_Header, expected);
  EXPECT_TRUE(read->m_Header.HasMark());
}

TEST(NotePayloadLayout, PayloadGrowsInStepsOf256) {
  struct Case {
    std::size_t text;
    std::size_t payload;
  };
  const std::vector<Case> cases = {
      {0, 576}, {4, 576}, {10, 576}, {255, 576}, {256, 832}, {8000, 8512}, {65023, 65344},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NotePayloadLength(c.text), c.payload);
    const std::string text(c.text, 'n');
    const auto built = BuildNotePayload(DbNoteHeader{}, text);
    ASSERT_TRUE(built);
    ASSERT_EQ(built->size(), c.payload);
    EXPECT_EQ((*built)[320 + c.text], 0);  // always at least one zero after the text
    const auto read = ParseNotePayload(*built);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_Text, text);
    EXPECT_EQ(read->m_Header.m_TextLength, static_cast<std::int32_t>(c.text));
  }
}

TEST(NotePayloadLayout, TextThatCannotBeStoredWholeIsRefused) {
  // 65024 bytes would need a payload of 65600, past the 16-bit record length.
  EXPECT_FALSE(BuildNotePayload(DbNoteHeader{}, std::string(kMaxNoteText + 1, 'n')));
  // A zero byte would end the text early when it is read back.
  EXPECT_FALSE(BuildNotePayload(DbNoteHeader{}, std::string("memo\0lost", 9)));
}

TEST(NotePayloadLayout, ColoursSurviveEveryByteValue) {
  const NoteColour back = NoteColour::FromColourRef(0x6CF4E0);
  EXPECT_FLOAT_EQ(back.m_Red, 224.0f / 255.0f);
  EXPECT_FLOAT_EQ(back.m_Green, 244.0f / 255.0f);
  EXPECT_FLOAT_EQ(back.m_Blue, 108.0f / 255.0f);
  EXPECT_EQ(back.m_Alpha, 1.0f);
  EXPECT_EQ(NoteColour::FromColourRef(0), (NoteColour{0.0f, 0.0f, 0.0f, 1.0f}));

  // Written and read back through the bytes, so repeated edits never drift.
  for (std::uint32_t v = 0; v < 256; ++v) {
    SCOPED_TRACE(v);
    DbNoteHeader h;
    h.m_TextColour = NoteColour::FromColourRef(v | ((255 - v) << 8) | (v << 16));
    h.m_BackColour = NoteColour::FromColourRef((v << 8) | 0xFF000000u);
    DbNoteHeader read;
    ASSERT_TRUE(DecodeNoteHeader(EncodeNoteHeader(h), read));
    EXPECT_EQ(read.m_TextColour.ToColourRef(), v | ((255 - v) << 8) | (v << 16));
    EXPECT_EQ(read.m_BackColour.ToColourRef(), v << 8);  // the upper byte is not a colour
  }

  // A damaged file's components are held to a byte.
  const NoteColour odd{-0.5f, 2.0f, NAN, 1.0f};
  EXPECT_EQ(odd.ToColourRef(), 0x0000FF00u);
}

TEST(NotePayloadLayout, DamagedPayloadIsReadWithinItsBytes) {
  const Bytes good = SamplePayloadBytes();
  // Every cut: below header and one zero there is no note; above it the text
  // is a prefix of the real one, never more than the bytes hold.
  for (std::size_t cut = 0; cut <= good.size(); ++cut) {
    SCOPED_TRACE(cut);
    const Bytes part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto read = ParseNotePayload(part);
    if (cut < 321) {
      EXPECT_FALSE(read);
      continue;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_Text, std::string("0123456789").substr(0, cut - 321));
  }

  struct Case {
    const char* name;
    const char* length_hex;
    bool fill_text;  // text bytes all the way to the end, no zero
    std::string text;
  };
  const std::vector<Case> cases = {
      {"length past the payload", "FF FF 00 00", false, "0123456789"},
      {"negative length", "FF FF FF FF", false, ""},
      {"no zero after the text", "FF FF FF 7F", true, std::string(255, 'x')},
      {"length shorter than the text", "03 00 00 00", false, "012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes p = SamplePayloadBytes();
    p.resize(576);
    testbytes::Place(p, 92, Hex(c.length_hex));
    if (c.fill_text) {
      for (std::size_t i = 320; i < p.size(); ++i) p[i] = 'x';
    }
    const auto read = ParseNotePayload(p);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_Text, c.text);
  }
}

}  // namespace
}  // namespace catalog
