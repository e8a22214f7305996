// The ranges of the view's two GL scroll bars: in free placement the time bar
// in seconds and the vertical bar over the plane; in the list modes the
// vertical bar over the items, from the first shown one; none in the
// single-picture view.
#pragma once

#include <cstdint>

#include "catalog/db_record.h"
#include "view/view_camera.h"

namespace view {

struct ScrollBarRange {
  bool visible = false;
  double minimum = 0.0;
  double maximum = 0.0;
  double thumb_start = 0.0;
  double thumb_end = 0.0;
  bool operator==(const ScrollBarRange&) const = default;
};

// A record's placed time in whole seconds: time + day offset x 86400.
std::int64_t PlacedSeconds(const catalog::DbRecord& record);

struct ScrollRangeInput {
  int mode = 0;
  int record_count = 0;
  // Placed times of the first and the last record in catalogue order.
  std::int64_t first_placed_seconds = 0;
  std::int64_t last_placed_seconds = 0;
  int items_on_screen = 0;  // of the list layout; a negative count is 0
  int shown_count = 0;      // items of a search or playlist result
  int pic_start_index = 0;  // first shown item of the list modes
};

// Sets both bars from the camera and the input. Without records only the time
// bar changes (it is hidden).
void UpdateScrollRange(ScrollBarRange& time_bar, ScrollBarRange& list_bar,
                       const CViewCamera& camera, const ScrollRangeInput& in);

}  // namespace view
