#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "catalog/byte_helpers.h"
#include "catalog/data_block.h"
#include "catalog/index_file.h"

namespace catalog {
namespace {

using testbytes::Bytes;
using testbytes::Concat;
using testbytes::Hex;

// A carrier header built by hand: marks, size 304, reserved, payload length,
// source 640 x 480, thumbnail 128 x 128, 28 zeros, then the path field.
Bytes CarrierBytes(const char* length_hex, std::string_view path) {
  Bytes h(304, 0);
  testbytes::Place(h, 0, Hex("44 41 30 01 00 00 00 00"));
  testbytes::Place(h, 8, Hex(length_hex));
  testbytes::Place(h, 12, Hex("80 02 E0 01 80 00 80 00"));
  testbytes::PlaceText(h, 48, path);
  return h;
}

DbIndexRecord RecordWithLength(std::uint16_t length) {
  DbIndexRecord r;
  r.m_DataLength = length;
  r.m_Width = 9999;  // the header takes its sizes from the caller, not the record
  return r;
}

TEST(DataBlockLayout, CarrierHeaderIsFieldByField) {
  const DbCarrierHeader header =
      MakeCarrierHeader(RecordWithLength(5), "/a/b.jpg", 640, 480, 128, 128);
  const Bytes golden = CarrierBytes("05 00 00 00", "/a/b.jpg");
  EXPECT_EQ(testbytes::ToBytes(EncodeCarrierHeader(header)), golden);

  DbCarrierHeader read;
  ASSERT_TRUE(DecodeCarrierHeader(golden, read));
  EXPECT_EQ(read, header);
  EXPECT_TRUE(read.HasMark());
  EXPECT_EQ(read.Path(), "/a/b.jpg");
  EXPECT_EQ(read.m_PayloadLength, 5u);
  EXPECT_EQ(read.m_SourceWidth, 640);
  EXPECT_EQ(read.m_ThumbHeight, 128);
  EXPECT_FALSE(DecodeCarrierHeader(Bytes(golden.begin(), golden.end() - 1), read));
}

TEST(DataBlockLayout, BlockIsHeaderPayloadAndPaddingToSixteen) {
  const Bytes payload = Hex("41 42 43 44 45");
  const DbCarrierHeader header =
      MakeCarrierHeader(RecordWithLength(5), "/a/b.jpg", 640, 480, 128, 128);

  // First block of an empty data file: at 256, 304 + 5 bytes, 11 zeros.
  const auto first = MakeBlockAppend(256, header, payload);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->m_Position, 256u);
  EXPECT_EQ(first->m_Bytes,
            Concat({CarrierBytes("05 00 00 00", "/a/b.jpg"), payload, Bytes(11, 0)}));

  // A file whose end is not on a boundary is padded before the block too.
  const auto later = MakeBlockAppend(261, header, payload);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->m_Position, 272u);
  EXPECT_EQ(later->m_Bytes,
            Concat({Bytes(11, 0), CarrierBytes("05 00 00 00", "/a/b.jpg"), payload, Bytes(11, 0)}));
  EXPECT_EQ((261 + later->m_Bytes.size()) % 16, 0u);
}

TEST(DataBlockLayout, NextBlockStartsOnTheNextMultipleOfSixteen) {
  struct Case {
    std::uint64_t pos;
    std::size_t length;
    std::uint64_t next;
  };
  const std::vector<Case> cases = {
      {256, 1000, 1568},
      {256, 0, 560},
      {256, 1, 576},
      {256, 16, 576},
      {256, 17, 592},
      {272, 65535, 66112},
      {0x100000000ull, 15, 0x100000000ull + 304 + 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << " + " << c.length);
    EXPECT_EQ(NextBlockPos(c.pos, c.length), c.next);
    const Bytes payload(c.length, 0x5C);
    DbCarrierHeader header;
    header.m_PayloadLength = static_cast<std::uint32_t>(c.length);
    const auto block = MakeBlockAppend(c.pos, header, payload);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->m_Position, c.pos);
    EXPECT_EQ(c.pos + block->m_Bytes.size(), c.next);
  }
  EXPECT_EQ(AlignBlockPos(257), 272u);
  EXPECT_EQ(AlignBlockPos(272), 272u);
}

// A thumbnail longer than the 16-bit length would get a block whose record
// points at the wrong end; such a block is refused, as is any length mismatch.
TEST(DataBlockLayout, PayloadThatTheRecordCannotDescribeIsRefused) {
  DbCarrierHeader header;
  header.m_PayloadLength = 70000;
  EXPECT_FALSE(MakeBlockAppend(256, header, Bytes(70000, 1)));
  header.m_PayloadLength = 70000 & 0xFFFF;  // the cut length
  EXPECT_FALSE(MakeBlockAppend(256, header, Bytes(70000, 1)));
  header.m_PayloadLength = 4;
  EXPECT_FALSE(MakeBlockAppend(256, header, Bytes(5, 1)));
  header.m_PayloadLength = 65535;
  EXPECT_TRUE(MakeBlockAppend(256, header, Bytes(65535, 1)));
}

