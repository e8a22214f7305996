// Navigation in every view mode (see navigation.h).
#include "view/navigation.h"

#include <algorithm>

#include "catalog/picture_db.h"
#include "layouts/list_rows.h"
#include "res/ids.h"
#include "settings/view_mode.h"
#include "view/list_orders.h"
#include "view/list_scroll.h"
#include "view/list_view_state.h"
#include "view/view_state.h"

namespace view {
namespace {

using namespace settings;  // the view modes

// The camera's time axis counts in days, so steps given in seconds are divided by this.
constexpr double kDaySeconds = 86400.0;
constexpr double kPageShare = 0.9;
constexpr int kPageRows = 3;

NavigationResult Changed(bool visible_items = false) {
  NavigationResult r;
  r.changed = true;
  r.visible_items = visible_items;
  return r;
}

// Scrolls a list view by rows through the layout's row rules.
NavigationResult ScrollRows(NavigationContext& c, int rows) {
  ScrollListRowsBy(c, rows);
  return Changed();
}

bool Contains(const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); }

// The single-picture step. With two or more pictures selected only the
// selection is visited; entered from the search or playlist view, the step
// stops at the first record that did not match. An endless slideshow goes on
// at its start, but a round with no picture to show ends it.
NavigationResult StepPicture(NavigationContext& c, int k) {
  ViewState& st = c.state;
  const int n = c.db.GetRecordCount();
  // A single selected record does not restrict the step; from two on, the selection also overrides
  // the search or playlist limit.
  const bool in_selection = st.m_Selection.size() >= 2;
  const bool hits_only = st.m_ReturnMode == kModeSearch || st.m_ReturnMode == kModePlaylist;
  NavigationResult result;
  // Decides what running out of records means. True stops the step, with a message outside a
  // slideshow or the end flag in one that is not endless; false lets the caller wrap round.
  auto at_end = [&](bool before_start) {
    if (st.m_SlideshowRunning == 0) {
      result.error_message = before_start
          ? (in_selection ? res::msg::kNoMorePicturesInSelection : res::msg::kNoMorePictures)
          : (in_selection ? res::msg::kNoMorePicturesInSelectionEnd : res::msg::kNoMorePicturesEnd);
      return true;
    }
    if (st.settings.m_SLIDESHOW_ENDLESS == 0) {
      result.end_slideshow = true;
      return true;
    }
    return false;
  };
  // Nothing can be stepped to, yet at_end still fills in the message or the end flag. Its answer
  // is not needed, as the step returns either way.
  if (k == 0 || n == 0) {
    at_end(k < 0);
    return result;
  }
  int c_index = st.m_CurrentRecord;
  int wraps = 0;
  for (;;) {
    c_index += k;
    if (c_index < 0 || c_index >= n) {
      if (at_end(c_index < 0)) return result;
      // The first wrap is allowed. A second within one step means a whole round found no picture,
      // and without this stop the loop would never finish.
      if (++wraps > 1) {
        result.end_slideshow = true;
        return result;
      }
      // Clamped because the catalogue may hold fewer records than when the slideshow started: with
      // start 12 and 10 records the round begins at 9.
      c_index = std::clamp(c.slideshow_start, 0, n - 1);
    }
    if (in_selection && !Contains(st.m_Selection, c_index)) continue;
    const catalog::DbRecord& r = c.db.Records()[static_cast<std::size_t>(c_index)];
    if (!in_selection && hits_only && r.m_Matched == 0) {
      if (at_end(false)) return result;
      if (++wraps > 1) {
        result.end_slideshow = true;
        return result;
      }
      // The loop adds k before it tests, so k is taken off here. With start 4 and k = 1 this sets
      // 3, and the next pass tests record 4 itself.
      c_index = std::clamp(c.slideshow_start, 0, n - 1) - k;
      continue;
    }
    if (r.m_Kind != catalog::kKindPicture) continue;
    // The current record changes only once a picture is found; the returns above leave it as it
    // was.
    st.m_CurrentRecord = c_index;
    result.changed = true;
    result.show_picture = c_index;
    // This is the plain neighbour index, not tested for range, kind or selection: at record 4 of 5
    // with k = 1 it is 5.
    if (st.settings.m_ExpectImage != 0) result.prefetch = c_index + k;
    return result;
  }
}

}  // namespace

