// Loading an area's projection numbers into GL: the viewport, the projection
// matrix and, when the set-up owns it, the model-view matrix (column-major, as
// glLoadMatrixd takes them). The numbers, pick boxes included, are worked out
// by the view's camera; this only hands them over. Needs a current context.
#pragma once

#include <array>

using GlMatrix = std::array<double, 16>;

struct GlViewportBox {
  int x = 0, y = 0, w = 0, h = 0;  // device pixels, origin at the bottom left
};

// Leaves GL_MODELVIEW the current matrix mode. With `modelview` null the
// model-view matrix stays as it is.
void LoadAreaProjection(const GlViewportBox& viewport, const GlMatrix& projection,
                        const GlMatrix* modelview);
