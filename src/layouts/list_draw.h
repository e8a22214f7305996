// What a list view draws from its layout (list_layout.h): the thumbnails as
// the draw list the atlas pass takes (the same squares the picking names),
// and everything round them: the shaded bands of the groups with their rule
// lines, the group captions, the cells' shadows and similar-group tints, the
// labels under the cells and the detail report's clocks, lines and rules.
// World units of the camera throughout; texts are placed by the raster
// position they start at. Built from the cells in view only.
#pragma once

#include <string>
#include <vector>

#include "layouts/list_layout.h"
#include "layouts/rgba.h"
#include "layouts/thumbnail_layout.h"

namespace layouts {

// A quad with a colour at each corner, in drawing order.
struct ShadedQuad {
  double x[4] = {}, y[4] = {};
  Rgba colour[4];
  double z = 0;
};

struct DrawLine {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
  double width = 1;
  Rgba colour;
};

// A text of the bitmap font, or of the digit glyphs (the favourites' times).
struct DrawText {
  std::string text;
  double x = 0, y = 0;  // the raster position
  Rgba colour{0, 0, 0, 1};
  bool digits = false;
};

// A group caption: the caption quad from (x, y) to (x + width, y - height).
struct DrawCaptionText {
  std::string text;
  double x = 0, y = 0, z = 1;
  double width = 4, height = 0.05;
};

// A clock of the detail report: the shaded disc and its three hands.
struct DrawClock {
  double cx = 0, cy = 0, radius = 0;
  std::vector<DrawLine> hands;  // hour, minute, second
};

struct ListDecor {
  std::vector<ShadedQuad> back;  // bands, shadows and tints, behind the thumbnails
  std::vector<DrawLine> lines;   // band rules and detail rules
  std::vector<DrawClock> clocks;
  std::vector<DrawText> texts;   // labels and detail lines
  std::vector<DrawCaptionText> captions;  // the sticky group name last
};

// One shape per cell, in cell order: the fitted picture as the unit square,
// its frame by the cell's frame style, a missing file tinted and crossed.
std::vector<ThumbnailShape> ListThumbnailShapes(const ListLayout& layout);

// `view` is the rectangle the layout was made for.
ListDecor ListDecorations(const ListLayout& layout, const ListViewport& view);

}  // namespace layouts
