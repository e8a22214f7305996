// Loading projection numbers into GL (see gl_projection.h).
#include "imaging/gl/gl_projection.h"

#include <GL/gl.h>

// Hands an area's viewport and matrices to GL; each load acts on the matrix mode set just before
// it, so the order matters.
void LoadAreaProjection(const GlViewportBox& viewport, const GlMatrix& projection,
                        const GlMatrix* modelview) {
  glViewport(viewport.x, viewport.y, viewport.w, viewport.h);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection.data());
  glMatrixMode(GL_MODELVIEW);
  if (modelview != nullptr) glLoadMatrixd(modelview->data());
}
