// Where a folder chosen in the folder tree starts in the folder view.
#include "view/folder_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/picture_db_test_access.h"

namespace view {
namespace {

catalog::DbRecord At(const std::string& path, int kind = catalog::kKindPicture) {
  catalog::DbRecord r;
  r.m_Path = path;
  r.m_Kind = kind;
  return r;
}

TEST(FolderView, TheFolderOrTheFirstFolderInsideItStartsTheView) {
  catalog::CPictureDb db;
  catalog::PictureDbTestAccess::SetRecords(
      db, {At("/notes/n.txt", catalog::kKindNote), At("/pics/a/1.jpg"), At("/pics/a/2.jpg"),
           At("/pics/b/sub/3.jpg"), At("/pics/b/4.jpg"), At("/Pics/C/5.jpg")});
  struct Case {
    const char* folder;
    int first;
  };
  const std::vector<Case> cases = {
      {"/pics/a/", 1},
      {"/PICS/A/", 1},      // letter case aside
      {"/pics/c/", 5},
      {"/pics/b/", 4},      // the folder itself wins over one inside it met earlier
      {"/pics/", 1},        // else the first folder inside it
      {"/notes/", -1},      // sticky notes are no folder's pictures
      {"/elsewhere/", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(FirstRecordOfFolder(db, c.folder), c.first);
  }
}

TEST(FolderView, ShowingAFolderStartsThereWithNothingSelected) {
  catalog::CPictureDb db;
  catalog::PictureDbTestAccess::SetRecords(db, {At("/a/1.jpg"), At("/b/2.jpg")});
  ViewState state;
  state.settings.PicStartIndex = 0;
  state.m_FirstRowOffset = 0.5;
  state.m_Selection = {0};
  EXPECT_FALSE(ShowFolderInDirectoryView(state, db, "/c/"));
  EXPECT_EQ(state.m_Selection, std::vector<int>{0});
  EXPECT_TRUE(ShowFolderInDirectoryView(state, db, "/b/"));
  EXPECT_EQ(state.settings.PicStartIndex, 1);
  EXPECT_EQ(state.m_FirstRowOffset, 0);
  EXPECT_TRUE(state.m_Selection.empty());
}

}  // namespace
}  // namespace view
