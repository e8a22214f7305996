// The folder view of one folder: where a folder chosen in the folder tree
// starts in the path-ordered catalogue.
#pragma once

#include <string>

#include "catalog/picture_db.h"
#include "view/view_state.h"

namespace view {

// The first record of `folder` (a path ending in '/') in the catalogue's
// current order, sticky notes left out: the first folder equal to it
// (letter case aside), else the first one inside it. -1 when none is. Only
// the first 8192 folders of the walk are looked at.
int FirstRecordOfFolder(catalog::CPictureDb& db, const std::string& folder);

// The folder view started at `folder`'s first record, its first row at the
// top and nothing selected; false, the view unchanged, when the catalogue
// holds nothing of the folder. The caller has switched to the folder view.
bool ShowFolderInDirectoryView(ViewState& state, catalog::CPictureDb& db,
                               const std::string& folder);

}  // namespace view
