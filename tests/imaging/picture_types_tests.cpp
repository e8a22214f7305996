/*
 * Checks the mapping between file extensions and the numeric picture types 1 to 15 in both
 * directions. Paths are turned into ids regardless of letter case, with 0 for an extension that is
 * not known, and ids are turned into one extension each. The last loop joins the two by feeding
 * every produced extension back through the path lookup.
 */
#include "imaging/picture_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PictureTypes, ExtensionGivesTypeId) {
  struct Case {
    const char* path;
    int type;
  };
  // The text after the last dot decides: a.tar.jpg gives 3, a.jpg.txt gives 0.
  const std::vector<Case> cases = {
      {"/p/a.jpg", 3},      {"/p/a.JpEg", 3},    {"/p/a.tif", 6},     {"/p/a.TIFF", 6},
      {"/p/a.bmp", 1},      {"/p/a.gif", 2},     {"/p/a.ico", 5},     {"/p/a.cur", 0},
      {"/p/a.pcx", 8},      {"/p/a.png", 4},     {"/p/a.tga", 7},     {"/p/a.wbmp", 9},
      {"/p/a.wmf", 10},     {"/p/a.jp2", 11},    {"/p/a.J2K", 12},    {"/p/a.jpc", 12},
      {"/p/a.pgx", 13},     {"/p/a.pnm", 14},    {"/p/a.pgm", 14},    {"/p/a.ppm", 14},
      {"/p/a.PBM", 14},     {"/p/a.ras", 15},    {"/p/a.emf", 0},     {"/p/a.jpgx", 0},
      {"/photos.2004/img", 0}, {"noext", 0},     {"", 0},             {"/p/a.tar.jpg", 3},
      {"/p/a.jpg.txt", 0},  {".jpg", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Path2CxType(c.path), c.type);
  }
}

TEST(PictureTypes, TypeIdGivesExtension) {
  struct Case {
    int type;
    bool ok;
    const char* ext;
  };
  const std::vector<Case> cases = {
      {1, true, "bmp"},  {3, true, "jpg"},  {6, true, "tif"},  {9, true, "wbmp"},
      {12, true, "jpc"}, {15, true, "ras"}, {0, false, ""},    {16, false, ""},
      {-1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The old text shows that a refused id such as 16 empties the string.
    std::string ext = "old";
    EXPECT_EQ(CxType2Ext(c.type, ext), c.ok);
    EXPECT_EQ(ext, c.ext);
  }
  // Every known extension maps back to its own id.
  for (int t = 1; t <= 15; ++t) {
    std::string ext;
    ASSERT_TRUE(CxType2Ext(t, ext));
    EXPECT_EQ(Path2CxType("/x/a." + ext), t) << ext;
  }
}
