/*
 * JPEG files with made-up EXIF blocks are written to a temporary directory and read back through
 * CExifDateReader and ExifSummary. ParseFile is the strict reader and reports an error code; Read
 * also succeeds on some files the strict one refuses. ExifSummary turns camera tags into display
 * texts and remembers its last answer by path. Times depend on the local zone and texts on the
 * loaded message table, so the tests share the LocalZone fixture, which sets both up first.
 */
#include "imaging/exif_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "imaging/exif_test_blocks.h"
#include "res/message_texts.h"

namespace {

using exif_test::Ascii;
using exif_test::Bytes;
using exif_test::BuildExifPayload;
using exif_test::JpegWithExif;
using exif_test::Long;
using exif_test::Rational;
using exif_test::Short;
using exif_test::SRational;
using exif_test::Tag;

// This is 23:00 UTC on 29 February 2004, so a reader that misses the leap day or the zone lands
// elsewhere.
constexpr std::int64_t k20040301_0800 = 1078095600;  // in JST (UTC+9)
constexpr std::int64_t k20040303_123456 = 1078284896;
// 365 days less the nine hours of the zone: 31536000 - 32400. It is the earliest time the text
// parser gives in the cases below.
constexpr std::int64_t k19710101_0000 = 31503600;
constexpr std::int64_t k20101231_235959 = 1293807599;

// Pins the local time zone to JST (no daylight saving) and gives back the old one.
class LocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // An unset TZ and an empty one mean different things, so the flag records which to restore.
    had_tz_ = tz != nullptr;
    // Copied because the pointer from getenv may not survive the setenv that follows.
    if (had_tz_) old_tz_ = tz;
    // POSIX counts zones west of Greenwich as positive, so JST-9 is nine hours ahead of UTC.
    setenv("TZ", "JST-9", 1);
    // Makes the C library take up the changed variable; TearDown needs the same call after
    // restoring it.
    tzset();
    res::LoadMessageStrings();  // the built-in Japanese table
  }
  void TearDown() override {
    if (had_tz_) setenv("TZ", old_tz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string p = dir_.File(name);
    EXPECT_TRUE(exif_test::WriteBytes(p, bytes));
    return p;
  }
  exif_test::TempDir dir_;

 private:
  bool had_tz_ = false;
  std::string old_tz_;
};

class ExifDateParse : public LocalZone {};
class ExifDateRead : public LocalZone {};
class ExifDateText : public LocalZone {};
class ExifSummaryRead : public LocalZone {};

TEST_F(ExifDateParse, LaterDateTagsWinInBothByteOrders) {
  struct Case {
    const char* name;
    std::vector<Tag> ifd0, exif;
    std::int64_t want;
  };
  // The winner is decided by tag, not by which date is later: 36867 beats 306 although its date is
  // two days older, and 36868 beats a 36867 dated 2010.
  const std::vector<Case> cases = {
      {"306 only", {Ascii(306, "2004:03:03 12:34:56")}, {}, k20040303_123456},
      {"36867 over 306", {Ascii(306, "2004:03:03 12:34:56")}, {Ascii(36867, "2004:03:01 08:00:00")},
       k20040301_0800},
      {"36868 over 36867",
       {Ascii(306, "2004:03:03 12:34:56")},
       {Ascii(36867, "2010:12:31 23:59:59"), Ascii(36868, "2004:03:01 08:00:00")},
       k20040301_0800},
      {"exif dates without 306", {Short(274, 1)}, {Ascii(36867, "2010:12:31 23:59:59")}, k20101231_235959},
  };
  for (bool be : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (be ? " MM" : " II"));
      auto path = Write("a.jpg", JpegWithExif(BuildExifPayload(be, c.ifd0, c.exif)));
      CExifDateReader r;
      EXPECT_TRUE(r.ParseFile(path));
      EXPECT_EQ(r.m_Error, 0);
      EXPECT_EQ(r.m_Time, c.want);
      EXPECT_EQ(r.m_BigEndian, be);
    }
  }
}

TEST_F(ExifDateParse, OrientationIsReadInBothByteOrders) {
  for (bool be : {true, false}) {
    SCOPED_TRACE(be ? "MM" : "II");
    // Read in the wrong byte order, the value 6 would come out as 0x0600, or 1536.
    auto path = Write("o.jpg", JpegWithExif(BuildExifPayload(be, {Short(274, 6), Ascii(306, "2004:03:03 12:34:56")}, {})));
    CExifDateReader r;
    EXPECT_TRUE(r.ParseFile(path));
    EXPECT_EQ(r.m_Orientation, 6);
  }
}

