// The import dialog's rules for its folder text.
#include "catalog/import_job.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/absolute_path.h"

namespace catalog {
namespace {

TEST(ImportFolderText, StartAppendsOneSeparatorAndDropsEmptyPieces) {
  struct Case {
    std::string text, walked;
  };
  const std::vector<Case> cases = {
      {"/p/a", "/p/a/"},
      {"/p/a/", "/p/a/"},
      {"/p/a/,/p/b", "/p/a/,/p/b/"},
      // Only the end gets a separator: a first folder without one stays so.
      {"/p/a,/p/b", "/p/a,/p/b/"},
      // An empty piece would walk the current folder or, given a separator,
      // the whole file system.
      {"/p/a/,", "/p/a/"},
      {"/p/a/,,/p/b/", "/p/a/,/p/b/"},
      {",/p/a/", "/p/a/"},
      {"  /p/a/ ", "/p/a/"},
      {"/p/a/, ", "/p/a/"},
      {"", ""},
      {",", ""},
      {" , ,", ""},
      {"/", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FolderTextForStart(c.text), c.walked);
  }
  // Each piece is made absolute and normal before it is walked or kept.
  const std::string here = platform::CurrentFolder();
  const std::vector<Case> untidy = {
      {"/p/./a/../b//", "/p/b/"},
      {"pics", here + "/pics/"},
      {"/p/a/..,./x/", "/p/," + here + "/x/"},
  };
  for (const Case& c : untidy) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FolderTextForStart(c.text), c.walked);
  }
  EXPECT_EQ(ChosenFolderText("/home/u/./Pictures"), "/home/u/Pictures/");
  EXPECT_EQ(ChosenFolderText("/home/u/Pictures"), "/home/u/Pictures/");
  EXPECT_EQ(ChosenFolderText("/home/u/Pictures/"), "/home/u/Pictures/");
  EXPECT_EQ(ChosenFolderText("/"), "/");
  EXPECT_EQ(ChosenFolderText(""), "");
}

}  // namespace
}  // namespace catalog
