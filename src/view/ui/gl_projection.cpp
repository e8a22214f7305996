// Projection set-ups into GL (see gl_projection.h).
#include "view/ui/gl_projection.h"

#include <GL/gl.h>

namespace view::ui {

bool ApplyProjection(const view::ProjectionSetup& setup) {
  if (!setup.drawable) return false;
  const view::Viewport& v = setup.viewport;
  glViewport(v.x, v.y, v.w, v.h);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(setup.projection.m.data());
  glMatrixMode(GL_MODELVIEW);
  if (setup.modelview) glLoadMatrixd(setup.modelview->m.data());
  return true;
}

}  // namespace view::ui
