// The Delete key: the selected records leave the catalogue (the picture shown
// in the single-picture view), their files stay where they are. A locked
// record stays too: skipped in a list, refused with a message in the single
// picture. What the window does next is in the result.
#pragma once

namespace catalog {
class CPictureDb;
}

namespace view {

struct ViewState;

struct DeleteResult {
  int removed = 0;
  bool changed = false;           // repaint and update the scroll ranges
  bool visible_items = false;     // free placement: rebuild the visible items
  bool leave_single_picture = false;  // the catalogue is empty: back to the list
  bool load_current = false;      // the single picture shows the record now current
};

// Nothing in the playlist view, whose entries are removed through the
// playlist itself.
DeleteResult RemoveSelectedRecords(ViewState& state, catalog::CPictureDb& db);

}  // namespace view
