// GL selection-mode picking with a growing buffer (see gl_picker.h).
#include "imaging/gl/gl_picker.h"

#include <GL/gl.h>

// Finds what a drawing pass hits by running it in GL selection mode, and repeats the whole pass
// with a doubled buffer while the hit records overflow. The pass may therefore run several times
// for one pick and must draw the same each time.
int GlPicker::RunOnce(const std::function<void()>& pass) {
  glSelectBuffer(static_cast<GLsizei>(words_.size()), words_.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(static_cast<GLuint>(-1));
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT |
               GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  pass();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  return glRenderMode(GL_RENDER);
}

std::vector<SelectHit> GlPicker::Pick(const std::function<void()>& pass) {
  for (;;) {
    const int count = RunOnce(pass);
    if (count >= 0) return ParseSelectBuffer(words_, count);
    // Doubling from 4096 words reaches this limit after 12 steps; an overflow there gives no hits
    // instead of a partial list.
    if (words_.size() >= kMostWords) return {};
    words_.assign(words_.size() * 2, 0);
  }
}
