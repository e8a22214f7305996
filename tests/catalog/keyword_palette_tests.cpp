// The keyword palette: its file read and written byte for byte, lenient lines,
// damaged and lying files, and the chip operations.
#include "catalog/keyword_palette.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fifo_guard.h"
#include "platform/temp_folder.h"

namespace {

using catalog::CKeywordPalette;
using catalog::KeywordPaletteItem;

// The part of a palette item that the file stores. Selection and marks are left out, so tests that
// care about them check them separately.
struct Chip {
  std::string name;
  double x, y, r, g, b;
};

std::vector<Chip> Chips(const CKeywordPalette& p) {
  std::vector<Chip> out;
  for (const KeywordPaletteItem& i : p.Items()) out.push_back({i.m_Name, i.m_X, i.m_Y, i.m_R, i.m_G, i.m_B});
  return out;
}

void ExpectChips(const CKeywordPalette& p, const std::vector<Chip>& expected) {
  const std::vector<Chip> got = Chips(p);
  // A wrong count ends this helper before the loop can index past the shorter list. It ends only
  // the helper; the calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].name, expected[i].name);
    EXPECT_DOUBLE_EQ(got[i].x, expected[i].x);
    EXPECT_DOUBLE_EQ(got[i].y, expected[i].y);
    EXPECT_DOUBLE_EQ(got[i].r, expected[i].r);
    EXPECT_DOUBLE_EQ(got[i].g, expected[i].g);
    EXPECT_DOUBLE_EQ(got[i].b, expected[i].b);
  }
}

// Each palette reads its file when it is constructed. Tests that look at the written file first
// let the palette's scope end, and then read the bytes from the folder.
class KeywordPalette : public TempFolderTest {
 protected:
  std::unique_ptr<CKeywordPalette> Open() { return std::make_unique<CKeywordPalette>(dir_); }
  std::string File() const { return folder_.Read(catalog::kKeywordPaletteFileName); }
  void WriteFile(const std::string& bytes) { Write(catalog::kKeywordPaletteFileName, bytes); }
};

TEST_F(KeywordPalette, SavesEveryChipAsTextAndReadsItBack) {
  {
    // The inner scope destroys this palette before the file is examined and before a second one
    // opens it.
    auto p = Open();
    EXPECT_EQ(p->Count(), 0);
    p->AddNameAt("sea", 10.5, 20.25);
    p->AddNameAt("\xe5\xb1\xb1", 0, 36);  // a Japanese name, bytes as they are
    p->AddNameAt("a b\nc", -3, 4);       // a blank or a line break would split the line
    p->AddNameAt("", 1, 1);              // no keyword: its numbers would read as a name
    KeywordPaletteItem item;
    // GetItem fills a copy, so the changes to it reach the palette only through SetItem.
    ASSERT_TRUE(p->GetItem(0, item));
    item.m_R = 0.5;
    item.m_G = 0.25;
    item.m_B = 0.0;
    // Set here so that the check after reopening proves neither flag is stored: both must be 0
    // again.
    item.m_Selected = 1;
    item.m_Marked = 1;
    ASSERT_TRUE(p->SetItem(0, item));
  }
  // The first line is the count, 3 because the nameless chip was refused. Chips follow in the
  // order they were added, with six decimals; an untouched colour is 1.
  EXPECT_EQ(File(),
            "3\n"
            "sea 10.500000 20.250000 0.500000 0.250000 0.000000\n"
            "\xe5\xb1\xb1 0.000000 36.000000 1.000000 1.000000 1.000000\n"
            "a_b_c -3.000000 4.000000 1.000000 1.000000 1.000000\n");
  auto p = Open();
  // Reading sorts by name, so the order differs from that in the file.
  ExpectChips(*p, {{"a_b_c", -3, 4, 1, 1, 1},
                   {"sea", 10.5, 20.25, 0.5, 0.25, 0},
                   {"\xe5\xb1\xb1", 0, 36, 1, 1, 1}});
  for (const KeywordPaletteItem& i : p->Items()) EXPECT_EQ(i.m_Selected + i.m_Marked, 0);
}

