// The swap of the view's buffers (see buffer_swap.h).
#include "imaging/gl/buffer_swap.h"

#include <GL/gl.h>
#include <wx/glcanvas.h>

void SwapGlBuffers(wxGLCanvas& canvas, bool video_sync) {
  if (video_sync) {
    glFlush();
    glFinish();
  }
  canvas.SwapBuffers();
  if (video_sync) {
    glFlush();
    glFinish();
  }
}
