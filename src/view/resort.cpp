// The re-sort of the current view mode (see resort.h).
#include "view/resort.h"

#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "view/view_state.h"

namespace view {

void SortByPathWhenStale(catalog::CPictureDb& db, platform::ProgressSink* progress) {
  if (!db.IsPathOrderStale()) return;
  if (progress != nullptr) progress->Status(res::Msg(res::msg::kSortingPaths));
  db.EnsurePathOrder(progress);
  // The empty text takes the sorting message off the status line again; when the order was not
  // stale, neither text is sent.
  if (progress != nullptr) progress->Status(std::string());
}

void ResortCurrentView(ViewState& state, catalog::CPictureDb& db,
                       platform::ProgressSink* progress) {
  using settings::ModeOrder;
  // A mode that is not in the table sorts nothing, but the selection and the thumbnail slots below
  // are still reset.
  if (const settings::ViewModeInfo* info = settings::FindViewMode(state.settings.PictureDrawMode)) {
    switch (info->order) {
      case ModeOrder::kPlacedTime:
        db.ResortByPlacedTime();
        break;
      case ModeOrder::kPath:
        SortByPathWhenStale(db, progress);
        break;
      // The favourites and oldest-first lists build their order from the time order.
      case ModeOrder::kOpenCount:
      case ModeOrder::kTimeAscending:
        db.SortByTime();
        break;
      case ModeOrder::kTimeDescending:
        db.SortByTimeDescending();
        break;
      case ModeOrder::kSearchMatches:
      case ModeOrder::kColourSimilarity:
      case ModeOrder::kPlaylist:
        break;
    }
  }
  // The selection holds record indices, which a sort can leave pointing at other records. It is
  // emptied in every mode, also where the switch sorted nothing.
  state.m_Selection.clear();
  db.ResetThumbnailSlots();
}

}  // namespace view
