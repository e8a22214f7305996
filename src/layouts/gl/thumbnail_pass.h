// The free-placement thumbnails on GL: the draw list of thumbnail_layout.h as
// textured squares from the atlas (their texture rectangles asked for one item
// at a time, just before each is drawn, since a later upload may overwrite an
// earlier cell), with their frames and marks; and the same squares under their
// record indices for picking. Squares that cover no pixel of one another go
// to GL in batches, bodies first and marks after; where squares overlap, each
// is drawn whole before the next, so the picture is the one a square-by-square
// drawing gives. Needs a current context; the caller has loaded
// the main area's projection.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

#include "layouts/thumbnail_layout.h"

namespace layouts {

struct AtlasRect {
  float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
  GLuint texture = 0;  // the atlas page holding it; 0: the atlas passed in
};

// Puts a record's pixels into the bound atlas and gives their rectangle;
// false when the record has none to give.
using AtlasBinder = std::function<bool(int index, AtlasRect& out)>;

// Binds `atlas` and draws every shape, each from the page its rectangle
// names (bound again after every bind, which may upload to another page): a shape the binder gives no rectangle
// for is drawn as a mid-grey square with its frame. Leaves the enable bits,
// the colour, the line width and the texture binding as they were.
void DrawThumbnails(const std::vector<ThumbnailShape>& shapes, GLuint atlas,
                    const AtlasBinder& bind, const ThumbnailScene& scene);

// Each shape's square under its record index, for a GL selection pass.
void DrawThumbnailPickQuads(const std::vector<ThumbnailShape>& shapes);

}  // namespace layouts
