// The folder tree's pop-up states by the node clicked and the view mode.
#include "view/tree_menu_states.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "res/ids.h"
#include "settings/view_mode.h"

namespace view {
namespace {

namespace cmd = res::cmd;

// The states list only disabled commands; an id that is not found counts as enabled.
bool Disabled(const PopupMenuStates& s, int id) {
  return std::find(s.disabled.begin(), s.disabled.end(), id) != s.disabled.end();
}

TEST(TreeMenuStates, SubmenuAndDisabledItemsByNode) {
  struct Case {
    const char* name;
    TreeMenuInputs in;
    int submenu;
    // Commands that must be in the disabled list and commands that must not. An id in neither list
    // is not checked for that row.
    std::vector<int> disabled, enabled;
  };
  const int free = settings::kModeFreePlacement, single = settings::kModeSinglePicture;
  // A folder with subfolders cannot be deleted but can be renamed and have its subfolders
  // imported. A drive root can be neither deleted nor renamed. The single-picture view takes away
  // importing and renaming even for an empty folder, yet leaves deleting.
  const Case cases[] = {
      {"the playlists root", {true, true, false, free}, kTreePlaylistSubmenu,
       {cmd::kRenamePlaylist, cmd::kDeletePlaylist}, {}},
      {"a playlist", {true, false, false, free}, kTreePlaylistSubmenu, {},
       {cmd::kRenamePlaylist, cmd::kDeletePlaylist}},
      {"a folder with subfolders", {false, false, true, free}, kTreeFolderSubmenu,
       {cmd::kDeleteFolder}, {cmd::kImportSubfolders, cmd::kRenameFolder}},
      {"an empty folder", {false, false, false, free}, kTreeFolderSubmenu, {},
       {cmd::kDeleteFolder, cmd::kImportSubfolders, cmd::kRenameFolder}},
      {"a drive root", {false, true, true, free}, kTreeFolderSubmenu,
       {cmd::kDeleteFolder, cmd::kRenameFolder}, {cmd::kImportSubfolders}},
      {"a folder in the single-picture view", {false, false, false, single}, kTreeFolderSubmenu,
       {cmd::kImportSubfolders, cmd::kRenameFolder}, {cmd::kDeleteFolder}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PopupMenuStates s = TreeMenuStates(c.in);
    EXPECT_EQ(s.menu, kTreeMenu);
    EXPECT_EQ(s.submenu, c.submenu);
    // The trace names only the row, so the id is added to tell which command failed.
    for (int id : c.disabled) EXPECT_TRUE(Disabled(s, id)) << id;
    for (int id : c.enabled) EXPECT_FALSE(Disabled(s, id)) << id;
  }
}

}  // namespace
}  // namespace view
