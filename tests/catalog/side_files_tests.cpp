// The side files: what the writers put in each line, and how the readers treat
// good lines, bad lines and files that belong to another index.
#include "catalog/side_files.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "catalog/picture_db_test_access.h"

namespace catalog {
namespace {

using catalogtest::CatalogFixture;
using catalogtest::PictureRecord;

// Records at "/p/0", "/p/1" and so on, without title or keywords, so a test sets just the fields
// it is about.
std::vector<DbRecord> Records(std::size_t n) {
  std::vector<DbRecord> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(PictureRecord("/p/" + std::to_string(i), 1, 4));
  return out;
}

// The second line of a text file is the number of records in the catalogue, not of lines that
// follow: the title file says 3 and holds one line. Each line therefore starts with its record's
// index.
TEST(SideFileWriters, WriteOneLinePerRecordThatHasSomethingToKeep) {
  std::vector<DbRecord> r = Records(3);
  r[1].m_Keywords = {"sea", "sky"};
  r[2].m_Keywords = {"", "x"};  // an empty keyword survives
  r[0].m_Path = "/My Pictures/a b.jpg";
  r[2].m_Title = "Title";
  // A line is index, number of keywords, then the keywords, with one blank between the parts. The
  // empty keyword of record 2 shows only as two blanks in a row, which is why the number is needed
  // to read it back.
  EXPECT_EQ(EncodeKeywordFile(r), "MORVU_KWD_001\n3\n1 2 sea sky\n2 2  x\n");
  EXPECT_EQ(EncodeFileNameFile(r), "MORVU_FNM_001\n3\n0 /My Pictures/a b.jpg\n1 /p/1\n2 /p/2\n");
  EXPECT_EQ(EncodeTitleFile(r), "MORVU_TTL_001\n3\n2 Title\n");
  const std::string colours = EncodeColourFile(r);
  // A header of 272 bytes, then 96 bytes per record, which is 48 counts of 16 bits: 560 bytes for
  // three records. This must stop the test on failure, as byte 272 is indexed below.
  ASSERT_EQ(colours.size(), 272u + 3 * 96);
  // The length is given because the literal holds zero bytes and would otherwise end after "CL2".
  // Bytes 4 to 7 are the record count, low byte first.
  EXPECT_EQ(colours.substr(0, 8), std::string("CL2\0\3\0\0\0", 8));
  EXPECT_EQ(static_cast<unsigned char>(colours[272]), 0xFF);  // not computed
  EXPECT_EQ(EncodeColourFile({}).size(), 272u);
}

// Line breaks become blanks in a title. In a keyword both blanks and line breaks become
// underscores, since a blank would split it in two and make the announced number wrong.
TEST(SideFileWriters, TextsThatWouldBreakALineAreWrittenOnOneLine) {
  std::vector<DbRecord> r = Records(2);
  r[0].m_Title = "two\nlines\r";
  r[1].m_Keywords = {"a b", "c\nd"};
  EXPECT_EQ(EncodeTitleFile(r), "MORVU_TTL_001\n2\n0 two lines \n");
  EXPECT_EQ(EncodeKeywordFile(r), "MORVU_KWD_001\n2\n1 2 a_b c_d\n");
}

// The three records are put straight into db_, so a reader can be run alone on a file the test has
// written.
class SideFileReaders : public CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    PictureDbTestAccess::SetRecords(db_, Records(3));
  }
  void TearDown() override { PictureDbTestAccess::SetRecords(db_, {}); }
  // A reference to the live list: tests preset a record through it and see what the reader
  // changed.
  std::vector<DbRecord>& records() { return PictureDbTestAccess::Records(db_); }
};

