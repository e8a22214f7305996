// Projection set-ups into GL (see gl_projection.h).
#include "view/ui/gl_projection.h"

#include "imaging/gl/gl_projection.h"

namespace view::ui {

bool ApplyProjection(const view::ProjectionSetup& setup) {
  if (!setup.drawable) return false;
  const view::Viewport& v = setup.viewport;
  // The modelview is optional, and null stands for none. The pointer leads into setup, so it is
  // good only while this call runs.
  const GlMatrix* modelview = setup.modelview ? &setup.modelview->m : nullptr;
  LoadAreaProjection(GlViewportBox{v.x, v.y, v.w, v.h}, setup.projection.m, modelview);
  return true;
}

}  // namespace view::ui