TEST_F(KeywordPalette, ReadsLenientLines) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<Chip> chips;
  };
  // Expected chips are in name order, whatever the order of the lines. The count is an upper
  // limit, not a promise, so a huge one must not decide how much memory is taken. A word such as
  // "x" ends its line, but a value that is not finite only skips its own field: in "k nan inf 0.5
  // -inf 0" x and y stay 0, red becomes 0.5, green stays 1 and blue becomes 0.
  const std::vector<Case> cases = {
      {"a name listed twice gives its first chip", "2\nb 1 2 0 0 0\nb 5 6 1 1 1\n",
       {{"b", 1, 2, 0, 0, 0}}},
      {"fewer lines than the count", "5\nz 1 2 3 4 5\na 0 8\n",
       {{"a", 0, 8, 1, 1, 1}, {"z", 1, 2, 3, 4, 5}}},
      {"a count far beyond the lines", "2147483647\nq 1 1 1 1 1\n", {{"q", 1, 1, 1, 1, 1}}},
      {"lines past the count are not read", "1\nb 1 2 0 0 0\na 5 6 0 0 0\n",
       {{"b", 1, 2, 0, 0, 0}}},
      {"CR LF as LF", "2\r\nb 1 2 0.5 0 0\r\na 3 4 0 0 0.5\r\n",
       {{"a", 3, 4, 0, 0, 0.5}, {"b", 1, 2, 0.5, 0, 0}}},
      {"missing fields keep a new chip's values", "1\nk 7\n", {{"k", 7, 0, 1, 1, 1}}},
      {"a field that is no number ends the line", "1\nk 7 x 0 0 0\n", {{"k", 7, 0, 1, 1, 1}}},
      {"a value that is not finite is not taken", "1\nk nan inf 0.5 -inf 0\n",
       {{"k", 0, 0, 0.5, 1, 0}}},
      {"a line without a name repeats the name before", "3\nm 1 2 0 0 0\n\nn\n",
       {{"m", 1, 2, 0, 0, 0}, {"n", 0, 0, 1, 1, 1}}},
      {"blank lines after the count are passed over", "1\n\n\n  p 1 2 3 4 5\n",
       {{"p", 1, 2, 3, 4, 5}}},
      {"a last line without its line feed", "1\ns 1 2 3 4 5", {{"s", 1, 2, 3, 4, 5}}},
      {"a line longer than 8192 bytes stays one chip", "2\n" + std::string(9000, 'w') + " 1\nx 2\n",
       {{std::string(9000, 'w'), 1, 0, 1, 1, 1}, {"x", 2, 0, 1, 1, 1}}},
      {"no chips", "0\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.file);
    // Made inside the loop, so it is gone before the next case writes its file and cannot write
    // over it.
    CKeywordPalette p(dir_);
    ExpectChips(p, c.chips);
  }
}

// A file that is there but does not read gives an empty palette and stays as
// it is until the user changes a chip.
TEST_F(KeywordPalette, DamagedFileIsKeptUntilTheUserChangesTheChips) {
  // These include counts that are no number, negative or too large for 64 bits. The string with
  // zero bytes needs its explicit length, or it would end at the first one.
  const std::vector<std::string> damaged = {"", "chips\nsea 1 2 3 4 5\n", "-2\nsea 1 2 3 4 5\n",
                                            std::string("\0\0\xff\x01", 4), "99999999999999999999\n"};
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    WriteFile(bytes);
    {
      auto p = Open();
      EXPECT_EQ(p->Count(), 0);
      EXPECT_FALSE(p->Load());
      std::vector<int> rows;
      p->MapNames({"seen"}, rows);  // the scene's chips are no change of the user's
      p->SetAllSelected(1);
      // Save reports success although it leaves the file alone: with no change by the user there
      // is nothing to write.
      EXPECT_TRUE(p->Save());
    }
    EXPECT_EQ(File(), bytes);
    {
      auto p = Open();
      // Adding a chip is a change by the user, so the damaged content is now replaced as a whole.
      // The result 0 is the new chip's index.
      EXPECT_EQ(p->AddNameAt("new", 0, 4), 0);
    }
    EXPECT_EQ(File(), "1\nnew 0.000000 4.000000 1.000000 1.000000 1.000000\n");
  }
}

