// The orders of the list views: the folder view's path order with its group
// run index, and the order of the newest, oldest, search and playlist views
// by the separator kind, with the playlist's expansion and the search pass
// that put the matched records first. Each does nothing while its order is
// current and no pass is asked for, so it may run on every paint. Besides,
// the switch of the separator kind.
#pragma once

#include <string>
#include <vector>

#include "view/mode_switch.h"

namespace catalog {
class CPictureDb;
}
namespace platform {
class ProgressSink;
}

namespace view {

struct ListViewState;
struct ViewState;

class ListOrders : public ModeOrders {
 public:
  // `progress` (may be null) receives the status texts and the wait cursor.
  ListOrders(ViewState& state, ListViewState& list, platform::ProgressSink* progress)
      : state_(state), list_(list), progress_(progress) {}

  void ResortByPathAndGroup(catalog::CPictureDb& db, platform::ProgressSink* progress) override;
  void RebuildListOrder(int mode, catalog::CPictureDb& db) override;

  // The order of a grouped view brought up to date; true when the records
  // were re-ordered.
  bool Rebuild(int mode, catalog::CPictureDb& db);
  // After the catalogue changed and the mode's order was re-sorted: the run
  // index is dropped (a re-sort keeps the record count, so it would
  // otherwise still look current) and a grouped view's order rebuilt.
  void Resorted(int mode, catalog::CPictureDb& db);
  // The group run index of the current mode, built when it is missing.
  const std::vector<int>& RunIndex(catalog::CPictureDb& db);

 private:
  const std::vector<int>& RunIndexFor(int mode, catalog::CPictureDb& db);
  void ExpandPlaylist(catalog::CPictureDb& db);
  void SearchPass(catalog::CPictureDb& db);
  void Say(const std::string& text);

  ViewState& state_;
  ListViewState& list_;
  platform::ProgressSink* progress_;
};

// The user's choice of a separator kind. In the grouped views the order is
// rebuilt (search and playlist passes included) and the view starts at the
// first selected record, or the first shown one, which alone is selected; in
// the playlist view the first shown record stays where it was. True when
// the view is to be repainted.
bool SetViewDivideMode(ViewState& state, ListViewState& list, catalog::CPictureDb& db,
                       ListOrders& orders, int code);

}  // namespace view
