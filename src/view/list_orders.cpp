// The orders of the list views (see list_orders.h).
#include "view/list_orders.h"

#include <algorithm>

#include "catalog/keyword_search.h"
#include "catalog/picture_db.h"
#include "layouts/divide_kinds.h"
#include "layouts/list_rows.h"
#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"
#include "view/catalogue_list_source.h"
#include "view/list_view_state.h"
#include "view/resort.h"
#include "view/view_state.h"

namespace view {
namespace {

using namespace settings;  // the view modes

// Sets the match byte of every record by `matches`; answers the count.
template <typename Pred>
int MarkMatches(catalog::CPictureDb& db, Pred matches) {
  // Records that cannot be read are neither counted nor changed. A record is written back only
  // when its match byte differs from the new result, so a repeated pass with the same outcome
  // writes nothing.
  int count = 0;
  catalog::DbRecord r;
  for (int i = 0; i < db.GetRecordCount(); ++i) {
    if (!db.GetRecord(i, r)) continue;
    const bool match = matches(i, r);
    count += match ? 1 : 0;
    if (r.m_Matched != (match ? 1 : 0)) {
      r.m_Matched = match ? 1 : 0;
      db.SetRecord(i, r);
    }
  }
  return count;
}

using platform::BusyScope;

}  // namespace

void ListOrders::Say(const std::string& text) {
  if (progress_ != nullptr) progress_->Status(text);
}

void ListOrders::ResortByPathAndGroup(catalog::CPictureDb& db, platform::ProgressSink* progress) {
  // Asked before the sort, because afterwards the order is current and the answer no longer tells
  // whether records moved. If they did, the run index must go: the record count is unchanged, so
  // RunIndexFits would accept the old one.
  const bool stale = db.IsPathOrderStale();
  SortByPathWhenStale(db, progress);
  if (stale) list_.run_index.clear();
  RunIndexFor(settings::kModeDirectory, db);
}

void ListOrders::RebuildListOrder(int mode, catalog::CPictureDb& db) { Rebuild(mode, db); }

const std::vector<int>& ListOrders::RunIndex(catalog::CPictureDb& db) {
  return RunIndexFor(state_.settings.PictureDrawMode, db);
}

// Answers a reference to the list state's own vector, which the next re-ordering empties, so
// callers must not keep it across a Rebuild. The mode and kind are stored beside the index because
// RunIndexFits compares them. With an empty catalogue the index never fits and each call builds it
// again.
const std::vector<int>& ListOrders::RunIndexFor(int mode, catalog::CPictureDb& db) {
  const int kind = state_.settings.ViewDivideMode;
  if (!list_.RunIndexFits(mode, kind, db.GetRecordCount())) {
    CatalogueListSource source(db, mode, kind, state_.m_EnglishUI != 0);
    list_.run_index = layouts::BuildGroupRunIndex(source, mode, progress_);
    list_.run_index_mode = mode;
    list_.run_index_kind = kind;
  }
  return list_.run_index;
}

// First clears every match byte, then marks the record of each playlist path. Paths not in the
// catalogue are passed over and a path listed twice counts once: for A, B, A with B unknown,
// m_ShownCount ends at 1. Moving the marked records to the front is left to Rebuild.
void ListOrders::ExpandPlaylist(catalog::CPictureDb& db) {
  BusyScope busy(progress_);
  const std::string& title = res::Msg(res::msg::kExpandingPlaylist);
  Say(title + res::Res().String(res::str::kPlaylistStage1));
  MarkMatches(db, [](int, const catalog::DbRecord&) { return false; });
  state_.m_ShownCount = 0;
  const auto& paths = list_.playlist_paths;
  const int n = static_cast<int>(paths.size());
  for (int i = 0; i < n; ++i) {
    // The percentage is taken before the entry is handled: entry i = 1 of n = 4 shows 25, and the
    // last one 75. The loop body never runs with n = 0, so the division is sound.
    Say(title + res::FormatStr(res::str::kPlaylistEntryProgress, i, n, i * 100.0 / n));
    const int found = db.FindPath(paths[static_cast<std::size_t>(i)]);
    catalog::DbRecord r;
    if (found < 0 || !db.GetRecord(found, r) || r.m_Matched != 0) continue;
    r.m_Matched = 1;
    db.SetRecord(found, r);
    ++state_.m_ShownCount;
  }
  Say(title + res::Res().String(res::str::kPlaylistStage2));
}

void ListOrders::SearchPass(catalog::CPictureDb& db) {
  // Without filter words every record matches, so there is nothing to move to the front and the
  // order of the separator kind stays as it is. The no_keywords flag is not consulted on this
  // path.
  if (list_.filter_words.empty()) {
    Say(res::Res().String(res::str::kSearchAll));
    state_.m_ShownCount = MarkMatches(db, [](int, const catalog::DbRecord&) { return true; });
    Say(std::string());
  } else {
    BusyScope busy(progress_);
    Say(res::Msg(res::msg::kSearching));
    catalog::SearchFilter filter{list_.filter_words, list_.no_keywords};
    state_.m_ShownCount = MarkMatches(db, [&filter](int, const catalog::DbRecord& r) {
      return catalog::RecordMatchesFilter(filter, r);
    });
    // The filter is a local copy that the matching uses by reference; its flag is copied back so
    // that the list state holds the value the pass ended with.
    list_.no_keywords = filter.no_keywords;
    db.SortMatchedFirst();
    Say(std::string());
  }
}

// The order of steps matters. Playlist marks are set first, then the records are sorted by
// separator kind, and only then are the matched ones brought to the front; a separator sort run
// last would mix them with the rest again. The run index comes at the end because it describes the
// final order.
bool ListOrders::Rebuild(int mode, catalog::CPictureDb& db) {
  const bool playlist = mode == kModePlaylist && state_.m_PlaylistPass != 0;
  if (playlist) ExpandPlaylist(db);
  bool reordered = layouts::SortForDivideKind(db, mode, state_.settings.ViewDivideMode);
  // A separator sort that moved records undoes the matched-first order, so the search pass follows
  // it even when none was asked for.
  if (mode == kModeSearch && (reordered || state_.m_SearchPass != 0)) {
    SearchPass(db);
    reordered = true;
    state_.m_SearchPass = 0;
  }
  if (playlist) {
    Say(res::Msg(res::msg::kExpandingPlaylist) + res::Res().String(res::str::kPlaylistStage3));
    db.SortMatchedFirst();
    Say(std::string());
    state_.m_PlaylistPass = 0;
    reordered = true;
  }
  if (reordered) list_.run_index.clear();
  if (layouts::UsesDivideKind(mode)) RunIndexFor(mode, db);
  return reordered;
}

void ListOrders::Resorted(int mode, catalog::CPictureDb& db) {
  // Dropped here without condition, since Rebuild clears the index only when it re-orders
  // something itself.
  list_.run_index.clear();
  if (layouts::UsesDivideKind(mode)) Rebuild(mode, db);
}

bool SetViewDivideMode(ViewState& state, ListViewState& list, catalog::CPictureDb& db,
                       ListOrders& orders, int code) {
  ViewSettings& s = state.settings;
  // The choice is stored in every mode, so it holds for a grouped view opened later, even where
  // this call answers false.
  s.ViewDivideMode = code;
  const int mode = s.PictureDrawMode;
  if (!layouts::UsesDivideKind(mode)) return false;
  // Indexes change in the re-sort below, so one record is marked and found again by its mark
  // afterwards. Old marks must go first, or GetFirstSelected could find another record.
  db.ClearSelectMarks();
  const int count = db.GetRecordCount();
  bool anchored = false;
  if (!state.m_Selection.empty() && db.IsValidIndex(state.m_Selection.front())) {
    db.SetSelectMark(state.m_Selection.front());
    anchored = true;
  } else if (count > 0) {
    // The clamp keeps a start left over from a larger catalogue usable: start 120 with 100 records
    // marks record 99.
    db.SetSelectMark(std::clamp(s.PicStartIndex, 0, count - 1));
    anchored = true;
  }
  list.run_index.clear();
  // Both passes are asked for, but Rebuild uses up only the flag of the current mode. The other
  // stays set until its own view is rebuilt.
  state.m_SearchPass = 1;
  state.m_PlaylistPass = 1;
  orders.Rebuild(mode, db);
  if (anchored) {
    // Without a marked record GetFirstSelected may be negative, and the view then starts at 0. The
    // selection set below follows PicStartIndex, so in the playlist view it becomes the record now
    // at the unchanged start, not the marked one.
    if (mode != kModePlaylist) s.PicStartIndex = std::max(db.GetFirstSelected(), 0);
    state.m_FirstRowOffset = 0;
    state.m_Selection.assign(1, s.PicStartIndex);
  }
  return true;
}

}  // namespace view
