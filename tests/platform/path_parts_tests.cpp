/*
 * Runs the path splitting functions over tables of paths and compares the pieces. They work on the
 * text alone: "/" is the separator, a trailing one marks a folder, and none of the paths has to
 * exist.
 */
#include "platform/path_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PathSplitting, SeparatorScans) {
  struct Case {
    const char* text;
    int last;
    int count;
    const char* folder;
  };
  // Offsets count bytes: in "/写真/表.jpg" the two characters take three bytes each, so the second
  // separator is at 7. An empty text counts as -1, not 0, and a text without a separator comes
  // back whole as its folder part.
  const std::vector<Case> cases = {
      {"", -1, -1, ""},
      {"name.jpg", -1, 0, "name.jpg"},
      {"/a/b/c.jpg", 4, 3, "/a/b/"},
      {"/a/b/", 4, 3, "/a/b/"},
      {"/", 0, 1, "/"},
      {"/写真/表.jpg", 7, 2, "/写真/"},  // multibyte names hold no false separator
      {"a\\b", -1, 0, "a\\b"},             // a backslash is an ordinary character here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindLastBackslash(c.text), c.last);
    EXPECT_EQ(CountBackslashes(c.text), c.count);
    EXPECT_EQ(GetFolderPart(c.text), c.folder);
  }
}

TEST(PathSplitting, ParentFolder) {
  struct Case {
    const char* path;
    bool ok;
    const char* parent;
    const char* last;
  };
  // A path needs a leading separator and a name after it. For "/photos/" the parent is the empty
  // string, without the root's separator.
  const std::vector<Case> cases = {
      {"/photos/2004/", true, "/photos", "2004"},
      {"/photos/", true, "", "photos"},
      {"/photos/旅行/", true, "/photos", "旅行"},
      // A folder given without its trailing separator keeps its whole name.
      {"/photos/2004", true, "/photos", "2004"},
      {"/", false, "keep", "keep"},
      {"", false, "keep", "keep"},
      {"photos/", false, "keep", "keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The marker text shows that a refused path leaves both outputs as they were.
    std::string parent = "keep", last = "keep";
    EXPECT_EQ(SplitParentFolder(c.path, parent, last), c.ok);
    EXPECT_EQ(parent, c.parent);
    EXPECT_EQ(last, c.last);
  }
}

TEST(PathSplitting, FolderNameExtension) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  };
  // The extension starts at the last dot after the last separator and includes it, so "/a.d/c" has
  // none and ".bashrc" is all extension with an empty name.
  const std::vector<Case> cases = {
      {"/a/b/c.jpg", "/a/b/", "c", ".jpg"},
      {"/a/b/c.tar.gz", "/a/b/", "c.tar", ".gz"},
      {"/a.d/c", "/a.d/", "c", ""},
      {"/a/.bashrc", "/a/", "", ".bashrc"},
      {"c.JPG", "", "c", ".JPG"},
      {"/a/b/", "/a/b/", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Filled beforehand to show that parts missing from the path are emptied and do not keep old
    // text.
    std::string folder = "x", name = "x", ext = "x";
    SplitPath(c.path, folder, name, ext);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(ext, c.ext);
  }
  // No length limit: a long path splits whole.
  const std::string longdir = "/" + std::string(600, 'd') + "/";
  std::string folder, name, ext;
  SplitPath(longdir + "n.png", folder, name, ext);
  EXPECT_EQ(folder, longdir);
  EXPECT_EQ(name, "n");
  EXPECT_EQ(ext, ".png");
}
