// Scroll-bar ranges (see scroll_ranges.h).
#include "view/scroll_ranges.h"

#include <algorithm>

#include "settings/view_mode.h"

namespace view {
namespace {

// The list modes whose bar runs over a search or playlist result.
bool ListsShownResult(int mode) {
  return mode == settings::kModeSearch || mode == settings::kModePlaylist;
}

}  // namespace

std::int64_t PlacedSeconds(const catalog::DbRecord& record) {
  // The offset is in days and is widened to double before the multiplication, so seconds are not
  // lost to float precision. A time of 1000 with an offset of 0.5 gives 1000 + 43200 = 44200.
  return TruncateSeconds(record.m_Time + static_cast<double>(record.m_OffsetX) * 86400.0);
}

void UpdateScrollRange(ScrollBarRange& time_bar, ScrollBarRange& list_bar,
                       const CViewCamera& camera, const ScrollRangeInput& in) {
  if (in.record_count <= 0) {
    time_bar.visible = false;
    return;
  }
  if (in.mode == settings::kModeFreePlacement) {
    const double width = static_cast<double>(DaysToSeconds(camera.m_Right - camera.m_Left));
    const double start = static_cast<double>(DaysToSeconds(camera.m_CenterX));
    // The maximum lies one view width past the last record, so that the thumb can still start at
    // that record. A negative first time is raised to 0.
    time_bar = {true, static_cast<double>(std::max<std::int64_t>(in.first_placed_seconds, 0)),
                static_cast<double>(in.last_placed_seconds) + width, start, start + width};
    // The bar runs against the plane's Y, so the centre is negated: with m_CenterY 2 and zoom 0.5,
    // half is 1 and the thumb spans -3 to -1.
    const double half = 0.5 / camera.m_Zoom;
    list_bar = {true, -1.0, 5.0, -(camera.m_CenterY + half), half - camera.m_CenterY};
    return;
  }
  if (in.mode == settings::kModeSinglePicture) {
    time_bar.visible = false;
    list_bar.visible = false;
    return;
  }
  const int n = std::max(in.items_on_screen, 0);
  time_bar.visible = false;
  // A full list gets one screen of extra room: 100 records with 20 on screen give a maximum of
  // 120. A search or playlist result ends at its own item count.
  const double maximum = ListsShownResult(in.mode) ? in.shown_count
                                                   : static_cast<double>(in.record_count) + n;
  list_bar = {true, 0.0, maximum, static_cast<double>(in.pic_start_index),
              static_cast<double>(in.pic_start_index) + n};
}

}  // namespace view
