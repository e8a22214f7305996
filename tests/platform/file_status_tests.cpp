#include "platform/file_status.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/temp_folder.h"

namespace fs = std::filesystem;

namespace {
using FileHelpers = TempFolderTest;
}  // namespace

TEST_F(FileHelpers, SizeAndTimeFromStatus) {
  const std::string p = Write("f.bin", std::string(1234, 'x'));
  EXPECT_EQ(GetFileSizeStat(p), 1234);
  struct timespec times[2] = {{1078300800, 0}, {1078300800, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  EXPECT_EQ(GetFileModTime(p), 1078300800);
  EXPECT_EQ(GetFileSizeStat(dir_ + "missing"), -1);
  EXPECT_EQ(GetFileModTime(dir_ + "missing"), 0);
}

TEST_F(FileHelpers, MakeFolderPathMakesEveryFolderBeforeASeparator) {
  EXPECT_TRUE(MakeFolderPath(dir_ + "a/b/c/"));
  EXPECT_TRUE(fs::is_directory(dir_ + "a/b/c"));
  // Exists and is a folder: true, nothing made.
  EXPECT_TRUE(MakeFolderPath(dir_ + "a/b"));
  // Without a trailing separator the last component is not made.
  EXPECT_TRUE(MakeFolderPath(dir_ + "x/y"));
  EXPECT_TRUE(fs::is_directory(dir_ + "x"));
  EXPECT_FALSE(fs::exists(dir_ + "x/y"));
  // A file in the way.
  const std::string f = Write("file", "z");
  EXPECT_FALSE(MakeFolderPath(f));
}
