// The states of the folder tree's pop-up menu (resource menu 158) when it
// opens on a node: its playlist submenu on a playlist node, its folder
// submenu on any other.
#pragma once

#include "view/popup_states.h"

namespace view {

inline constexpr int kTreeMenu = 158;
inline constexpr int kTreeFolderSubmenu = 0;
inline constexpr int kTreePlaylistSubmenu = 2;

struct TreeMenuInputs {
  bool playlist = false;        // the node lies under the playlists root
  bool root = false;            // the node is a root
  bool has_subfolders = false;  // the folder holds subfolders
  int view_mode = 0;
};

PopupMenuStates TreeMenuStates(const TreeMenuInputs& in);

}  // namespace view
