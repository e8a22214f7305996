#include "platform/path_order.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

struct OrderCase {
  const char* a;
  const char* b;
  int expected;  // sign
};

TEST(PathOrder, FoldsAsciiCaseThenRawBytes) {
  const OrderCase cases[] = {
      {"a.jpg", "a.jpg", 0},
      {"A.jpg", "a.jpg", -1},        // same letters: raw bytes, 'A' < 'a'
      {"a.jpg", "B.jpg", -1},        // folded first
      {"/x/B", "/x/a", 1},
      {"/x/a", "/x/a/b", -1},        // prefix first
      {"/x/_", "/x/A", -1},          // folded to lower case: '_' (0x5F) before 'a' (0x61)
      {"z", "\xC3\xA9", -1},         // bytes above 0x80 compare unsigned
      {"\xC3\xA9", "\xC3\x89", 1},   // not folded outside ASCII
      {"", "a", -1},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(Sign(platform::ComparePaths(c.a, c.b)), c.expected);
    EXPECT_EQ(Sign(platform::ComparePaths(c.b, c.a)), -c.expected);
  }
}

TEST(PathOrder, CaseTwinsAreDistinctAndAdjacent) {
  std::vector<std::string> paths = {"b.jpg", "a.jpg", "C.jpg", "A.jpg", "\xC3\xA9.jpg", "a.JPG"};
  std::sort(paths.begin(), paths.end(), platform::PathLess());
  const std::vector<std::string> expected = {"A.jpg", "a.JPG", "a.jpg", "b.jpg", "C.jpg",
                                             "\xC3\xA9.jpg"};
  EXPECT_EQ(paths, expected);
  // Duplicate removal by this order keeps both case twins.
  paths.push_back("a.jpg");
  std::sort(paths.begin(), paths.end(), platform::PathLess());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  EXPECT_EQ(paths, expected);
  EXPECT_TRUE(std::binary_search(paths.begin(), paths.end(), std::string("a.JPG"),
                                 platform::PathLess()));
  EXPECT_FALSE(std::binary_search(paths.begin(), paths.end(), std::string("A.JPG"),
                                  platform::PathLess()));
}

}  // namespace
