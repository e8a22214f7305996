// The view context's fixed state (see fixed_state.h).
#include "imaging/gl/fixed_state.h"

#include <GL/gl.h>

// Sets up lighting, depth, culling and blending for the current GL context and reads its texture
// limit; neither function keeps anything of its own.
void ApplyFixedGlState() {
  glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 1.0f);
  glEnable(GL_NORMALIZE);
  const GLfloat direction[] = {0.0f, 0.2f, 1.0f, 0.0f};
  // The fourth value of 0 makes this a direction, not a point. GL transforms it by the model-view
  // matrix current at this call, so later matrix changes do not turn the light.
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  // Chosen before tracking is enabled, because enabling it copies the current colour into the
  // material at once.
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  glMaterialf(GL_FRONT, GL_SHININESS, 64.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

int QueryMaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return glGetError() == GL_NO_ERROR ? static_cast<int>(size) : 0;
}
