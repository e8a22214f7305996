// The switch between the view modes (see mode_switch.h).
#include "view/mode_switch.h"

#include <algorithm>
#include <ctime>

#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "view/resort.h"
#include "view/view_state.h"
#include "view/zoom_rules.h"

namespace view {
namespace {

using namespace settings;  // the view modes

// Leaving free placement, the new list starts at the first record placed at
// or right of this many pixels left of the centre.
constexpr double kAnchorPixels = 100.0;

// A null sink drops the text, so the steps below can pass `progress` on unchecked.
void Say(platform::ProgressSink* progress, int id) {
  if (progress != nullptr) progress->Status(res::Msg(id));
}

// The record to keep in view, marked in the catalogue so that it (and the
// whole selection) can be found again after the re-sort.
int ChooseAnchor(ViewState& state, catalog::CPictureDb& db, int old_mode) {
  // The count must be at least 1: with 0 records the clamps would get an upper bound of -1 below
  // the lower bound of 0, which std::clamp does not allow. SetViewMode leaves for an empty
  // catalogue before it calls this.
  const int count = db.GetRecordCount();
  if (!state.m_Selection.empty()) {
    // Every selected record is marked, not just the one returned; the index returned only serves
    // to look up a path for the folder view.
    db.Setselectmarkvector(state.m_Selection);
    return std::clamp(state.m_Selection.front(), 0, count - 1);
  }
  // While the single picture is shown, the list that matters is the one behind it. A picture
  // opened from free placement is therefore anchored by the camera and not by PicStartIndex.
  const int left_mode = old_mode == kModeSinglePicture ? state.m_ReturnMode : old_mode;
  int anchor = 0;
  if (left_mode != kModeFreePlacement) {
    anchor = state.settings.PicStartIndex;
  } else {
    const CViewCamera& camera = state.m_Camera;
    // The last record before the limit plus one is the first at or after it. With the centre at
    // 20000 and 100 pixels worth 2 world units, the limit is 19998; if record 41 is the last
    // before it, the anchor is 42. The clamp below catches a result past the end.
    anchor = db.FindLastBefore(camera.m_CenterX - camera.PixelsToWorld(kAnchorPixels)) + 1;
  }
  anchor = std::clamp(anchor, 0, count - 1);
  // Older marks have to go first, or GetFirstSelected could find one of them after the sort in
  // place of the anchor.
  db.ClearSelectMarks();
  db.SetSelectMark(anchor);
  return anchor;
}

// The list starts at the marked record, which alone is selected.
void StartAtFirstMarked(ViewState& state, const catalog::CPictureDb& db) {
  // Call this only after the sort, when the marks stand at the records' new indices. If several
  // records are marked, the one that comes first in the new order wins, which need not be the
  // front of the old selection.
  state.settings.PicStartIndex = db.GetFirstSelected();
  state.m_Selection.assign(1, state.settings.PicStartIndex);
}

// The order and the first item of the new mode. On a return from the single
// picture the list stays as it was (the recent-first favourites excepted).
void OrderForMode(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders, int mode,
                  bool is_return, const std::string& anchor_path,
                  platform::ProgressSink* progress) {
  ViewSettings& s = state.settings;
  CViewCamera& camera = state.m_Camera;
  switch (mode) {
    case kModeFreePlacement: {
      // Only the order is renewed here. SetViewMode has already restored the camera saved on
      // entry, so zoom and centre must not be touched.
      if (is_return) {
        db.SortByPlacedTime();
        break;
      }
      camera.m_Zoom = 1.0;
      db.SortByPlacedTime();
      const int first = db.GetFirstSelected();
      state.m_Selection.assign(1, first);
      catalog::DbRecord record;
      // If the record cannot be read, the camera keeps its centre and only the zoom has been
      // reset.
      if (db.GetRecord(first, record)) {
        camera.m_CenterX = record.TimeKey();
        camera.m_CenterY = record.m_OffsetY;
      }
      break;
    }
    case kModeSinglePicture:
      break;
    case kModeDirectory:
      if (is_return) break;
      orders.ResortByPathAndGroup(db, progress);
      state.m_FirstRowOffset = 0.0;
      // The path was read before the sort, because an index from the old order means nothing now.
      // Without a path the marked record is used instead.
      s.PicStartIndex = anchor_path.empty() ? db.GetFirstSelected() : db.FindNearestPath(anchor_path);
      state.m_Selection.assign(1, s.PicStartIndex);
      break;
    case kModeFavourites:
      if (is_return) {
        // A return normally keeps the list, but with m_AGE at 1 it is sorted again and shown from
        // index 0, not from the marked record.
        if (s.m_AGE == 1 && state.m_ReturnMode == kModeFavourites) {
          db.ResortByOpenCount();
          state.m_FirstRowOffset = 0.0;
          s.PicStartIndex = 0;
          state.m_Selection.assign(1, 0);
        }
        break;
      }
      state.m_FirstRowOffset = 0.0;
      db.ResortByOpenCount();
      StartAtFirstMarked(state, db);
      break;
    case kModeNewest:
    case kModeOldest:
      if (is_return) break;
      state.m_FirstRowOffset = 0.0;
      db.MarkResort();
      orders.RebuildListOrder(mode, db);
      StartAtFirstMarked(state, db);
      break;
    case kModeSearch:
    case kModePlaylist:
      if (is_return) break;
      state.m_FirstRowOffset = 0.0;
      // StartAtFirstMarked overwrites this 0, so it counts only while RebuildListOrder runs.
      s.PicStartIndex = 0;
      (mode == kModeSearch ? state.m_SearchPass : state.m_PlaylistPass) = 1;
      orders.RebuildListOrder(mode, db);
      StartAtFirstMarked(state, db);
      // The playlist opens with nothing selected, unless records were selected before the switch:
      // SetViewMode then refills the selection from the marks.
      if (mode == kModePlaylist) state.m_Selection.clear();
      break;
    case kModeColourSimilar:
      if (is_return) break;
      state.m_FirstRowOffset = 0.0;
      s.PicStartIndex = 0;
      orders.OrderByFftSimilarity(db);
      StartAtFirstMarked(state, db);
      break;
    default:
      break;
  }
}

}  // namespace

void ModeOrders::ResortByPathAndGroup(catalog::CPictureDb& db, platform::ProgressSink* progress) {
  SortByPathWhenStale(db, progress);
}

void ModeOrders::RebuildListOrder(int mode, catalog::CPictureDb& db) {
  // OrderForMode also calls this for the search and the playlist. Neither test matches them, so
  // the marked records keep their indices.
  if (mode == kModeNewest) db.SortByTimeDescending();
  if (mode == kModeOldest) db.SortByTime();
}

// One step per paragraph: the same mode and the slideshow stop it early, an
// empty catalogue gets the empty layout, otherwise anchor, order, selection.
ModeSwitchResult SetViewMode(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders,
                             int mode, platform::ProgressSink* progress) {
  ModeSwitchResult result;
  db.ResetThumbnailSlots();
  int& current = state.settings.PictureDrawMode;
  if (mode == current && mode != kModeColourSimilar) return result;
  if (state.m_SlideshowRunning) {
    result.ended_slideshow = true;
    return result;
  }
  Say(progress, res::msg::kModeSwitching);

  // This has to be a copy, because `current` refers to the setting itself and takes the new mode
  // below.
  const int old_mode = current;
  // The place is restored before ChooseAnchor runs, since leaving for another mode may derive the
  // anchor from the camera's centre.
  if (old_mode == kModeSinglePicture) RestorePlace(state.m_Camera, state.m_SavedCamera);
  if (mode == kModeSinglePicture && old_mode != kModeSinglePicture) {
    // The place and the list the single picture returns to.
    state.m_ReturnMode = old_mode;
    state.m_SavedCamera = state.m_Camera;
  }
  current = mode;
  result.changed = true;
  // A picture opened from newest-first and closed to newest-first is a return and keeps its list;
  // closing it to oldest-first is not, and sorts.
  const bool is_return = old_mode == kModeSinglePicture && mode == state.m_ReturnMode;
  if (old_mode == kModeSinglePicture && !is_return) state.m_SimilarGroups = 0;

  if (db.GetRecordCount() == 0) {
    // World x counts days, so the seconds are divided by 86400. The division is in integers and
    // gives the start of the day: 180000 seconds become 2.0.
    state.m_Camera.m_CenterX = static_cast<double>(std::time(nullptr) / 86400);
    state.m_Camera.m_CenterY = 0.0;
    state.m_Camera.m_Zoom = 1.0;
    state.m_FirstRowOffset = 0.0;
    state.settings.PicStartIndex = 0;
    result.apply_layout = true;
    result.final_status = res::msg::kModeSwitchedEmpty;
    return result;
  }

  // Noted now, because OrderForMode replaces the selection with a single record in most modes.
  const bool had_selection = !state.m_Selection.empty();
  const int anchor = ChooseAnchor(state, db, old_mode);
  std::string anchor_path;
  // Must come before the sort, while `anchor` is still an index into the present order.
  if (mode == kModeDirectory) db.GetPath(anchor, anchor_path);
  OrderForMode(state, db, orders, mode, is_return, anchor_path, progress);
  result.apply_layout = mode != kModeSinglePicture;

  // The marks give the whole selection at its new indices and replace the one record the sort step
  // selected. PicStartIndex stays as that step set it.
  if (had_selection) {
    db.GetSelectedIndices(state.m_Selection);
    result.selection_kept = true;
  }
  result.final_status = res::msg::kModeSwitched;
  return result;
}

ModeSwitchResult SwitchViewMode(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders,
                                int mode, bool busy, platform::ProgressSink* progress) {
  if (FindViewMode(mode) == nullptr || busy) return {};
  state.m_SimilarGroups = 0;
  state.m_LastOpSeconds = -1.0;
  if (mode != kModeColourSimilar) return SetViewMode(state, db, orders, mode, progress);

  const bool from_single = state.settings.PictureDrawMode == kModeSinglePicture;
  std::string picture;
  // The open picture becomes the selection, so it is also the reference below. Its path is kept
  // because the re-ordering can change its index.
  if (from_single) {
    state.m_Selection.assign(1, state.m_CurrentRecord);
    db.GetPath(state.m_CurrentRecord, picture);
  }
  const int reference =
      state.m_Selection.empty() ? state.settings.PicStartIndex : state.m_Selection.front();
  orders.OrderByColourSimilarity(db, reference);
  state.settings.PicStartIndex = 0;
  state.m_SuppressDraw = 1;
  ModeSwitchResult result = SetViewMode(state, db, orders, mode, progress);
  state.m_SuppressDraw = 0;
  // `changed` is false when the switch only ended a slideshow; the spectra are then not scored and
  // the selection is left alone.
  if (from_single && result.changed) {
    orders.OrderByFftSimilarity(db);
    state.m_Selection.clear();
    const int found = db.FindPath(picture);
    // A picture whose path is no longer found leaves the selection empty.
    if (found >= 0) state.m_Selection.push_back(found);
  }
  return result;
}

// The single picture and the playlist have no command here. Where two commands share a mode, a
// caller that needs the difference must look at the command id itself.
std::optional<int> ModeOfCommand(int command_id) {
  namespace cmd = res::cmd;
  switch (command_id) {
    case cmd::kFreePlacementView: return kModeFreePlacement;
    case cmd::kFolderView: return kModeDirectory;
    case cmd::kFavouritesView: return kModeFavourites;
    case cmd::kNewestView: return kModeNewest;
    case cmd::kOldestView: return kModeOldest;
    case cmd::kBarSearchView:
    case cmd::kSearchView: return kModeSearch;
    case cmd::kColourSimilarView:
    case cmd::kColourSimilarPrecise: return kModeColourSimilar;
    default: return std::nullopt;
  }
}

ModeSwitchResult RunModeCommand(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders,
                                int command_id, bool busy, platform::ProgressSink* progress) {
  const std::optional<int> mode = ModeOfCommand(command_id);
  if (!mode || busy) return {};
  const bool colour = *mode == kModeColourSimilar;
  // Set before the switch, so the colour orders run with the flag in place. The busy test above
  // comes first, so a refused command leaves the flag as it was.
  if (colour) state.m_PreciseColour = command_id == res::cmd::kColourSimilarPrecise ? 1 : 0;
  ModeSwitchResult result = SwitchViewMode(state, db, orders, *mode, busy, progress);
  // Asked for even when the switch reports no change, as when it only ended a slideshow.
  if (colour) state.m_TransitionPending = 1;
  return result;
}

// SetViewMode does not call this; it only sets apply_layout in its result, and the caller acts on
// that.
int ApplyViewLayout(ViewState& state) {
  state.m_FocusValid = 0;
  const ViewSettings& s = state.settings;
  state.m_Camera.SetPaneMargins(s.m_PaneMode, s.windowPoint1_x, s.windowPoint2_x);
  state.m_TransitionPending = 1;
  return ZoomSliderPosition(s.PictureDrawMode, state.m_Camera.m_Zoom, state.m_SingleZoomBase);
}

}  // namespace view
