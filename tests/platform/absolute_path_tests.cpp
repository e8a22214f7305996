#include "platform/absolute_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace {

TEST(AbsolutePath, MakesOnePathOfEveryWayToNameAFile) {
  struct Case {
    const char* path;
    const char* current;
    const char* expected;
  };
  const Case cases[] = {
      // the three names of one file that made three records
      {"../pics/dropped/x.jpg", "/home/u/src", "/home/u/pics/dropped/x.jpg"},
      {"./dropped/x.jpg", "/home/u/pics", "/home/u/pics/dropped/x.jpg"},
      {"/home/u/src/../pics/./dropped/x.jpg", "/elsewhere", "/home/u/pics/dropped/x.jpg"},
      {"x.jpg", "/home/u/", "/home/u/x.jpg"},
      {"x.jpg", "/", "/x.jpg"},
      {"//home///u//x.jpg", "/", "/home/u/x.jpg"},
      {"a/b/../../c", "/r", "/r/c"},
      {"../../../../x", "/a/b", "/x"},       // above the root is the root
      {"/..", "/a", "/"},
      {"/", "/a", "/"},
      {"..", "/a/b", "/a/"},
      // the current folder itself may be given untidy
      {"x", "/a/./b//../c/", "/a/c/x"},
      // a folder named with its separator keeps it
      {"pics/", "/home/u", "/home/u/pics/"},
      {"pics/.", "/home/u", "/home/u/pics/"},
      {"pics/sub/..", "/home/u", "/home/u/pics/"},
      {".", "/home/u", "/home/u/"},
      {"/home/u/pics", "/", "/home/u/pics"},
      // names that only look like "." and ".."
      {"/a/.hidden/..x/...", "/", "/a/.hidden/..x/..."},
      // no current folder to go by
      {"../x/./y", "", "../x/y"},
      {"a/..", "", "./"},
      {"", "/home/u", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " in " + c.current);
    EXPECT_EQ(platform::AbsolutePath(c.path, c.current), c.expected);
  }
}

// A link is part of the path the user gave: it is never replaced by its target.
TEST(AbsolutePath, KeepsSymbolicLinksAsNamed) {
  TempFolder folder;
  ASSERT_EQ(::mkdir((folder / "real").c_str(), 0700), 0);
  ASSERT_EQ(::symlink((folder / "real").c_str(), (folder / "link").c_str()), 0);
  const std::string base = folder.path().substr(0, folder.path().size() - 1);
  EXPECT_EQ(platform::AbsolutePath("link/./x.jpg", base), folder / "link/x.jpg");
  EXPECT_EQ(platform::AbsolutePath(base + "/link/../real/x.jpg", "/"), folder / "real/x.jpg");
}

TEST(AbsolutePath, ResolvesAgainstTheCurrentFolder) {
  const std::string here = platform::CurrentFolder();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(here.front(), '/');
  EXPECT_EQ(platform::AbsolutePath("x.jpg"), platform::AbsolutePath("x.jpg", here));
}

}  // namespace
