// Loads a camera's projection set-up (camera_projection.h) into the current
// context through imaging/gl's loader.
#pragma once

#include "view/camera_projection.h"

namespace view::ui {

// False, and nothing loaded, for an area of no size.
bool ApplyProjection(const view::ProjectionSetup& setup);

}  // namespace view::ui