// Edits a well-formed file so that one step of the parse fails.
struct ErrorCase {
  const char* name;
  Bytes file;
  int error;
  std::int64_t time;  // m_Time after the parse (starts at 0)
};

Bytes Dated() { return JpegWithExif(BuildExifPayload(false, {Ascii(306, "2004:03:03 12:34:56")}, {})); }

// Works on its own copy, so the caller's bytes stay good. It overwrites without growing: at plus
// the patch length must fit in the block.
Bytes Patched(Bytes b, std::size_t at, std::vector<std::uint8_t> with) {
  for (std::size_t i = 0; i < with.size(); ++i) b[at + i] = with[i];
  return b;
}

TEST_F(ExifDateParse, EachDamageGivesItsErrorCode) {
  const Bytes good = Dated();
  Bytes short_block = good;
  // The block still declares its full length, which now runs beyond the 40 bytes left.
  short_block.resize(40);
  // Declares 0x1A = 26 bytes of block, and is padded to 64 so that the file itself is long enough.
  // The byte order mark is zero as well, so the expected code 9 also shows that the size is tested
  // before it.
  Bytes tiny_block = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x1A, 'E', 'x', 'i', 'f', 0, 0};
  tiny_block.resize(64, 0);
  // Bytes 8 to 11 of an entry hold the offset of its text; this sets 0xFFF0, far past the block.
  Bytes date_past_end = Patched(good, exif_test::Ifd0EntryAt(0) + 8, {0xF0, 0xFF, 0, 0});
  // The TIFF data begins at byte 12 and its first directory 8 bytes on, so byte 20 is the entry
  // count, here 65535.
  Bytes huge_count = Patched(good, 20, {0xFF, 0xFF});
  Bytes exif_dir_past_end = JpegWithExif(BuildExifPayload(false, {}, {Ascii(36867, "2004:03:01 08:00:00")}));
  // With no other tags in the first directory, entry 0 is the pointer to the EXIF directory, now
  // 0xF000.
  exif_dir_past_end = Patched(exif_dir_past_end, exif_test::Ifd0EntryAt(0) + 8, {0x00, 0xF0, 0, 0});
  // A well-formed date has type 2 and count 20, its closing NUL included. This one leaves out the
  // NUL, and the two below keep the length but carry type 7.
  Tag count19{306, 2, 19, {}, "2004:03:03 12:34:56"};
  Tag type7{306, 7, 20, {}, std::string("2004:03:03 12:34:56") + '\0'};
  Tag exif_type7{36867, 7, 20, {}, std::string("2004:03:01 08:00:00") + '\0'};

  // Code 10 comes with a time of -1, while the other failures leave it at 0. The last case fails
  // with code 0: the block is well formed but has no date, so the return value has to be checked
  // as well as the code.
  const std::vector<ErrorCase> cases = {
      {"fewer than 16 bytes", Bytes(good.begin(), good.begin() + 15), 2, 0},
      {"APP0 first", JpegWithExif(BuildExifPayload(false, {Ascii(306, "2004:03:03 12:34:56")}, {}), true), 3, 0},
      {"no Exif header", Patched(good, 6, {'E', 'x', 'i', 'F'}), 4, 0},
      {"block longer than the file", short_block, 5, 0},
      {"bad byte order", Patched(good, 12, {'I', 'M'}), 6, 0},
      {"first directory not at 8", Patched(good, 16, {10}), 8, 0},
      {"block under 32 bytes", tiny_block, 9, 0},
      {"date of type 7", JpegWithExif(BuildExifPayload(false, {type7}, {})), 10, -1},
      {"date of count 19", JpegWithExif(BuildExifPayload(false, {count19}, {})), 10, -1},
      {"exif date of type 7", JpegWithExif(BuildExifPayload(true, {}, {exif_type7})), 10, -1},
      {"date text past the block", date_past_end, 11, 0},
      {"entry count past the block", huge_count, 11, 0},
      {"exif directory past the block", exif_dir_past_end, 11, 0},
      {"no date tag", JpegWithExif(BuildExifPayload(false, {Short(274, 3)}, {Short(37383, 2)})), 0, 0},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = Write("e.jpg", c.file);
    CExifDateReader r;
    EXPECT_FALSE(r.ParseFile(path));
    EXPECT_EQ(r.m_Error, c.error);
    EXPECT_EQ(r.m_Time, c.time);
  }
  CExifDateReader r;
  // A file that cannot be opened shares code 2 with one that is too short.
  EXPECT_FALSE(r.ParseFile(dir_.File("missing.jpg")));
  EXPECT_EQ(r.m_Error, 2);
}