TEST_F(SideFileReaders, KeywordLinesAreAppliedOrSkippedOneByOne) {
  struct Case {
    const char* name;
    std::string lines;
    std::vector<std::string> keywords_of_1;
  };
  const std::vector<Case> cases = {
      {"two keywords", "1 2 sea sky\n", {"sea", "sky"}},
      {"CR LF ends", "1 2 sea sky\r\n", {"sea", "sky"}},
      {"no end on the last line", "1 2 sea sky", {"sea", "sky"}},
      {"announced 3, given 2", "1 3 sea sky\n", {"old"}},
      {"-1 clears", "1 -1 x\n", {}},
      {"index out of range", "7 1 sea\n", {"old"}},
      {"index not a number", "x 1 sea\n", {"old"}},
      {"index with a sign", "+1 1 sea\n", {"old"}},
      {"too few tokens", "1 1\n", {"old"}},
      {"empty keyword", "1 2  sky\n", {"", "sky"}},
      {"later line wins", "1 1 a\n1 1 b\n", {"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share db_, so the old value is put back each time; finding "old" afterwards means
    // the line was skipped.
    records()[1].m_Keywords = {"old"};
    folder_.Write(kKeywordFileName, "MORVU_KWD_001\n3\n" + c.lines);
    // A bad line costs only itself: with a good header the read succeeds even if no line could be
    // applied.
    EXPECT_TRUE(db_.ReadKeywordFile());
    EXPECT_EQ(records()[1].m_Keywords, c.keywords_of_1);
    EXPECT_TRUE(records()[0].m_Keywords.empty());
  }
}

TEST_F(SideFileReaders, PathAndTitleLinesTakeEverythingAfterTheFirstBlank) {
  // Both kinds of line end occur here. Index 9 is out of range and "1" has no blank, so neither
  // changes a path.
  folder_.Write(kFileNameFileName,
                "MORVU_FNM_001\r\n3\r\n2 /My Pictures/a b.jpg\r\nfoo bar\n9 /far\n1\n");
  EXPECT_TRUE(db_.ReadFileNameFile());
  EXPECT_EQ(records()[2].m_Path, "/My Pictures/a b.jpg");
  EXPECT_EQ(records()[0].m_Path, "/p/0");  // "foo bar" is no index 0
  EXPECT_EQ(records()[1].m_Path, "/p/1");
  folder_.Write(kTitleFileName, "MORVU_TTL_001\n3\n0 A title, with  blanks\n");
  EXPECT_TRUE(db_.ReadTitleFile());
  EXPECT_EQ(records()[0].m_Title, "A title, with  blanks");
}

TEST_F(SideFileReaders, FilesOfAnotherIndexAreRefusedWholeAndKept) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"count of another index", "MORVU_KWD_001\n4\n1 1 sea\n"},
      {"magic one character longer", "MORVU_KWD_0011\n3\n1 1 sea\n"},
      {"magic one character short", "MORVU_KWD_00\n3\n1 1 sea\n"},
      {"count not a number", "MORVU_KWD_001\nthree\n1 1 sea\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write(kKeywordFileName, c.text);
    EXPECT_FALSE(db_.ReadKeywordFile());
    // The line "1 1 sea" would be valid under a good header, so an empty list shows that nothing
    // was applied before the refusal.
    EXPECT_TRUE(records()[1].m_Keywords.empty());
    EXPECT_EQ(folder_.Read("morvu_kwd.dat.rejected"), c.text);
  }
  EXPECT_EQ(PictureDbTestAccess::Rejected(db_).size(), cases.size());
  // A missing file is no refusal.
  ::unlink((folder_ / kKeywordFileName).c_str());
  ::unlink((folder_ / "morvu_kwd.dat.rejected").c_str());
  // The result is false here too, so only the absence of a rejected copy tells a missing file from
  // a refused one.
  EXPECT_FALSE(db_.ReadKeywordFile());
  EXPECT_FALSE(folder_.Exists("morvu_kwd.dat.rejected"));
}

class FileNameCheck : public CatalogFixture {};

