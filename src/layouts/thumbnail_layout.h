// The thumbnails of the free-placement view as one draw list: each visible
// picture or other file as a unit square placed, turned, tilted and scaled
// round its place, with the perspective weights of its tilt, its tint, its
// frame and its marks. The GL edge draws the list and names the same squares
// for picking, so a click lands on what is drawn. Sticky notes are drawn by
// their own pass and are left out.
#pragma once

#include <functional>
#include <vector>

#include "catalog/db_record.h"
#include "layouts/rgba.h"

namespace layouts {

// What the whole scene shares.
struct ThumbnailScene {
  double scale_days = 0;  // a thumbnail of scale 1 is this many world units wide
  // A file drag with a selection is under way: unselected items dim and
  // selected ones are drawn once more at the drag offset (world units).
  bool file_drag = false;
  double drag_dx = 0, drag_dy = 0;
};

enum class ThumbnailState { kPlain, kSelected, kSelectedLocked };

struct ThumbnailShape {
  int index = -1;  // the record, and its pick name
  double x = 0, y = 0, z = 0;  // the placed position
  double rotation = 0;          // degrees about the view axis
  double tilt = 0;              // degrees about the vertical axis, after the rotation
  double scale_x = 0, scale_y = 0;
  // Homogeneous w of the two left and the two right corners of the square.
  double w_left = 1, w_right = 1;
  Rgba tint;           // the colour the texture is modulated with
  bool ghost = false;  // drawn first at the drag offset, half transparent
  bool missing_file = false;  // the file was gone: a red diagonal over it
  ThumbnailState state = ThumbnailState::kPlain;
  Rgba frame;
  double frame_width = 0;
};

// Corners of the unit square in drawing order (top left, top right, bottom
// right, bottom left: clockwise seen from the camera) and the side each lies
// on. A cell's rows are stored bottom row first, so the bottom corners take
// the rectangle's first row (t0) and the picture shows upright.
struct SquareCorner {
  double x, y;
  bool right, bottom;
};
inline constexpr SquareCorner kSquareCorners[4] = {
    {-0.5, 0.5, false, false}, {0.5, 0.5, true, false}, {0.5, -0.5, true, true},
    {-0.5, -0.5, false, true}};

// The shape of one record; false for a sticky note or a kind never drawn.
bool LayoutThumbnail(const catalog::DbRecord& record, int index, ThumbnailState state,
                     const ThumbnailScene& scene, ThumbnailShape& out);

using ThumbnailReader = std::function<bool(int index, catalog::DbRecord& out)>;
using SelectionQuery = std::function<bool(int index)>;

// The shapes of `visible` in order; a record the reader refuses is left out.
std::vector<ThumbnailShape> LayoutThumbnails(const std::vector<int>& visible,
                                             const ThumbnailReader& read,
                                             const SelectionQuery& selected,
                                             const ThumbnailScene& scene);

}  // namespace layouts
