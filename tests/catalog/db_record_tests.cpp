/*
 * Checks the catalogue's in-memory record on its own, with no catalogue or file behind it. The
 * tests cover the values a new record holds, the packing of rating and lock into one byte, what
 * copies share, and how times are converted and ordered. Flags and time conversion run from
 * tables, where a trace names the case that failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "catalog/db_record.h"

namespace catalog {
namespace {

TEST(CatalogRecord, EmptyRecordHoldsTheNewValues) {
  const DbRecord r;
  EXPECT_TRUE(r.m_Path.empty());
  EXPECT_TRUE(r.m_Keywords.empty());
  EXPECT_TRUE(r.m_Title.empty());
  EXPECT_FALSE(r.m_Histogram.IsComputed());
  for (std::uint16_t c : r.m_Histogram.m_Counts) EXPECT_EQ(c, 0xFFFF);
  EXPECT_EQ(r.m_Pixels, nullptr);
  EXPECT_EQ(r.m_Score, SCORE_NOT_SIMILAR);
  EXPECT_EQ(r.m_FileExists, 0);
  EXPECT_EQ(r.m_SelectMark, 0);
  EXPECT_EQ(r.m_Matched, 0);
  EXPECT_EQ(r.m_TextureLevel, 6);
  EXPECT_EQ(r.m_AtlasColumn, 255);
  EXPECT_EQ(r.m_AtlasRow, 255);
  // The persistent part is compared as a whole, so its defaults have to stay equal to those of
  // DbIndexRecord.
  EXPECT_EQ(r.Persistent(), DbIndexRecord{});
}

TEST(CatalogRecord, RatingAndLockShareTheFlagsByte) {
  struct Case {
    const char* name;
    std::uint8_t start;
    int stars;
    bool lock;
    std::uint8_t expected;
  };
  // Bit 0 is the lock and bits 1 to 3 hold the stars: 5 stars give 5 << 1 = 0x0A, and the lock
  // makes it 0x0B. From 0xF0, 3 stars add 6 and bits 4 to 7 stay, giving 0xF6.
  const std::vector<Case> cases = {
      {"five stars", 0x00, 5, false, 0x0A},
      {"five stars locked", 0x00, 5, true, 0x0B},
      {"clearing the rating keeps the lock", 0x0B, 0, true, 0x01},
      {"unlocking keeps the rating", 0x0B, 5, false, 0x0A},
      {"upper bits survive", 0xF0, 3, false, 0xF6},
      {"more than five stars is five", 0x00, 9, false, 0x0A},
      {"negative stars is none", 0x0A, -1, false, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DbRecord r;
    r.m_Flags = c.start;
    r.SetRating(c.stars);
    r.SetLocked(c.lock);
    EXPECT_EQ(r.m_Flags, c.expected);
    EXPECT_EQ(r.Rating(), (c.expected >> 1) & 7);
    EXPECT_EQ(r.IsLocked(), c.lock);
  }
}

// A record copied out of the catalogue, changed and written back keeps the
// vector's thumbnail; destroying every copy leaves the buffer to its owner.
TEST(CatalogRecord, CopiesSharePixelsWithoutOwningThem) {
  auto pixels = std::make_unique<std::uint8_t[]>(49152);
  pixels[0] = 7;
  std::vector<DbRecord> records(1);
  records[0].m_Pixels = pixels.get();
  records[0].m_Path = "/pics/a.jpg";
  records[0].m_Keywords = {"sea", "boat"};
  {
    DbRecord copy = records[0];
    EXPECT_EQ(copy.m_Pixels, pixels.get());
    copy.m_Title = "harbour";
    copy.m_Keywords.push_back("dusk");
    copy.m_Path[1] = 'P';
    EXPECT_EQ(records[0].m_Path, "/pics/a.jpg");
    EXPECT_EQ(records[0].m_Keywords.size(), 2u);
    records[0] = copy;
    DbRecord moved = std::move(copy);
    EXPECT_EQ(moved.m_Pixels, pixels.get());
  }
  EXPECT_EQ(records[0].m_Pixels, pixels.get());
  EXPECT_EQ(records[0].m_Title, "harbour");
  records.clear();
  EXPECT_EQ(pixels[0], 7);  // still alive: no record freed it
}

TEST(CatalogRecord, TimeFromDaysTruncatesAndStaysInRange) {
  struct Case {
    const char* name;
    double days;
    std::int32_t expected;
  };
  // 12345.678 * 86400 is 1066666579.2, and the fraction is dropped. 1e9 days is 8.64e13 seconds,
  // far past 32 bits; casting such a double, or a NaN, to an integer is undefined in C++, so these
  // cases need an answer before any cast.
  const std::vector<Case> cases = {
      {"note placed at 12345.678 days", 12345.678, 1066666579},
      {"whole day", 1.0, 86400},
      {"before 1970 truncates toward zero", -1.5, -129600},
      {"far right of the axis", 1e9, std::numeric_limits<std::int32_t>::max()},
      {"far left of the axis", -1e9, std::numeric_limits<std::int32_t>::min()},
      {"infinity", INFINITY, std::numeric_limits<std::int32_t>::max()},
      {"not a number", NAN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeFromDays(c.days), c.expected);
  }
}

TEST(CatalogRecord, TimeKeyAddsTheDayOffsetAndOrderUsesTimeOnly) {
  DbRecord a;
  a.m_Time = 86400;
  a.m_OffsetX = 0.5f;
  EXPECT_DOUBLE_EQ(a.TimeKey(), 1.5);
  DbRecord b;
  b.m_Time = 86401;
  // The key of b is 86401 / 86400 - 10, about -9, against 1.5 for a.
  b.m_OffsetX = -10.0f;
  EXPECT_TRUE(a < b);  // b's key is earlier, but the order compares m_Time
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a < a);
  DbRecord odd;
  odd.m_Time = 1;
  EXPECT_DOUBLE_EQ(odd.TimeKey(), 1.0 / 86400.0);  // no integer division
}

}  // namespace
}  // namespace catalog