TEST_F(KeywordPalette, SpecialFileInItsPlaceNeitherBlocksNorIsReplaced) {
  const std::string path = dir_ + catalog::kKeywordPaletteFileName;
  ASSERT_TRUE(MakeFifo(path));
  // Opening a FIFO for reading normally waits for a writer, which would hang the program. The
  // palette is also destroyed inside the lambda, so closing it is covered too.
  EXPECT_TRUE(ReturnsWithoutBlocking(path, [&] {
    CKeywordPalette p(dir_);
    EXPECT_EQ(p.Count(), 0);
  }));
  struct stat st {};
  // lstat looks at the entry without opening it or following a link, so it shows whether the FIFO
  // itself is still there.
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(KeywordPalette, MissingFileGivesAnEmptyPaletteAndWritesOne) {
  {
    auto p = Open();
    // Load fails here just as for a damaged file, but the outcome differs: with no content to
    // protect, an empty palette is written even without a change.
    EXPECT_FALSE(p->Load());
    EXPECT_EQ(p->Count(), 0);
  }
  EXPECT_EQ(File(), "0\n");
  CKeywordPalette nowhere(dir_ + "missing/");
  nowhere.AddNameAt("x", 0, 0);
  // The folder does not exist, so there is nowhere to write and Save must say so.
  EXPECT_FALSE(nowhere.Save());
}

TEST_F(KeywordPalette, ArrangesSortsAndDeletes) {
  auto p = Open();
  // The shared position 50, 70 is there to be overwritten by Arrange.
  for (const char* name : {"c", "a", "b", "a"}) p->AddNameAt(name, 50, 70);
  ASSERT_EQ(p->Count(), 3);  // the second "a" was refused
  EXPECT_EQ(p->AddNameAt("a", 0, 0), -1);
  p->SetAllSelected(1);
  p->Arrange();
  // Arrange keeps the order and puts chip i at x 0, y 4 + 16 * i, giving 4, 20 and 36. It also
  // clears the selection set just before.
  ExpectChips(*p, {{"c", 0, 4, 1, 1, 1}, {"a", 0, 20, 1, 1, 1}, {"b", 0, 36, 1, 1, 1}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p->IsSelected(i), 0);

  p->SortAndArrange();
  ExpectChips(*p, {{"a", 0, 4, 1, 1, 1}, {"b", 0, 20, 1, 1, 1}, {"c", 0, 36, 1, 1, 1}});

  // Bytes compare unsigned: a UTF-8 name sorts after every ASCII one.
  p->AddNameAt("\xe3\x81\x82", 0, 0);
  p->AddNameAt("Z", 0, 0);
  p->SortUnique();
  std::vector<std::string> names;
  for (const KeywordPaletteItem& i : p->Items()) names.push_back(i.m_Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Z", "a", "b", "c", "\xe3\x81\x82"}));

  EXPECT_FALSE(p->DeleteSelected());
  EXPECT_TRUE(p->SetSelectedByName("a", 1));
  // After the sort, index 3 is "c". One chip is thus chosen by name and one by index, and a single
  // delete removes both.
  EXPECT_TRUE(p->SetSelected(3, 1));
  EXPECT_FALSE(p->SetSelectedByName("none", 1));
  EXPECT_TRUE(p->DeleteSelected());
  names.clear();
  for (const KeywordPaletteItem& i : p->Items()) names.push_back(i.m_Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Z", "b", "\xe3\x81\x82"}));

  KeywordPaletteItem item;
  EXPECT_FALSE(p->GetItem(-1, item));
  // Three chips remain, so 3 is the first index past the end. Bad indexes are refused by the
  // getters and setters, while IsSelected answers 0.
  EXPECT_FALSE(p->GetItem(3, item));
  EXPECT_FALSE(p->SetItem(3, item));
  EXPECT_FALSE(p->SetSelected(-1, 1));
  EXPECT_EQ(p->IsSelected(99), 0);
  EXPECT_EQ(p->FindByName("b"), 1);
  EXPECT_EQ(p->FindByName("B"), -1);
}

TEST_F(KeywordPalette, MapNamesGivesEveryNameARowAndMarksIt) {
  auto p = Open();
  // The old value 99 must vanish: the result replaces what the vector held.
  std::vector<int> rows = {99};
  EXPECT_TRUE(p->MapNames({"new"}, rows));
  EXPECT_EQ(rows, (std::vector<int>{24}));  // an empty palette starts at y 16
  p->AddNameAt("low", 0, 40.7);
  p->ClearMarks();
  EXPECT_TRUE(p->MapNames({"low", "next", "new", "next"}, rows));
  // "low" gives int(40.7 + 8) = 48. "next" is placed at 40.7 + 16 = 56.7 and gives 64; its second
  // mention finds the chip just made and gives the same row.
  EXPECT_EQ(rows, (std::vector<int>{48, 64, 24, 64}));  // int(y + 8); a new one 16 below the lowest
  for (const KeywordPaletteItem& i : p->Items()) EXPECT_EQ(i.m_Marked, 1) << i.m_Name;
  p->ClearMarks();
  for (const KeywordPaletteItem& i : p->Items()) EXPECT_EQ(i.m_Marked, 0) << i.m_Name;

  // A chip placed absurdly far away gives a row held inside the int range.
  p->AddNameAt("far", 0, 1e300);
  p->AddNameAt("up", 0, -1e300);
  EXPECT_TRUE(p->MapNames({"far", "up"}, rows));
  // Converting a double outside the int range is undefined in C++, so the value has to be limited
  // before the cast.
  EXPECT_EQ(rows, (std::vector<int>{INT_MAX, INT_MIN}));
}

}  // namespace
