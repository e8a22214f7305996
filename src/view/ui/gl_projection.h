// Loads a projection set-up of the camera (viewport, projection matrix and,
// where the set-up owns it, the model-view matrix) into the current context.
#pragma once

#include "view/camera_projection.h"

namespace view::ui {

// False, and nothing loaded, for an area of no size.
bool ApplyProjection(const view::ProjectionSetup& setup);

}  // namespace view::ui
