// Visibility on the time axis and texture levels (see visible_items.h).
#include "view/visible_items.h"

namespace view {
namespace {

// Both ends are inclusive, so spans that only touch still overlap: 1..2 and 2..3 give true. Each
// span must come with its lower end first.
bool Overlaps(double low, double high, double range_low, double range_high) {
  return low <= range_high && high >= range_low;
}

}  // namespace

TimeWindow CandidateWindow(const CViewCamera& camera) {
  return {camera.m_Left - 1.0, camera.m_Right + 1.0};
}

bool IsVisibleOnTimeAxis(const catalog::DbRecord& record, const CViewCamera& camera,
                         double scale_days) {
  const double x = record.TimeKey();
  const double y = record.m_OffsetY;
  switch (record.m_Kind) {
    case catalog::kKindPicture:
    case catalog::kKindOtherFile: {
      // Half the side in world units: scale 2 with T = 1/6 gives a side of 1/3 and h = 1/6.
      const double h = record.m_Scale * scale_days / 2.0;
      return Overlaps(x - h, x + h, camera.m_Left, camera.m_Right) &&
             Overlaps(y - h, y + h, camera.m_Bottom, camera.m_Top);
    }
    case catalog::kKindNote: {
      // A note's width is in pixels, so its span in the world follows the zoom, while a picture's
      // does not.
      const double w = camera.PixelsToWorld(record.m_Width) * record.m_Scale / 2.0;
      return Overlaps(x - w, x + w, camera.m_Left, camera.m_Right);
    }
    default:
      return false;
  }
}

int TextureLevelForPixels(double pixels) {
  // The highest threshold comes first and the first match wins: 800 pixels fails 1536, passes 768
  // and gives 9.
  if (pixels >= 1536) return 10;
  if (pixels >= 768) return 9;
  if (pixels >= 384) return 8;
  if (pixels >= 192) return 7;
  return catalog::kBaseTextureLevel;
}

int TextureLevelFor(const catalog::DbRecord& record, bool selected, bool detail_texture,
                    const CViewCamera& camera, double scale_days) {
  if (!detail_texture || !selected || record.m_Kind != catalog::kKindPicture)
    return catalog::kBaseTextureLevel;
  return TextureLevelForPixels(camera.WorldToPixels(record.m_Scale * scale_days));
}

void CollectVisibleItems(const std::vector<int>& candidates, const RecordReader& read,
                         const CViewCamera& camera, double scale_days, std::vector<int>& out) {
  out.clear();
  catalog::DbRecord record;
  for (const int index : candidates) {
    // One record is reused for all candidates, so a refused read must reset it; otherwise this
    // index could be tested with the fields of the candidate before it.
    if (!read(index, record)) record = catalog::DbRecord();
    if (IsVisibleOnTimeAxis(record, camera, scale_days)) out.push_back(index);
  }
}

}  // namespace view
