// The projections of the view's three areas as numbers for the GL edge to
// load: the viewport, the projection matrix and, where the set-up owns it, the
// model-view matrix. The main area looks down the z axis from z 10 at the
// camera's centre; the panes are in pixels with y downwards from their top-left
// corner. An area of no size is not drawable and carries identity matrices.
#pragma once

#include <optional>

#include "view/view_camera.h"
#include "view/view_matrix.h"

namespace view {

struct ProjectionSetup {
  bool drawable = false;
  Viewport viewport;
  Mat4 projection = IdentityMatrix();
  // Absent when the set-up leaves the model-view matrix to the drawing code.
  std::optional<Mat4> modelview;
};

// Each recalculates the camera first. The pick set-ups take a box of w x h
// pixels centred on client point (x, y) (y downwards); the look-at goes onto
// the projection and the model-view matrix becomes the identity.
ProjectionSetup MainProjection(CViewCamera& camera);
ProjectionSetup MainPick(CViewCamera& camera, double x, double y, double w, double h);
ProjectionSetup TreePaneProjection(CViewCamera& camera);
ProjectionSetup TreePanePick(CViewCamera& camera, double x, double y, double w, double h);
ProjectionSetup KeywordPaneProjection(CViewCamera& camera);
ProjectionSetup KeywordPanePick(CViewCamera& camera, double x, double y, double w, double h);
// The 45-degree perspective of the main area used by transitions; leaves the
// model-view matrix alone.
ProjectionSetup MainPerspective(CViewCamera& camera);

}  // namespace view
