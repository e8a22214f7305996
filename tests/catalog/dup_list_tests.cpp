// "morvu_dup.dat": the bytes written, the reading of good, damaged and foreign
// files, and the round trip through a catalogue.
#include "catalog/dup_list.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_catalog_fixture.h"

namespace catalog {
namespace {

DbRecord Scored(std::string path, std::int32_t score) {
  DbRecord r;
  r.m_Path = std::move(path);
  r.m_Score = score;
  return r;
}

// 2026-12-09 10:06:03 local time, a Wednesday (asctime pads the day to 2).
std::time_t FixedTime() {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
  tm.tm_year = 126;
  tm.tm_mon = 11;
  tm.tm_mday = 9;
  tm.tm_hour = 10;
  tm.tm_min = 6;
  tm.tm_sec = 3;
  // -1 lets mktime work out daylight saving itself, so the hour stays 10 in the local zone.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST(DupListFormat, HeaderEmptyLineAndListedRecordsOnly) {
  // The header counts all 6 records, though only 3 are listed. Scores -1 and 195841 are left out,
  // and so is the path with a line break, which would split its entry over two lines.
  const std::vector<DbRecord> records = {Scored("/p/a b.jpg", 0), Scored("/p/b.jpg", 195841),
                                         Scored("/p/c.jpg", 1), Scored("/p/neg.jpg", -1),
                                         Scored("/p/line\nbreak.jpg", 0),
                                         Scored("/p/d.jpg", 195839)};
  EXPECT_EQ(FormatDupList(records, FixedTime()),
            "MORVU_DUPLIST 6 Wed Dec  9 10:06:03 2026\r\n\r\n"
            "0 /p/a b.jpg\r\n1 /p/c.jpg\r\n195839 /p/d.jpg\r\n");
}

TEST(DupListFormat, ReadsLfAndCrLfAndSkipsWhatIsNoEntry) {
  // An entry splits at its first space, so "/p/a b.jpg" stays whole. Groups that are missing, not
  // numeric, negative, too big for 32 bits or 195841 drop their line; 0, 12 and the unterminated
  // last line remain.
  const std::string bytes =
      "MORVU_DUPLIST 3 Wed Dec  9 10:06:03 2026\n"
      "\n"
      "0 /p/a b.jpg\r\n"
      "nospace\n"
      "x /p/bad.jpg\n"
      "-3 /p/neg.jpg\n"
      "99999999999 /p/huge.jpg\n"
      " /p/nonumber.jpg\n"
      "12 /p/c.jpg\n"
      "195841 /p/notlisted.jpg\n"
      "2 /p/last.jpg";
  const DupListContent c = ParseDupList(bytes, 3);
  EXPECT_EQ(c.header, "MORVU_DUPLIST 3 Wed Dec  9 10:06:03 2026");
  ASSERT_EQ(c.entries.size(), 3u);
  EXPECT_EQ(c.entries[0].group, 0);
  EXPECT_EQ(c.entries[0].path, "/p/a b.jpg");
  EXPECT_EQ(c.entries[1].group, 12);
  EXPECT_EQ(c.entries[2].path, "/p/last.jpg");

  EXPECT_TRUE(ParseDupList("", 3).entries.empty());
  EXPECT_TRUE(ParseDupList(std::string(20000, 'x'), 3).header.size() == 8191);
  // The explicit length keeps the zero bytes, which would otherwise end the string at once; the
  // eighth byte is the literal's own terminator.
  EXPECT_TRUE(ParseDupList(std::string("\0\0\n\n0 \0", 8), 3).entries.size() == 1);
}

class DupListFile : public tooltest::ToolCatalog {};

TEST_F(DupListFile, RoundTripThroughTheProgramFolder) {
  const int a = Add("a.jpg", 1);
  const int b = Add("b.jpg", 2);
  Add("c.jpg", 3);
  // The first file gets the higher group, so the text check below shows that entries follow record
  // order, not group order.
  db_.SetScore(a, 1);
  db_.SetScore(b, 0);
  db_.SetScore(2, 195841);
  const std::string folder = dir_.path();
  ASSERT_TRUE(WriteDupList(db_, folder, FixedTime()));
  const std::string text = dir_.Read(kDupListFileName);
  EXPECT_EQ(text.substr(0, 16), "MORVU_DUPLIST 3 ");
  EXPECT_NE(text.find("\r\n\r\n1 " + pics_ + "a.jpg\r\n0 " + pics_ + "b.jpg\r\n"), std::string::npos);

  // With 7 everywhere, the old scores can only come back from the file, and c.jpg, which is not
  // listed, must be reset to 195841.
  for (int i = 0; i < 3; ++i) db_.SetScore(i, 7);
  std::string header;
  ASSERT_TRUE(ReadDupList(db_, folder, &header));
  EXPECT_EQ(header.substr(0, 15), "MORVU_DUPLIST 3");
  for (const DbRecord& r : db_.Records()) {
    const std::int32_t expected = r.m_Path == pics_ + "a.jpg" ? 1 : r.m_Path == pics_ + "b.jpg" ? 0 : 195841;
    EXPECT_EQ(r.m_Score, expected) << r.m_Path;
  }
}

TEST_F(DupListFile, ForeignAndMissingFilesChangeNothingBadly) {
  Add("a.jpg", 1);
  db_.SetScore(0, 5);
  EXPECT_FALSE(ReadDupList(db_, dir_.path()));  // no file
  EXPECT_EQ(db_.Records()[0].m_Score, 5);

  // A foreign header and unknown paths still count as a successful read, so the record's 5 is
  // replaced by 195841.
  dir_.Write(kDupListFileName, "OTHER 9 x\n\n0 /elsewhere/x.jpg\n3 /gone.jpg\n");
  EXPECT_TRUE(ReadDupList(db_, dir_.path()));
  EXPECT_EQ(db_.Records()[0].m_Score, 195841);
}

TEST_F(DupListFile, UnwritableFolderLeavesTheOldListWhole) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Add("a.jpg", 1);
  db_.SetScore(0, 0);
  dir_.Write(kDupListFileName, "old");
  // Without write permission no new file can be made in the folder, but the existing one could
  // still be truncated; the last check catches that.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0555), 0);
  EXPECT_FALSE(WriteDupList(db_, dir_.path(), FixedTime()));
  chmod(dir_.path().c_str(), 0755);
  EXPECT_EQ(dir_.Read(kDupListFileName), "old");
}

}  // namespace
}  // namespace catalog