// `seconds` drives the time axis and the lists, `picture_step` only the single-picture view. The
// focus point is dropped first, in every mode.
NavigationResult Navigate(NavigationContext& c, int seconds, int picture_step) {
  ViewState& st = c.state;
  ViewSettings& s = st.settings;
  st.m_FocusValid = 0;
  const int mode = s.PictureDrawMode;
  if (mode == kModeFreePlacement) {
    st.m_Camera.m_CenterX += seconds / kDaySeconds;
    return Changed(true);
  }
  if (mode == kModeSinglePicture) return StepPicture(c, picture_step);
  // Only the sign of the time counts here: a week scrolls one row, just like a day.
  if (mode == kModeDirectory) return ScrollRows(c, seconds >= 1 ? 1 : -1);
  if (!IsListMode(mode)) return {};
  const int count = c.db.GetRecordCount();
  const int per_row = c.list.ItemsPerRow();
  st.m_FirstRowOffset = 0;
  // A day is one row and a week seven; steps under a day divide to 0 and move nothing.
  s.PicStartIndex += per_row * (seconds / 86400);
  // The order of the two limits matters. With 3 records and 6 per row, running past the end gives
  // -3, which the second test lifts to 0.
  if (s.PicStartIndex >= count) s.PicStartIndex = count - per_row;
  if (s.PicStartIndex < 0) s.PicStartIndex = 0;
  return Changed();
}

// In free placement the search starts one step away from the centre, not at it: centre 100.5 and a
// day forward search from 101.5. The camera then lands on the found record's own time. If none is
// found, the camera stays and the result reports no change. The other modes fall through to
// Navigate.
NavigationResult StepDay(NavigationContext& c, int seconds, int picture_step) {
  ViewState& st = c.state;
  st.m_FocusValid = 0;
  if (st.settings.PictureDrawMode != kModeFreePlacement) return Navigate(c, seconds, picture_step);
  const double x = st.m_Camera.m_CenterX + seconds / kDaySeconds;
  const int target = seconds < 0 ? c.db.FindLastBefore(x) : c.db.FindFirstAfter(x);
  if (!c.db.IsValidIndex(target)) return {};
  st.m_Camera.m_CenterX = c.db.Records()[static_cast<std::size_t>(target)].TimeKey();
  return Changed(true);
}

NavigationResult StepPage(NavigationContext& c, bool backward) {
  ViewState& st = c.state;
  const int d = backward ? -1 : 1;
  const int mode = st.settings.PictureDrawMode;
  if (mode == kModeFreePlacement) {
    // A tenth of the old view stays visible: with edges 10 and 20 the centre moves by 9.
    st.m_Camera.m_CenterX += (st.m_Camera.m_Right - st.m_Camera.m_Left) * kPageShare * d;
    return Changed(true);
  }
  if (mode == kModeSinglePicture) return Navigate(c, 0, d);
  if (IsListMode(mode)) return ScrollRows(c, kPageRows * d);
  return {};
}

NavigationResult GoToFirstOrLast(NavigationContext& c, bool first) {
  ViewState& st = c.state;
  ViewSettings& s = st.settings;
  const auto& records = c.db.Records();
  const int count = c.db.GetRecordCount();
  int b = count - 1;
  if (first) {
    // Notes at the front are passed over. If there are only notes, b ends at the record count,
    // which the index checks below have to catch.
    b = 0;
    while (b < count && records[static_cast<std::size_t>(b)].IsNote()) ++b;
  }
  const int mode = s.PictureDrawMode;
  if (mode == kModeFreePlacement) {
    if (!c.db.IsValidIndex(b)) return {};
    st.m_Camera.m_CenterX = records[static_cast<std::size_t>(b)].TimeKey();
    return Changed(true);
  }
  if (mode == kModeSinglePicture) {
    if (!c.db.IsValidIndex(b)) return {};
    st.m_CurrentRecord = b;
    NavigationResult r = Changed();
    r.show_picture = b;
    return r;
  }
  if (!IsListMode(mode)) return {};
  st.m_FirstRowOffset = 0;
  // Held between 0 and the start of the last row, so "last" shows a full row start rather than the
  // last record alone, and an empty catalogue's -1 is lifted to 0.
  s.PicStartIndex = std::min(std::max(b, 0), layouts::LastRowStart(count, c.list.ItemsPerRow()));
  return Changed();
}

EnterResult OnEnter(NavigationContext& c, bool shift, std::int64_t now) {
  ViewState& st = c.state;
  st.m_FocusValid = 0;
  EnterResult result;
  const int mode = st.settings.PictureDrawMode;
  if (mode == kModeSinglePicture) {
    result.action = EnterAction::kReturnToList;
    result.record = st.m_CurrentRecord;
    return result;
  }
  if (st.m_Selection.empty()) {
    if (mode != kModeFreePlacement) return result;
    // `now` is in seconds and becomes a fractional day, so the centre is the present moment, not
    // midnight.
    st.m_Camera.m_CenterX = static_cast<double>(now) / kDaySeconds;
    c.db.ResortByPlacedTime();
    result.action = EnterAction::kCentredOnToday;
    result.changed = true;
    return result;
  }
  // With several records selected only the front one is opened. If its index is no longer valid,
  // the action stays kNothing.
  const int a = st.m_Selection.front();
  if (!c.db.IsValidIndex(a)) return result;
  result.record = a;
  result.kind = c.db.Records()[static_cast<std::size_t>(a)].m_Kind;
  result.action = shift ? EnterAction::kOpenWithAssociation : EnterAction::kOpen;
  return result;
}

}  // namespace view
