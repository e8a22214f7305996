// The removal of the selected records (see delete_selection.h).
#include "view/delete_selection.h"

#include <algorithm>
#include <vector>

#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "view/view_state.h"

namespace view {
namespace {

using namespace settings;  // the view modes

// Each early return hands back the default result, which tells the window that nothing changed.
DeleteResult RemoveShownPicture(ViewState& state, catalog::CPictureDb& db) {
  DeleteResult result;
  catalog::DbRecord r;
  if (!db.GetRecord(state.m_CurrentRecord, r)) return result;
  if (r.IsLocked()) {
    platform::ShowMessage(res::Msg(res::msg::kLockedNotRemoved));
    return result;
  }
  if (!db.DeleteRecord(state.m_CurrentRecord)) return result;
  result.removed = 1;
  result.changed = true;
  // The index is kept unless it ran off the end. Removing record 4 of 5 leaves 4 records, so it
  // steps back to 3; removing the sole record gives -1, which sends the window back to the list.
  if (state.m_CurrentRecord >= db.GetRecordCount()) --state.m_CurrentRecord;
  result.leave_single_picture = state.m_CurrentRecord < 0;
  result.load_current = !result.leave_single_picture;
  state.m_Selection.clear();
  if (result.load_current) state.m_Selection.assign(1, state.m_CurrentRecord);
  return result;
}

}  // namespace

DeleteResult RemoveSelectedRecords(ViewState& state, catalog::CPictureDb& db) {
  const int mode = state.settings.PictureDrawMode;
  if (mode == kModeSinglePicture) return RemoveShownPicture(state, db);
  DeleteResult result;
  // A mode that FindViewMode does not know is ignored too, without a message.
  if (mode == kModePlaylist || FindViewMode(mode) == nullptr) return result;
  if (state.m_Selection.empty()) {
    platform::ShowMessage(res::Msg(res::msg::kNothingSelected));
    return result;
  }
  // Indices no longer in the catalogue are skipped along with locked records. The list is
  // completed before a single removal call, because its indices refer to the catalogue as it is
  // now.
  std::vector<int> unlocked;
  for (int i : state.m_Selection)
    if (db.IsValidIndex(i) && !db.Records()[static_cast<std::size_t>(i)].IsLocked())
      unlocked.push_back(i);
  result.removed = db.DeleteRecords(unlocked);
  // Locked records lose their selection as well, since after the removal the old indices may name
  // other records.
  state.m_Selection.clear();
  // The list keeps showing what is left of it.
  int& start = state.settings.PicStartIndex;
  // With 30 records left, a start of 40 becomes 29; an empty catalogue gives 0.
  if (start >= db.GetRecordCount()) start = std::max(db.GetRecordCount() - 1, 0);
  // Set even if all the selected records were locked and removed is 0, as the selection has been
  // cleared anyway.
  result.changed = true;
  result.visible_items = mode == kModeFreePlacement;
  return result;
}

}  // namespace view