TEST_F(ExifDateParse, TruncatedAtEveryCutNeverReadsPastTheFile) {
  const Bytes full = JpegWithExif(BuildExifPayload(
      true, {Ascii(271, "Maker"), Short(274, 8), Ascii(306, "2004:03:03 12:34:56")},
      {Rational(33434, 1, 250), Ascii(36867, "2004:03:01 08:00:00")}));
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    auto path = Write("cut.jpg", Bytes(full.begin(), full.begin() + cut));
    CExifDateReader r;
    r.Read(path);  // either answer is fine; the sanitizer build catches stray reads
    // The APP1 block is whole only from its declared end on.
    if (cut < 4 + ((std::size_t{full[4]} << 8) | full[5])) {
      // The length in bytes 4 and 5 counts itself, so the block ends at 4 + length. Cuts at or
      // beyond that end are not judged here.
      EXPECT_FALSE(r.ParseFile(path));
    }
  }
}

TEST_F(ExifDateText, FieldsAreHeldToTheirRanges) {
  struct Case {
    const char* text;
    std::int64_t want;
  };
  // Years below 1971 are raised to it, and a missing or zero month or day becomes 1, so "2004"
  // alone means its first midnight. The hour may reach 24, unlike minutes and seconds, which stop
  // at 59.
  const std::vector<Case> cases = {
      {"2004:03:01 08:00:00", k20040301_0800},
      {"0000:00:00 00:00:00", k19710101_0000},
      {"1900:01:01 00:00:00", k19710101_0000},
      {"2010:13:31 23:59:59", k20101231_235959},   // month held to 12
      {"2010:12:31 23:99:99", k20101231_235959},   // minute and second held to 59
      {"2010:12:31 24:00:00", k20101231_235959 + 1},  // hour 24 is the next midnight
      {"2004", 1072882800},  // 1 January 2004 00:00
      {"", k19710101_0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExifTextToTime(c.text), c.want);
  }
}