// Each block holds its record's path: a file-name file of another catalogue of
// the same size is caught by a sample of them, while long paths (cut in the
// block) and paths with line breaks (blanks in the file) still agree.
TEST_F(FileNameCheck, AFileOfAnotherCatalogueWithTheSameCountIsRefusedWhole) {
  // 307 characters, more than the 254 that a block keeps.
  const std::string long_path = "/p/" + std::string(300, 'l') + ".jpg";
  OpenEmpty();
  for (const std::string& p : {std::string("/p/a.jpg"), std::string("/p/two\nlines.jpg"), long_path}) {
    Add(p);
  }
  ASSERT_TRUE(db_.Close());
  ASSERT_TRUE(db_.Connect());
  EXPECT_TRUE(dialogs_.messages.empty());
  // Found by its full length, so the path came from the file and not from the cut one in the
  // block.
  EXPECT_GE(db_.FindPath(long_path), 0);
  ASSERT_TRUE(db_.Close());

  // Three records here as well: a different count would already fail the header check and never
  // reach the comparison with the blocks.
  TempFolder other_folder;
  CPictureDb other;
  other.SetFolder(other_folder.path());
  ASSERT_TRUE(other.CreateFiles());
  ASSERT_TRUE(other.Connect());
  for (const char* p : {"/q/x.jpg", "/q/y.jpg", "/q/z.jpg"}) {
    const DbRecord r = PictureRecord(p, 1, 40);
    ASSERT_TRUE(other.AddData(p, catalogtest::Payload(40, 1), r, 1, 1, 128, 128, -1, false));
  }
  ASSERT_TRUE(other.Close());
  const std::string foreign = other_folder.Read(kFileNameFileName);

  folder_.Write(kFileNameFileName, foreign);
  ASSERT_TRUE(db_.Connect());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find(kFileNameFileName), std::string::npos);
  EXPECT_EQ(folder_.Read("morvu_fnm.dat.rejected"), foreign);
  // The paths come from the blocks (a long one cut as its block holds it).
  std::vector<std::string> paths;
  for (int i = 0; i < db_.GetRecordCount(); ++i) {
    std::string path;
    ASSERT_TRUE(db_.GetPath(i, path));
    paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  // The cut path keeps 251 of the 300 letters and loses ".jpg". The line break is back, because
  // the block holds the path as it was added.
  EXPECT_EQ(paths, (std::vector<std::string>{"/p/a.jpg", long_path.substr(0, 254),
                                             "/p/two\nlines.jpg"}));
  ASSERT_TRUE(db_.Close());
  // Closing again must not overwrite the copy of the refused file.
  EXPECT_EQ(folder_.Read("morvu_fnm.dat.rejected"), foreign);
}

TEST_F(SideFileReaders, ColourFileMustHoldEveryRecord) {
  std::vector<DbRecord> written = Records(3);
  written[0].m_Histogram.m_Counts.fill(7);
  const std::string good = EncodeColourFile(written);
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
  };
  std::string bad_mark = good;
  bad_mark[2] = '3';
  std::string any_fourth = good;
  any_fourth[3] = 'x';
  const std::vector<Case> cases = {
      {"whole", good, true},
      {"fourth mark byte not checked", any_fourth, true},
      {"one byte short", good.substr(0, good.size() - 1), false},
      {"one byte long", good + '\0', false},
      {"header only", good.substr(0, 272), false},
      {"bad mark", bad_mark, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives record 0 a histogram before each read. After a refused file it must be gone, so a
    // refusal clears what was in memory instead of leaving it.
    records()[0].m_Histogram.m_Counts.fill(1);
    folder_.Write(kColourFileName, c.bytes);
    EXPECT_EQ(db_.ReadColourFile(), c.read);
    EXPECT_EQ(records()[0].m_Histogram.IsComputed(), c.read);
    if (c.read) {
      // The last of the 48 counts: 7 instead of 1 shows that the array was replaced to its end.
      EXPECT_EQ(records()[0].m_Histogram.m_Counts[47], 7);
    }
    EXPECT_FALSE(records()[1].m_Histogram.IsComputed());
  }
}

}  // namespace
}  // namespace catalog
