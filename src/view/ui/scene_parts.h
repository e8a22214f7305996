// What free placement's scene and the side panes keep in the view between
// paints: the calendar's counts (counted again only when the month in view
// changes or the catalogue did) and the folder tree with its lister, its
// roots added at the first paint or pick of the pane.
#pragma once

#include "layouts/calendar_counts.h"
#include "view/folder_lister.h"
#include "view/folder_tree.h"

namespace view::ui {

struct SceneParts {
  layouts::CalendarCounts calendar_counts;
  view::FileSystemLister lister;
  view::FolderTree tree{lister};  // after the lister it lists through
  bool roots_added = false;
  int tree_selected = -1;  // the node last clicked
};

}  // namespace view::ui