TEST_F(ExifDateRead, FallsBackToTheTolerantReader) {
  Tag count19{306, 2, 19, {}, "2004:03:03 12:34:56"};
  struct Case {
    const char* name;
    Bytes file;
    int parse_error;
    bool read;
    std::int64_t time;
    int orientation;
  };
  // Read recovers the first two files, which the strict parse refuses with codes 3 and 10. With no
  // date it returns false but still delivers the orientation, 3.
  const std::vector<Case> cases = {
      {"APP0 before APP1",
       JpegWithExif(BuildExifPayload(false, {Short(274, 6)}, {Ascii(36867, "2004:03:01 08:00:00")}), true), 3,
       true, k20040301_0800, 6},
      {"date of count 19", JpegWithExif(BuildExifPayload(true, {Short(274, 3), count19}, {})), 10, true,
       k20040303_123456, 3},
      {"no date at all", JpegWithExif(BuildExifPayload(false, {Short(274, 3)}, {})), 0, false, 0, 3},
      {"no EXIF", Bytes{0xFF, 0xD8, 0xFF, 0xDB, 0, 4, 1, 1, 0xFF, 0xD9, 0, 0, 0, 0, 0, 0}, 3, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = Write("f.jpg", c.file);
    // The strict parse runs on its own object, so nothing it stored can help the Read that
    // follows.
    CExifDateReader strict;
    EXPECT_FALSE(strict.ParseFile(path));
    EXPECT_EQ(strict.m_Error, c.parse_error);
    CExifDateReader r;
    EXPECT_EQ(r.Read(path), c.read);
    if (c.read) {
      EXPECT_EQ(r.m_Time, c.time);
      EXPECT_EQ(r.m_Error, 0);
    }
    EXPECT_EQ(r.m_Orientation, c.orientation);
  }
}

// One camera's tags; every field left out is absent from the block.
struct Camera {
  // An empty maker leaves tag 271 out, and ExifSummary::Read then fails even when a model is
  // present.
  std::string maker = "Maker";
  std::string model;
  std::vector<Tag> exif;
};

Bytes CameraFile(const Camera& cam) {
  std::vector<Tag> ifd0;
  if (!cam.maker.empty()) ifd0.push_back(Ascii(271, cam.maker));
  if (!cam.model.empty()) ifd0.push_back(Ascii(272, cam.model));
  return JpegWithExif(BuildExifPayload(false, ifd0, cam.exif));
}

TEST_F(ExifSummaryRead, TextsFollowTheCameraValues) {
  struct Case {
    const char* name;
    Camera cam;
    // A pointer to member, so one table can check a different text in each row.
    std::string ExifSummary::*field;
    std::string want;
  };
  // Short exposures print as a rounded reciprocal: 0.3 s is 1/3.33, shown as 1/3. Shutter speed
  // and aperture are powers of two, so 8 gives 1/2^8 = 1/256 and aperture 6 gives 2^(6/2) = 8.0.
  // Flash 16 prints "-" but a missing flash tag prints "--", while the other texts use "-" for
  // missing.
  const std::vector<Case> cases = {
      {"exposure 0.004 s", {"M", "", {Rational(33434, 4, 1000)}}, &ExifSummary::m_ExposureText, "1/250"},
      {"exposure 0.3 s", {"M", "", {Rational(33434, 3, 10)}}, &ExifSummary::m_ExposureText, "1/3"},
      {"exposure 2.5 s", {"M", "", {Rational(33434, 25, 10)}}, &ExifSummary::m_ExposureText, "2.5"},
      {"exposure 1 s", {"M", "", {Rational(33434, 1, 1)}}, &ExifSummary::m_ExposureText, "1.0"},
      {"exposure absent", {"M", "", {}}, &ExifSummary::m_ExposureText, "-"},
      {"exposure from shutter speed", {"M", "", {SRational(37377, 8, 1)}}, &ExifSummary::m_ExposureText, "1/256"},
      {"F number 11", {"M", "", {Rational(33437, 11, 1)}}, &ExifSummary::m_FNumberText, "11.0"},
      {"F number 2.8", {"M", "", {Rational(33437, 28, 10)}}, &ExifSummary::m_FNumberText, "2.8"},
      {"F number from aperture", {"M", "", {Rational(37378, 6, 1)}}, &ExifSummary::m_FNumberText, "8.0"},
      {"focal length", {"M", "", {Rational(37386, 501, 10)}}, &ExifSummary::m_FocalLengthText, "50.1"},
      {"maker first word", {"  Foo Bar  ", "", {}}, &ExifSummary::m_Maker, "Foo"},
      {"model trimmed", {"M", "  X 100  ", {}}, &ExifSummary::m_Model, "X 100"},
      {"flash off", {"M", "", {Short(37385, 0)}}, &ExifSummary::m_FlashText, "OFF"},
      {"flash 1", {"M", "", {Short(37385, 1)}}, &ExifSummary::m_FlashText, "ON"},
      {"flash 5", {"M", "", {Short(37385, 5)}}, &ExifSummary::m_FlashText, "ON"},
      {"flash 7", {"M", "", {Short(37385, 7)}}, &ExifSummary::m_FlashText, "ON"},
      {"flash 16", {"M", "", {Short(37385, 16)}}, &ExifSummary::m_FlashText, "-"},
      {"flash absent", {"M", "", {}}, &ExifSummary::m_FlashText, "--"},
      {"metering 1", {"M", "", {Short(37383, 1)}}, &ExifSummary::m_MeteringText, "平均測光"},
      {"metering 2", {"M", "", {Short(37383, 2)}}, &ExifSummary::m_MeteringText, "中央重点測光"},
      {"metering 3", {"M", "", {Short(37383, 3)}}, &ExifSummary::m_MeteringText, "スポット測光"},
      {"metering 4", {"M", "", {Short(37383, 4)}}, &ExifSummary::m_MeteringText, "多点スポット測光"},
      {"metering 5", {"M", "", {Short(37383, 5)}}, &ExifSummary::m_MeteringText, "マルチ測光"},
      {"metering 6", {"M", "", {Short(37383, 6)}}, &ExifSummary::m_MeteringText, "部分測光"},
      {"metering 255", {"M", "", {Short(37383, 255)}}, &ExifSummary::m_MeteringText, "不明"},
      {"metering 0", {"M", "", {Short(37383, 0)}}, &ExifSummary::m_MeteringText, "不明"},
      {"metering absent", {"M", "", {}}, &ExifSummary::m_MeteringText, "-"},
      {"ISO 200", {"M", "", {Short(34855, 200)}}, &ExifSummary::m_IsoText, "200"},
      {"ISO absent", {"M", "", {}}, &ExifSummary::m_IsoText, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = Write(std::string(c.name) + ".jpg", CameraFile(c.cam));
    ExifSummary s;
    // Read succeeds even where the tested tag is absent, since each of these cameras has a maker.
    EXPECT_TRUE(s.Read(path, false));
    EXPECT_EQ(s.*c.field, c.want);
  }
}

TEST_F(ExifSummaryRead, CodesAreKeptBesideTheTexts) {
  auto path = Write("c.jpg", CameraFile({"M", "", {Short(34855, 400), Short(37383, 5), Short(37385, 9)}}));
  ExifSummary s;
  ASSERT_TRUE(s.Read(path, false));
  EXPECT_EQ(s.m_Iso, 400);
  EXPECT_EQ(s.m_Metering, 5);
  EXPECT_EQ(s.m_Flash, 9);
  EXPECT_FALSE(s.m_Failed);
  EXPECT_TRUE(s.m_Loaded);
}

TEST_F(ExifSummaryRead, AnotherFileStartsFromTheDefaults) {
  // The second file lacks the model, exposure, ISO and flash that this one has, so a value left
  // over from the first read would show.
  auto a = Write("a.jpg", CameraFile({"Foo", "A1", {Rational(33434, 1, 60), Short(34855, 100), Short(37385, 1)}}));
  auto b = Write("b.jpg", CameraFile({"Bar", "", {}}));
  ExifSummary s;
  ASSERT_TRUE(s.Read(a, false));
  EXPECT_EQ(s.m_ExposureText, "1/60");
  ASSERT_TRUE(s.Read(b, false));
  EXPECT_EQ(s.m_ExposureText, "-");
  EXPECT_EQ(s.m_IsoText, "-");
  EXPECT_EQ(s.m_Model, "");
  EXPECT_EQ(s.m_FlashText, "--");
  // After a successful read a missing ISO is 0; an object whose only read failed has -1, as the
  // last test shows.
  EXPECT_EQ(s.m_Iso, 0);
}

TEST_F(ExifSummaryRead, AFailedReadIsCachedUntilForced) {
  auto path = Write("n.jpg", CameraFile({"", "Model", {}}));
  ExifSummary s;
  EXPECT_FALSE(s.Read(path, false));
  EXPECT_TRUE(s.m_Loaded);
  EXPECT_TRUE(s.m_Failed);
  // The file does carry a model, but a failed read does not pass it on.
  EXPECT_EQ(s.m_Model, "");
  // The same path now holds a readable file. Only the forced read notices, and its success then
  // replaces the cached failure.
  Write("n.jpg", CameraFile({"Maker", "Model", {}}));
  EXPECT_FALSE(s.Read(path, false));  // same path: the cached answer
  EXPECT_TRUE(s.Read(path, true));
  EXPECT_EQ(s.m_Model, "Model");
  EXPECT_TRUE(s.Read(path, false));
}

TEST_F(ExifSummaryRead, FilesWithoutCameraDataGiveFalse) {
  ExifSummary fresh;
  EXPECT_FALSE(fresh.Read("", false));  // the empty name matches nothing read yet
  EXPECT_EQ(fresh.m_FNumberText, "-");
  EXPECT_EQ(fresh.m_Iso, -1);
  // The damaged directory claims 65535 entries right at the end of its block, so none of them can
  // be read.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"no EXIF", Bytes{0xFF, 0xD8, 0xFF, 0xD9}},
      {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a'}},
      {"damaged directory", exif_test::JpegWithExif({'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF})},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    auto path = Write("x.jpg", bytes);
    ExifSummary s;
    EXPECT_FALSE(s.Read(path, false));
    EXPECT_TRUE(s.m_Failed);
  }
  // A path that cannot be opened is refused like an unreadable file.
  ExifSummary s;
  EXPECT_FALSE(s.Read(dir_.File("missing.jpg"), false));
}

}  // namespace
