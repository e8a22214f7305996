/*
 * Checks that the EXIF reader fills a record from a bare payload, a whole JPEG in memory or a file
 * on disk. The builders in exif_test_blocks.h supply the bytes, which the tests wrap in segments,
 * patch or cut short before parsing. The patches rely on the builders' fixed layout, so a change
 * there moves the offsets used here. Each parse starts from a fresh record, so nothing carries
 * over between cases.
 */
#include "imaging/exif_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/exif_test_blocks.h"

namespace {

using exif_test::Ascii;
using exif_test::Bytes;
using exif_test::BuildExifPayload;
using exif_test::Long;
using exif_test::Rational;
using exif_test::Short;
using exif_test::Tag;

// The two directories carry different dates, 3 March in IFD0 and 1 March in the EXIF one, so a
// test can tell which was taken. IFD0 ends up with five entries: the four given and the pointer.
Bytes FullPayload(bool be) {
  return BuildExifPayload(
      be, {Ascii(271, "Canon"), Ascii(272, "Model 7"), Short(274, 8), Ascii(306, "2004:03:03 12:34:56")},
      {Rational(33434, 1, 125), Rational(33437, 56, 10), Short(34855, 800),
       Ascii(36867, "2004:03:01 08:00:00"), Short(37383, 3), Short(37385, 1), Rational(37386, 35, 1)});
}

TEST(ExifReader, ReadsEveryFieldInBothByteOrders) {
  for (bool be : {true, false}) {
    SCOPED_TRACE(be ? "MM" : "II");
    const Bytes p = FullPayload(be);
    exif::ExifRecord r;
    ASSERT_TRUE(exif::ParseExifPayload(p.data(), p.size(), r));
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.maker, "Canon");
    EXPECT_EQ(r.model, "Model 7");
    EXPECT_EQ(r.orientation, 8);
    // Tag 36867 of the EXIF directory wins over tag 306 of IFD0.
    EXPECT_EQ(r.date_time, "2004:03:01 08:00:00");
    EXPECT_DOUBLE_EQ(r.exposure_time, 1.0 / 125);
    EXPECT_DOUBLE_EQ(r.f_number, 5.6);
    EXPECT_EQ(r.iso, 800);
    EXPECT_EQ(r.metering_mode, 3);
    EXPECT_EQ(r.flash, 1);
    EXPECT_DOUBLE_EQ(r.focal_length, 35.0);
  }
}

TEST(ExifReader, FindsTheBlockBehindOtherSegments) {
  Bytes jpeg = {0xFF, 0xD8};
  exif_test::AppendSegment(jpeg, 0xE0, exif_test::JfifContent());
  exif_test::AppendSegment(jpeg, 0xE1, {'h', 't', 't', 'p', ':', '/', '/'});  // an XMP-like APP1 first
  exif_test::AppendSegment(jpeg, 0xE2, Bytes(20, 7));
  jpeg.push_back(0xFF);  // a fill byte before the next marker
  exif_test::AppendSegment(jpeg, 0xE1, FullPayload(true));
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  exif::ExifRecord r;
  ASSERT_TRUE(exif::ReadJpegExif(jpeg.data(), jpeg.size(), r));
  EXPECT_EQ(r.maker, "Canon");

  exif_test::TempDir dir;
  ASSERT_TRUE(exif_test::WriteBytes(dir.File("a.jpg"), jpeg));
  exif::ExifRecord f;
  ASSERT_TRUE(exif::ReadJpegExifFile(dir.File("a.jpg"), f));
  EXPECT_EQ(f.model, "Model 7");
}

TEST(ExifReader, StopsAtTheStartOfScan) {
  Bytes jpeg = {0xFF, 0xD8};
  exif_test::AppendSegment(jpeg, 0xDA, {1, 1, 0, 0, 63, 0});
  exif_test::AppendSegment(jpeg, 0xE1, FullPayload(false));  // inside the entropy data: not a segment
  exif::ExifRecord r;
  EXPECT_FALSE(exif::ReadJpegExif(jpeg.data(), jpeg.size(), r));
  EXPECT_FALSE(r.found);
}

