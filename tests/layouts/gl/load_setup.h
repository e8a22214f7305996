// Loads one of the view's projection set-ups into GL, as the canvas does
// before each pass.
#pragma once

#include "imaging/gl/gl_projection.h"
#include "view/camera_projection.h"

inline void LoadSetup(const view::ProjectionSetup& s) {
  LoadAreaProjection({s.viewport.x, s.viewport.y, s.viewport.w, s.viewport.h}, s.projection.m,
                     s.modelview ? &s.modelview->m : nullptr);
}
