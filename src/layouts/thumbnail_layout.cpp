// The free-placement thumbnails as a draw list (see thumbnail_layout.h).
#include "layouts/thumbnail_layout.h"

namespace layouts {
namespace {

// Turns the visible records into squares ready to draw and pick, in the order given.
// LayoutThumbnails reads each record, works out its selection state and lets LayoutThumbnail
// compute place, size, tilt weights, tint and frame. Records that cannot be read or are of another
// kind leave no gap, so a shape is tied to its record by its index field and not by its position
// in the list.
constexpr double kTiltWeight = 0.0015;  // per degree of tilt
constexpr Rgba kDimmed{0.5, 0.5, 0.5, 1.0};
constexpr Rgba kMissingTint{0.0, 0.5, 0.5, 0.5};
constexpr Rgba kRed{1.0, 0.0, 0.0, 1.0};
constexpr Rgba kMagenta{1.0, 0.0, 1.0, 1.0};
constexpr Rgba kBlack{0.0, 0.0, 0.0, 1.0};

// Width over height of a picture; 1 for other files and for a picture whose
// size is not known.
double Aspect(const catalog::DbRecord& r) {
  if (r.m_Kind != catalog::kKindPicture || r.m_Width == 0 || r.m_Height == 0) return 1.0;
  return static_cast<double>(r.m_Width) / static_cast<double>(r.m_Height);
}

}  // namespace

bool LayoutThumbnail(const catalog::DbRecord& r, int index, ThumbnailState state,
                     const ThumbnailScene& scene, ThumbnailShape& out) {
  // On this return out is left untouched, so the caller must check the answer before using it.
  if (r.m_Kind != catalog::kKindPicture && r.m_Kind != catalog::kKindOtherFile) return false;
  ThumbnailShape s;
  s.index = index;
  s.x = r.TimeKey();
  s.y = r.m_OffsetY;
  s.z = r.m_Z;
  s.rotation = r.m_Rotation;
  s.tilt = r.m_Tilt;
  s.scale_x = r.m_Scale * scene.scale_days;
  // The scale sets the width and the height follows: scale 1 with T 3 makes a 3:2 picture 3 wide
  // and 2 high.
  s.scale_y = s.scale_x / Aspect(r);
  // A tilt of 60 gives k 0.09, so after the division by w the left edge is 1.09 times as high and
  // the right 0.91 times. Within the tilt limit of 85, k stays below 0.13 and neither divisor
  // nears zero.
  const double k = r.m_Tilt * kTiltWeight;
  s.w_left = 1.0 / (1.0 + k);
  s.w_right = 1.0 / (1.0 - k);
  const bool selected = state != ThumbnailState::kPlain;
  if (scene.file_drag) {
    if (selected) s.ghost = true;
    else s.tint = kDimmed;
  }
  s.missing_file = r.m_FileExists == 0;
  // Set after the drag tint so that a missing file keeps this colour even while unselected items
  // are dimmed.
  if (s.missing_file) s.tint = kMissingTint;
  s.state = state;
  s.frame = state == ThumbnailState::kSelected         ? kRed
            : state == ThumbnailState::kSelectedLocked ? kMagenta
                                                       : kBlack;
  s.frame_width = selected ? 2.0 : 0.7;
  out = s;
  return true;
}

std::vector<ThumbnailShape> LayoutThumbnails(const std::vector<int>& visible,
                                             const ThumbnailReader& read,
                                             const SelectionQuery& selected,
                                             const ThumbnailScene& scene) {
  std::vector<ThumbnailShape> shapes;
  shapes.reserve(visible.size());
  catalog::DbRecord record;
  for (const int index : visible) {
    if (!read(index, record)) continue;
    ThumbnailState state = ThumbnailState::kPlain;
    // The lock matters only for selected records; an unselected locked one stays plain.
    if (selected(index))
      state = record.IsLocked() ? ThumbnailState::kSelectedLocked : ThumbnailState::kSelected;
    ThumbnailShape shape;
    if (LayoutThumbnail(record, index, state, scene, shape)) shapes.push_back(shape);
  }
  return shapes;
}

}  // namespace layouts