TEST(DataBlockLayout, PathFieldKeepsItsLastByteZero) {
  const std::string ascii300(300, 'p');
  // 253 ASCII bytes then a two-byte character: 255 bytes in all.
  const std::string accented = std::string(253, 'a') + "\xC3\xA9";
  // 252 ASCII bytes then a three-byte character: 255 bytes in all.
  const std::string cjk = std::string(252, 'a') + "\xE6\x97\xA5";
  struct Case {
    const char* name;
    std::string path;
    bool in_place;
    std::string stored;
    bool whole;
  };
  const std::vector<Case> cases = {
      {"new block keeps 254 bytes", ascii300, false, ascii300.substr(0, 254), false},
      {"in place keeps 255 bytes", ascii300, true, ascii300.substr(0, 255), false},
      {"254 bytes fit a new block", ascii300.substr(0, 254), false, ascii300.substr(0, 254), true},
      {"255 bytes fit in place", ascii300.substr(0, 255), true, ascii300.substr(0, 255), true},
      {"a cut never splits a character", accented, false, accented.substr(0, 253), false},
      {"the character fits in place", accented, true, accented, true},
      {"three-byte character at the cut", cjk, false, cjk.substr(0, 252), false},
      {"empty path", "", false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DbCarrierHeader header;
    header.m_PathField.fill('z');  // what an older, longer path left behind
    const bool whole =
        c.in_place ? header.SetPathInPlace(c.path) : header.SetPathForNewBlock(c.path);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(header.Path(), c.stored);
    const Bytes bytes = testbytes::ToBytes(EncodeCarrierHeader(header));
    EXPECT_EQ(bytes[303], 0);
    for (std::size_t i = 48 + c.stored.size(); i < 304; ++i) ASSERT_EQ(bytes[i], 0) << i;
  }
}

TEST(DataBlockLayout, DamagedPathFieldIsReadAsAtMost255Bytes) {
  Bytes raw = CarrierBytes("00 00 00 00", "");
  for (std::size_t i = 48; i < 304; ++i) raw[i] = 'x';  // no zero anywhere
  DbCarrierHeader header;
  ASSERT_TRUE(DecodeCarrierHeader(raw, header));
  EXPECT_EQ(header.Path(), std::string(255, 'x'));
}

TEST(DataBlockLayout, BlockIsFoundByTheRecordAlone) {
  // Data file: header, then two blocks. The second block's mark is damaged and
  // its header claims another length: neither matters to the reader.
  Bytes file = EmptyDataFile();
  const Bytes first_payload = Hex("01 02 03");
  DbCarrierHeader h1 = MakeCarrierHeader(RecordWithLength(3), "/one.jpg", 640, 480, 128, 128);
  const auto b1 = MakeBlockAppend(file.size(), h1, first_payload);
  ASSERT_TRUE(b1);
  file.insert(file.end(), b1->m_Bytes.begin(), b1->m_Bytes.end());
  const Bytes second_payload(40, 0x77);
  DbCarrierHeader h2 = MakeCarrierHeader(RecordWithLength(40), "/two.jpg", 640, 480, 128, 128);
  const auto b2 = MakeBlockAppend(file.size(), h2, second_payload);
  ASSERT_TRUE(b2);
  file.insert(file.end(), b2->m_Bytes.begin(), b2->m_Bytes.end());
  EXPECT_EQ(b2->m_Position, 576u);
  file[576] = 'X';
  file[576 + 8] = 0xFF;

  const auto one = ParseBlock(file, b1->m_Position, 3);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->m_Header.Path(), "/one.jpg");
  EXPECT_EQ(Bytes(one->m_Payload.begin(), one->m_Payload.end()), first_payload);
  const auto two = ParseBlock(file, b2->m_Position, 40);
  ASSERT_TRUE(two);
  EXPECT_FALSE(two->m_Header.HasMark());
  EXPECT_EQ(two->m_Header.Path(), "/two.jpg");
  EXPECT_EQ(Bytes(two->m_Payload.begin(), two->m_Payload.end()), second_payload);

  // A buffer read from the block's position parses at offset 0.
  const Bytes alone(file.begin() + 576, file.end());
  EXPECT_TRUE(ParseBlock(alone, 0, 40));

  // Every cut of the file: the second block is there only when all of it is.
  const std::size_t end = 576 + 304 + 40;
  for (std::size_t cut = 0; cut <= file.size(); ++cut) {
    SCOPED_TRACE(cut);
    const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(ParseBlock(part, 576, 40).has_value(), cut >= end);
  }
  EXPECT_FALSE(ParseBlock(file, file.size() + 1, 0));
  EXPECT_FALSE(ParseBlock(file, std::numeric_limits<std::uint64_t>::max(), 0));
  EXPECT_FALSE(ParseBlock(file, 576, 65535));
}

}  // namespace
}  // namespace catalog
