/*
 * Covers the byte comparison of two files and the search for a free numbered name, which uses that
 * comparison to recognise a copy that already exists. The tests lay out small files in a temporary
 * folder, ask for a name next to "a.jpg" and check both the result and the path passed in. That
 * path is rewritten on success and left alone on failure, so callers can go on using it either
 * way.
 */
#include "platform/numbered_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fifo_guard.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;

namespace {
using FileHelpers = TempFolderTest;
}  // namespace

TEST_F(FileHelpers, CompareFileBytes) {
  const std::string a = Write("a", "hello world");
  struct Case {
    const char* name;
    std::string other;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"same bytes", "hello world", true},
      {"one byte differs", "hello World", false},
      // A copy that stopped early is not a copy.
      {"prefix", "hello", false},
      {"empty", "", false},
      {"longer", "hello world!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string b = Write("b", c.other);
    EXPECT_EQ(CompareFileBytes(a, b), c.equal);
    EXPECT_EQ(CompareFileBytes(b, a), c.equal);
  }
  EXPECT_FALSE(CompareFileBytes(a, dir_ + "missing"));
  EXPECT_FALSE(CompareFileBytes(dir_ + "missing", a));
  // Larger than one read block.
  std::string big(200000, 'q');
  // The two files have equal sizes and differ only at byte 150000, so the comparison has to go on
  // past its first block to see it.
  const std::string x = Write("x", big);
  big[150000] = 'r';
  const std::string y = Write("y", big);
  EXPECT_FALSE(CompareFileBytes(x, y));
  EXPECT_TRUE(CompareFileBytes(y, y));
}

TEST_F(FileHelpers, CompareFileBytesNeverWaitsOnAFifo) {
  const std::string empty = Write("empty", "");
  ASSERT_TRUE(MakeFifo(dir_ + "fifo"));
  // Starts as true so that the check below passes only if the comparison ran and said no.
  bool equal = true;
  EXPECT_TRUE(ReturnsWithoutBlocking(dir_ + "fifo", [&] { equal = CompareFileBytes(empty, dir_ + "fifo"); }));
  EXPECT_FALSE(equal);
}

TEST_F(FileHelpers, NumberedNameTakesFirstFreeNumber) {
  Write("a.jpg", "orig");
  Write("a_001.jpg", "other");
  std::string p = dir_ + "a.jpg";
  // "a_001.jpg" is taken, so the count goes on to 002, padded to three digits.
  EXPECT_TRUE(MakeNumberedName(p, "_", 3, false));
  EXPECT_EQ(p, dir_ + "a_002.jpg");
}

TEST_F(FileHelpers, NumberedNameDigitRange) {
  struct Case {
    int digits;
    const char* first;
  };
  // The digit count is held between 1 and 9: 0 acts as 1 and 12 acts as 9.
  const std::vector<Case> cases = {
      {0, "a-1.jpg"}, {1, "a-1.jpg"}, {2, "a-01.jpg"}, {9, "a-000000001.jpg"},
      {12, "a-000000001.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    // Set afresh in each round because a successful call overwrites it. No "a.jpg" has been
    // written here, yet a number is still added.
    std::string p = dir_ + "a.jpg";
    EXPECT_TRUE(MakeNumberedName(p, "-", c.digits, false));
    EXPECT_EQ(p, dir_ + c.first);
  }
  // One digit: numbers 1 to 9 only.
  for (int i = 1; i <= 9; ++i) Write("a_" + std::to_string(i) + ".jpg", "n");
  std::string p = dir_ + "a.jpg";
  // Zero digits act as one, and "a_1.jpg" to "a_9.jpg" are all taken, so the range is used up.
  EXPECT_FALSE(MakeNumberedName(p, "_", 0, false));
  EXPECT_EQ(p, dir_ + "a.jpg");
}

TEST_F(FileHelpers, NumberedNameRefusals) {
  struct Case {
    const char* name;
    std::string path;
  };
  // The number goes in front of the extension, so a name without one is refused.
  const std::vector<Case> cases = {
      {"no dot", dir_ + "plain"},
      // The dot of a folder name is no extension.
      {"dot only in a folder", dir_ + "f.d/plain"},
  };
  fs::create_directory(dir_ + "f.d");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = c.path;
    EXPECT_FALSE(MakeNumberedName(p, "_", 3, false));
    EXPECT_EQ(p, c.path);
  }
}

TEST_F(FileHelpers, NumberedNameStopsAtIdenticalCopy) {
  Write("a.jpg", "picture");
  Write("a_01.jpg", "different");
  Write("a_02.jpg", "picture");
  std::string p = dir_ + "a.jpg";
  // Number 01 holds other bytes and is passed over; 02 equals the source, so the search ends with
  // false and no new name is given.
  EXPECT_FALSE(MakeNumberedName(p, "_", 2, true));
  EXPECT_EQ(p, dir_ + "a.jpg");
  // Without the compare flag the copy is only a taken name.
  EXPECT_TRUE(MakeNumberedName(p, "_", 2, false));
  EXPECT_EQ(p, dir_ + "a_03.jpg");
}

TEST_F(FileHelpers, NumberedNameTruncatedCopyIsNotADuplicate) {
  Write("a.jpg", "picture");
  Write("a_1.jpg", "");     // a copy that failed at once
  Write("a_2.jpg", "pict");  // a copy that stopped half-way
  std::string p = dir_ + "a.jpg";
  // An empty or shortened file is a taken name but no match, so 1 and 2 are skipped and 3 is free.
  EXPECT_TRUE(MakeNumberedName(p, "_", 1, true));
  EXPECT_EQ(p, dir_ + "a_3.jpg");
}

TEST_F(FileHelpers, NumberedNameCountsDanglingLinkAsTaken) {
  Write("a.jpg", "picture");
  // The link's target does not exist, so an existence test that follows links would call the name
  // free.
  ASSERT_EQ(::symlink((dir_ + "nowhere").c_str(), (dir_ + "a_1.jpg").c_str()), 0);
  std::string p = dir_ + "a.jpg";
  EXPECT_TRUE(MakeNumberedName(p, "_", 1, false));
  EXPECT_EQ(p, dir_ + "a_2.jpg");
}
