/*
 * Checks that the program folder is an absolute path ending in '/', and that a test can replace it
 * for a while. The replacement outlives the call that sets it, so the second test drops it again
 * before it ends.
 */
#include "platform/program_folder.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/file_io.h"

namespace {

TEST(ProgramFolder, IsTheExecutablesFolderWithSlash) {
  platform::SetProgramFolderForTest("");
  const std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
  // This test program lives there.
  EXPECT_TRUE(platform::IsRegularFile(folder + "morvu_platform_tests"));
}

TEST(ProgramFolder, TestSetterOverridesAndRestores) {
  const std::string real = platform::ProgramFolder();
  platform::SetProgramFolderForTest("/tmp/somewhere");
  EXPECT_EQ(platform::ProgramFolder(), "/tmp/somewhere/");
  // A slash is added only when it is missing.
  platform::SetProgramFolderForTest("/tmp/other/");
  EXPECT_EQ(platform::ProgramFolder(), "/tmp/other/");
  platform::SetProgramFolderForTest("");
  EXPECT_EQ(platform::ProgramFolder(), real);
}

}  // namespace
