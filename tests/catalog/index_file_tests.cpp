/*
 * Checks the index file's byte layout against hex written out by hand, so an error made the same
 * way in writing and reading cannot cancel itself out. The helpers build a 256-byte header and one
 * fully filled record, both as a struct and as its expected bytes. The tests combine these into
 * whole files, which they encode, decode or convert from the old 56-byte layout to the current
 * 64-byte one. Later tests cut the files short or give them false sizes, and check both the error
 * and how many records are still returned. The struct and byte forms of the full record must
 * change together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/byte_helpers.h"
#include "catalog/index_file.h"

namespace catalog {
namespace {

using testbytes::Bytes;
using testbytes::Concat;
using testbytes::Hex;

// A header built by hand: magic, size, reserved, count, 240 zeros.
Bytes HeaderBytes(const char* magic_hex, const char* count_hex, const char* size_hex = "00 01") {
  // Numbers are stored low byte first: the default size "00 01" is 0x0100 = 256, the length of the
  // whole header. The size takes bytes 8 and 9, the reserved word 10 and 11, and the count 12 to
  // 15.
  Bytes h(256, 0);
  testbytes::Place(h, 0, Hex(magic_hex));
  testbytes::Place(h, 8, Hex(size_hex));
  testbytes::Place(h, 12, Hex(count_hex));
  return h;
}

constexpr const char* kIndexMagicHex = "4D 4F 52 49 30 30 32 00";  // MORI002
constexpr const char* kOldMagicHex = "4D 4F 52 49 30 30 31 00";    // MORI001
constexpr const char* kDataMagicHex = "4D 4F 52 44 30 30 31 00";   // MORD001

// A distinct value in every persistent field.
DbIndexRecord FullRecord() {
  DbIndexRecord r;
  // Eight different bytes show both a wrong byte order and a lost upper half. The old layout keeps
  // just 0x05060708 of this value.
  r.m_DataPos = 0x0102030405060708ull;
  r.m_Time = -2;
  r.m_Reserved0 = 0x0C0B0A09;
  r.m_FileSize = 12345678;
  r.m_OffsetX = 0.5f;
  r.m_OffsetY = -0.25f;
  r.m_Scale = 2.0f;
  r.m_Rotation = 90.0f;
  r.m_DataLength = 0x1234;
  r.m_Kind = kKindNote;
  r.m_Flags = 0x0B;
  r.m_Width = 640;
  r.m_Height = 480;
  r.m_Z = -5.0f;
  r.m_OpenCount = 65535;
  // A negative tilt checks the sign in 16 bits: -85 is 0xFFAB, stored as AB FF.
  r.m_Tilt = -85;
  r.m_Reserved1 = 0x11111111;
  r.m_Reserved2 = 0x22222222;
  r.m_Reserved3 = 0x33333333;
  return r;
}

// Bytes 16 to 49, shared by both layouts: file size to open count.
constexpr const char* kSharedFieldsHex =
    "4E 61 BC 00"  // 16 file size 12345678
    "00 00 00 3F"  // 20 offset x 0.5
    "00 00 80 BE"  // 24 offset y -0.25
    "00 00 00 40"  // 28 scale 2.0
    "00 00 B4 42"  // 32 rotation 90.0
    "34 12"        // 36 data length
    "02"           // 38 kind
    "0B"           // 39 flags
    "80 02"        // 40 width 640
    "E0 01"        // 42 height 480
    "00 00 A0 C0"  // 44 z -5.0
    "FF FF";       // 48 open count

Bytes FullRecordBytes() {
  // The parts add up to 16 + 34 + 14 = 64 bytes. The middle 34 sit at the same offsets in the old
  // layout, which is why they are a constant of their own.
  return Concat({Hex("08 07 06 05 04 03 02 01"  // 0 data position
                     "FE FF FF FF"              // 8 time -2
                     "09 0A 0B 0C"),            // 12 reserved 0
                 Hex(kSharedFieldsHex),
                 Hex("AB FF"  // 50 tilt -85
                     "11 11 11 11 22 22 22 22 33 33 33 33")});
}

TEST(IndexFileLayout, EmptyFilesAreBareHeaders) {
  const Bytes index = EmptyIndexFile();
  EXPECT_EQ(index, HeaderBytes(kIndexMagicHex, "00 00 00 00"));
  const auto encoded = EncodeIndexFile(DbFileHeader::NewIndex(), std::vector<DbRecord>{});
  ASSERT_TRUE(encoded);
  EXPECT_EQ(*encoded, index);

  const IndexFileImage read = DecodeIndexFile(index);
  EXPECT_TRUE(read.Ok());
  EXPECT_EQ(read.m_Version, FileMagic::kIndex);
  EXPECT_TRUE(read.m_Records.empty());
  EXPECT_EQ(read.m_Header, DbFileHeader::NewIndex());

  DbFileHeader data;
  // The header decoder takes the data file's magic as well. It is DecodeIndexFile that refuses it,
  // as the test of unknown magics shows.
  ASSERT_TRUE(DecodeFileHeader(HeaderBytes(kDataMagicHex, "00 00 00 00"), data));
  EXPECT_EQ(data, DbFileHeader::NewData());
  EXPECT_EQ(data.Magic(), FileMagic::kData);
  EXPECT_EQ(testbytes::ToBytes(EncodeFileHeader(DbFileHeader::NewData())),
            HeaderBytes(kDataMagicHex, "00 00 00 00"));
}

TEST(IndexFileLayout, CurrentRecordIsSixtyFourBytesFieldByField) {
  const Bytes golden = FullRecordBytes();
  ASSERT_EQ(golden.size(), 64u);
  // Writing and reading are each compared with the fixed bytes, not only with each other, so two
  // fields swapped in both directions would still fail.
  EXPECT_EQ(testbytes::ToBytes(EncodeIndexRecord(FullRecord())), golden);
  DbIndexRecord read;
  ASSERT_TRUE(DecodeIndexRecord(golden, read));
  EXPECT_EQ(read, FullRecord());
}

TEST(IndexFileLayout, OldRecordKeepsSharedFieldsAndIgnoresTheRest) {
  // The ignored bytes hold noise; position and time are 32 bits.
  const Bytes golden = Concat({Hex("08 07 06 05  AA AA AA AA  FE FF FF FF  AA AA AA AA"),
                               Hex(kSharedFieldsHex), Hex("AA AA AA AA AA AA")});
  // 16 bytes, the 34 shared ones and 6 more make 56. Time stays at offset 8 in both layouts,
  // although the old position fills only the first 4 bytes.
  ASSERT_EQ(golden.size(), 56u);
  DbIndexRecord read;
  ASSERT_TRUE(DecodeOldIndexRecord(golden, read));
  // Fields the old layout does not carry must come back as zero, not as the AA noise. The position
  // keeps its low 32 bits.
  DbIndexRecord expected = FullRecord();
  expected.m_DataPos = 0x05060708;
  expected.m_Reserved0 = 0;
  expected.m_Tilt = 0;
  expected.m_Reserved1 = expected.m_Reserved2 = expected.m_Reserved3 = 0;
  EXPECT_EQ(read, expected);

  // Where the reader ignores bytes, the writer puts zeros, so the output does not depend on the
  // record's tilt or reserved fields. The upper half of the position is not written.
  const Bytes written = Concat({Hex("08 07 06 05  00 00 00 00  FE FF FF FF  00 00 00 00"),
                                Hex(kSharedFieldsHex), Hex("00 00 00 00 00 00")});
  EXPECT_EQ(testbytes::ToBytes(EncodeOldIndexRecord(FullRecord())), written);
}

TEST(IndexFileLayout, WholeFileIsHeaderThenRecordsInVectorOrder) {
  std::vector<DbRecord> records(2);
  // Only the persistent half is set from the full record. The path set next has no place in the
  // expected bytes, so a writer that let it through would fail the comparison.
  records[0].Persistent() = FullRecord();
  records[0].m_Path = "/not/in/the/index.jpg";
  records[1].m_Time = 1;  // everything else zero
  // 8 bytes of position, 4 of time and 52 zeros make the 64 bytes of a record. This relies on a
  // new DbRecord having zero in its other persistent fields.
  const Bytes second = Concat({Hex("00 00 00 00 00 00 00 00 01 00 00 00"), Bytes(52, 0)});
  const Bytes golden =
      Concat({HeaderBytes(kIndexMagicHex, "02 00 00 00"), FullRecordBytes(), second});

  DbFileHeader header = DbFileHeader::NewIndex();
  header.m_Count = 99;  // replaced by the number of records
  const auto encoded = EncodeIndexFile(header, records);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(*encoded, golden);

  const IndexFileImage read = DecodeIndexFile(golden);
  ASSERT_TRUE(read.Ok());
  ASSERT_EQ(read.m_Records.size(), 2u);
  EXPECT_EQ(read.m_Records[0], FullRecord());
  EXPECT_EQ(read.m_Records[1], records[1].Persistent());

  // A record rebuilt from the index holds only the persistent half.
  const DbRecord rebuilt(read.m_Records[0]);
  EXPECT_EQ(rebuilt.Persistent(), FullRecord());
  EXPECT_TRUE(rebuilt.m_Path.empty());
  EXPECT_EQ(rebuilt.m_TextureLevel, kBaseTextureLevel);
}

// The header kept in memory goes back with only the count changed: its reserved
// bytes stay, and a larger header size puts zeros before the first record.
TEST(IndexFileLayout, KeptHeaderIsWrittenBackWithOnlyTheCountChanged) {
  // Size bytes "10 01" are 0x0110 = 272, so the first record starts 16 bytes after the 256 header
  // bytes. A reader with a fixed start of 256 would take the padding for record data.
  Bytes head = HeaderBytes(kIndexMagicHex, "01 00 00 00", "10 01");  // size 272
  head[10] = 0x5A;                                                   // reserved word
  head[200] = 0x77;                                                  // reserved tail
  const Bytes file = Concat({head, Bytes(16, 0), FullRecordBytes()});
  const IndexFileImage read = DecodeIndexFile(file);
  ASSERT_TRUE(read.Ok());
  ASSERT_EQ(read.m_Records.size(), 1u);
  EXPECT_EQ(read.m_Records[0], FullRecord());

  // The encoder takes plain index records here and DbRecord elsewhere; both must give the same 64
  // bytes per record.
  std::vector<DbIndexRecord> two = {FullRecord(), FullRecord()};
  const auto encoded = EncodeIndexFile(read.m_Header, two);
  ASSERT_TRUE(encoded);
  Bytes expected_head = head;
  // Byte 12 is the lowest byte of the count. The two marker bytes at 10 and 200 are left as they
  // were, so losing either one fails the comparison.
  expected_head[12] = 2;
  EXPECT_EQ(*encoded, Concat({expected_head, Bytes(16, 0), FullRecordBytes(), FullRecordBytes()}));
}

TEST(IndexFileLayout, OldIndexConvertsToTheCurrentLayout) {
  Bytes old_record = Concat({Hex("10 01 00 00  AA AA AA AA  FE FF FF FF  AA AA AA AA"),
                             Hex(kSharedFieldsHex), Hex("AA AA AA AA AA AA")});
  Bytes old_file = HeaderBytes(kOldMagicHex, "03 00 00 00");
  for (int i = 0; i < 3; ++i) {
    // The three positions become 0x110, 0x120 and 0x130, which shows a record that is repeated,
    // skipped or out of order.
    old_record[0] = static_cast<std::uint8_t>(0x10 + 0x10 * i);
    old_file.insert(old_file.end(), old_record.begin(), old_record.end());
  }
  ASSERT_EQ(old_file.size(), 256u + 3 * 56);

  // The old layout can also be decoded directly, without converting first. The version tells the
  // caller which layout the file had.
  const IndexFileImage read = DecodeIndexFile(old_file);
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.m_Version, FileMagic::kOldIndex);

  const auto converted = ConvertOldIndexFile(old_file);
  ASSERT_TRUE(converted);
  // The file grows from 256 + 3 * 56 = 424 bytes to 256 + 3 * 64 = 448. The positions inside the
  // records are carried over unchanged, not shifted by that growth.
  ASSERT_EQ(converted->size(), 448u);
  Bytes expected = HeaderBytes(kIndexMagicHex, "03 00 00 00");
  for (int i = 0; i < 3; ++i) {
    Bytes rec = Concat({Hex("10 01 00 00 00 00 00 00  FE FF FF FF  00 00 00 00"),
                        Hex(kSharedFieldsHex), Bytes(14, 0)});
    rec[0] = static_cast<std::uint8_t>(0x10 + 0x10 * i);
    expected.insert(expected.end(), rec.begin(), rec.end());
  }
  EXPECT_EQ(*converted, expected);

  EXPECT_FALSE(ConvertOldIndexFile(EmptyIndexFile()));  // already current
  old_file.pop_back();
  // Conversion is all or nothing: one missing byte gives no result, while DecodeIndexFile still
  // hands back the whole records before a cut.
  EXPECT_FALSE(ConvertOldIndexFile(old_file));  // last record cut
}

TEST(IndexFileLayout, UnknownMagicsAreRefused) {
  struct Case {
    const char* name;
    const char* magic_hex;
    std::string text;
  };
  // All eight bytes of the magic count, including the final zero. The text stops at the first zero
  // byte, or after eight characters if there is none, and stays available after a refusal so that
  // it can be shown.
  const std::vector<Case> cases = {
      {"a later version", "4D 4F 52 49 30 30 33 00", "MORI003"},
      {"no terminating zero", "4D 4F 52 49 30 30 32 58", "MORI002X"},
      {"lower case", "6D 6F 72 69 30 30 32 00", "mori002"},
      {"the data file's magic", kDataMagicHex, "MORD001"},
      {"all zero", "00 00 00 00 00 00 00 00", ""},
      {"short text", "4D 4F 52 49 00 30 32 00", "MORI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IndexFileImage read = DecodeIndexFile(HeaderBytes(c.magic_hex, "00 00 00 00"));
    EXPECT_EQ(read.m_Error, IndexReadError::kBadMagic);
    EXPECT_EQ(read.m_Header.MagicText(), c.text);
    EXPECT_TRUE(read.m_Records.empty());
  }
}

TEST(IndexFileLayout, DamagedFilesGiveAClearError) {
  const Bytes good =
      Concat({HeaderBytes(kIndexMagicHex, "02 00 00 00"), FullRecordBytes(), FullRecordBytes()});
  // Every cut point; each cut is copied to a buffer of its own size, so a read
  // past its end shows under the address sanitizer.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    const Bytes part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    const IndexFileImage read = DecodeIndexFile(part);
    EXPECT_FALSE(read.Ok());
    // The length is checked before the magic, so even an empty file reports a short header. From
    // 256 bytes on, the header is whole and the count of 2 is what fails.
    if (cut < 256) {
      EXPECT_EQ(read.m_Error, IndexReadError::kShortHeader);
    } else {
      EXPECT_EQ(read.m_Error, IndexReadError::kCountPastEnd);
      // At a cut of 319, (319 - 256) / 64 gives 0 records; at 320 it gives 1. A partly present
      // record is never returned.
      EXPECT_EQ(read.m_Records.size(), (cut - 256) / 64);  // the whole ones
    }
  }

  struct Case {
    const char* name;
    Bytes file;
    IndexReadError error;
    std::size_t records;
  };
  // The counts are chosen to catch 32-bit arithmetic: 0x80000000 * 56 wraps to 0 and would seem to
  // fit in an empty file. The header sizes are 255, one too small, and 65535, far beyond the 320
  // bytes present.
  const std::vector<Case> cases = {
      {"count far past the end",
       Concat({HeaderBytes(kIndexMagicHex, "FF FF FF FF"), FullRecordBytes()}),
       IndexReadError::kCountPastEnd, 1},
      {"old layout with a lying count", HeaderBytes(kOldMagicHex, "00 00 00 80"),
       IndexReadError::kCountPastEnd, 0},
      {"header size below 256", HeaderBytes(kIndexMagicHex, "00 00 00 00", "FF 00"),
       IndexReadError::kBadHeaderSize, 0},
      {"header size past the end",
       Concat({HeaderBytes(kIndexMagicHex, "00 00 00 00", "FF FF"), FullRecordBytes()}),
       IndexReadError::kBadHeaderSize, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IndexFileImage read = DecodeIndexFile(c.file);
    EXPECT_EQ(read.m_Error, c.error);
    EXPECT_EQ(read.m_Records.size(), c.records);
  }

  // Bytes after the counted records are not records.
  const Bytes longer = Concat({good, Bytes(10, 0xEE)});
  const IndexFileImage read = DecodeIndexFile(longer);
  EXPECT_TRUE(read.Ok());
  EXPECT_EQ(read.m_Records.size(), 2u);

  DbIndexRecord r;
  // Each buffer is one byte shorter than its structure, so the decoders must check the length
  // before they read.
  EXPECT_FALSE(DecodeIndexRecord(Bytes(63, 0), r));
  EXPECT_FALSE(DecodeOldIndexRecord(Bytes(55, 0), r));
  DbFileHeader h;
  EXPECT_FALSE(DecodeFileHeader(Bytes(255, 0), h));
}

TEST(IndexFileLayout, WriterRefusesAHeaderSmallerThanItsOwnBytes) {
  DbFileHeader header = DbFileHeader::NewIndex();
  // With a size of 64 the first record would start inside the 256 bytes of the header, so the
  // encoder returns nothing rather than a file its own reader would refuse.
  header.m_HeaderSize = 64;
  EXPECT_FALSE(EncodeIndexFile(header, std::vector<DbRecord>(1)));
}

}  // namespace
}  // namespace catalog
