// The folder tree's pop-up states (see tree_menu_states.h).
#include "view/tree_menu_states.h"

#include "res/ids.h"
#include "settings/view_mode.h"

namespace view {

PopupMenuStates TreeMenuStates(const TreeMenuInputs& in) {
  namespace cmd = res::cmd;
  PopupMenuStates s;
  s.menu = kTreeMenu;
  if (in.playlist) {
    s.submenu = kTreePlaylistSubmenu;
    // The playlists folder itself is neither renamed nor deleted.
    if (in.root) s.disabled = {cmd::kRenamePlaylist, cmd::kDeletePlaylist};
    return s;
  }
  s.submenu = kTreeFolderSubmenu;
  // Only a folder without subfolders may be deleted from here.
  if (in.has_subfolders) s.disabled.push_back(cmd::kDeleteFolder);
  if (in.view_mode == settings::kModeSinglePicture) {
    s.disabled.push_back(cmd::kImportSubfolders);
    s.disabled.push_back(cmd::kRenameFolder);
  } else if (in.root) {
    s.disabled.push_back(cmd::kRenameFolder);
  }
  return s;
}

}  // namespace view