// Damage inside the TIFF structure: the whole block, or only the damaged tag, is lost.
TEST(ExifReader, DamagedBlocksAreRefusedOrLoseOnlyTheBadTag) {
  const Bytes good = BuildExifPayload(false, {Ascii(271, "Maker"), Ascii(306, "2004:03:03 12:34:56")}, {});
  // Payload offsets: TIFF at 6, IFD0 at 14, entry i at 16 + 12 i, its value field at +8.
  auto patched = [&](Bytes b, std::size_t at, std::vector<std::uint8_t> with) {
    // The block is passed by value, so good stays intact for the next case.
    for (std::size_t i = 0; i < with.size(); ++i) b[at + i] = with[i];
    return b;
  };
  Bytes loop = BuildExifPayload(false, {Ascii(306, "2004:03:03 12:34:56")}, {Ascii(36867, "2004:03:01 08:00:00")});
  // Entry 0 is the date and entry 1 the pointer, with its value field at payload offset 36. The
  // loop costs the whole block, even the readable date.
  loop = patched(loop, 16 + 12 + 8, {8, 0, 0, 0});  // the EXIF pointer back at IFD0
  Bytes self = BuildExifPayload(false, {}, {Long(34665, 0)});
  // the sub-directory points at itself: its pointer is not followed, so the block reads
  const std::size_t sub = 8 + exif_test::DirSize(1);
  // The sub-directory starts at TIFF offset 8 + 18 = 26, so its first value field is at payload
  // offset 6 + 26 + 2 + 8 = 42.
  self = patched(self, 6 + sub + 2 + 8, {static_cast<std::uint8_t>(sub), 0, 0, 0});
  struct Case {
    const char* name;
    Bytes payload;
    bool found;
    std::string maker, date;
  };
  // A bad header or entry count loses the block: 0xFFFF claims 65535 entries, and a directory at 4
  // would overlap the 8-byte header. Damage inside one entry loses only that field.
  const std::vector<Case> cases = {
      {"intact", good, true, "Maker", "2004:03:03 12:34:56"},
      {"entry count past the end", patched(good, 14, {0xFF, 0xFF}), false, "", ""},
      {"first directory past the end", patched(good, 10, {0, 0, 0, 0x80}), false, "", ""},
      {"first directory inside the header", patched(good, 10, {4, 0, 0, 0}), false, "", ""},
      {"bad magic", patched(good, 8, {43}), false, "", ""},
      {"bad byte order", patched(good, 6, {'I', 'M'}), false, "", ""},
      {"date offset past the end", patched(good, 16 + 12 + 8, {0xFF, 0xFF, 0xFF, 0xFF}), true, "Maker", ""},
      {"maker count past the end", patched(good, 16 + 4, {0xFF, 0xFF, 0xFF, 0xFF}), true, "", "2004:03:03 12:34:56"},
      {"unknown type", patched(good, 16 + 2, {99, 0}), true, "", "2004:03:03 12:34:56"},
      {"EXIF pointer loops to IFD0", loop, false, "", ""},
      {"EXIF directory points at itself", self, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exif::ExifRecord r;
    EXPECT_EQ(exif::ParseExifPayload(c.payload.data(), c.payload.size(), r), c.found);
    EXPECT_EQ(r.found, c.found);
    EXPECT_EQ(r.maker, c.maker);
    EXPECT_EQ(r.date_time, c.date);
  }
}

TEST(ExifReader, EveryCutOfAFileIsReadSafely) {
  const Bytes jpeg = exif_test::JpegWithExif(FullPayload(true));
  const Bytes payload = FullPayload(true);
  for (std::size_t cut = 0; cut < jpeg.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Copies, so the sanitizer sees the exact end of each cut.
    Bytes head(jpeg.begin(), jpeg.begin() + cut);
    exif::ExifRecord r;
    // SOI, marker and length take 2 bytes each, so the segment ends at payload size + 6. Cuts in
    // the later segments must not matter.
    const bool whole_segment = cut >= 4 + payload.size() + 2;
    EXPECT_EQ(exif::ReadJpegExif(head.data(), head.size(), r), whole_segment);
  }
  for (std::size_t cut = 0; cut < payload.size(); ++cut) {
    SCOPED_TRACE(cut);
    Bytes head(payload.begin(), payload.begin() + cut);
    exif::ExifRecord r;
    exif::ParseExifPayload(head.data(), head.size(), r);
    // Below 6 + 8 + 66 = 80 bytes, IFD0 with its five entries is incomplete. From there on either
    // result is accepted, since only values or the EXIF directory are cut.
    if (cut < 6 + 8 + exif_test::DirSize(5)) {
      EXPECT_FALSE(r.found);
    }
  }
}

}  // namespace
