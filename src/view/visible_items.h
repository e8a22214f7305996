// The free-placement items in view: the time window whose records are worth
// testing, whether a record shows in the camera's rectangle, and the texture
// level a shown item asks for. Pictures and other files are squares of side
// scale x T round their place; a sticky note is its pixel width x scale wide
// and is not tested vertically.
#pragma once

#include <functional>
#include <vector>

#include "catalog/db_record.h"
#include "view/view_camera.h"

namespace view {

struct TimeWindow {
  double from = 0.0;
  double to = 0.0;
};

// The visible x range widened by one day each way.
TimeWindow CandidateWindow(const CViewCamera& camera);

// True when the item's extent overlaps the visible rectangle (edges included),
// so an item larger than the view stays visible. Other kinds never show.
bool IsVisibleOnTimeAxis(const catalog::DbRecord& record, const CViewCamera& camera,
                         double scale_days);

// 6 below 192 pixels, then 7, 8, 9 from 192, 384, 768 and 10 from 1536.
int TextureLevelForPixels(double pixels);
// The level of a shown item: 6, unless detail textures are on and the item is
// a selected picture, which then asks for its on-screen size.
int TextureLevelFor(const catalog::DbRecord& record, bool selected, bool detail_texture,
                    const CViewCamera& camera, double scale_days);

// Reads a record by index; false when it refuses (the item then counts as empty).
using RecordReader = std::function<bool(int index, catalog::DbRecord& out)>;

// Replaces `out` with the candidates that are visible, in candidate order.
void CollectVisibleItems(const std::vector<int>& candidates, const RecordReader& read,
                         const CViewCamera& camera, double scale_days, std::vector<int>& out);

}  // namespace view
