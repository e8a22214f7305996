// The view's drawing surface, a child filling the view window: a
// double-buffered GL canvas with a depth buffer, its context and the GL
// resources (gl_resources.h). The context is made once
// the canvas is realized (the frame shown), never earlier; its textures are
// deleted while it is still current, then the context itself. Sizes and points
// handed to the camera are device pixels: the client size and mouse points
// times the content scale factor.
#pragma once

#include <functional>
#include <memory>

#include <wx/glcanvas.h>

#include "imaging/gl/gl_resources.h"

namespace view::ui {

class ViewCanvas : public wxGLCanvas {
 public:
  // The canvas window; null when the display has no double-buffered RGBA
  // visual with a depth buffer.
  static ViewCanvas* Make(wxWindow* parent, wxWindowID id, long style);
  ~ViewCanvas() override;
  // The context made current with its fixed state, the texture size from the
  // card and the video settings, the textures, the last-frame texture and the
  // text bitmap sized from T, the glyph font built. False, with nothing left
  // made, when there is no context, it cannot be made current or the card's
  // textures are too small for the view.
  bool StartGl(bool shift_on, int shift_count, bool english_ui);
  // Runs `then` once the canvas has its window on the display (at once when
  // it has): a frame shown under a window manager may wait for it.
  void WhenRealized(std::function<void()> then);
  // Deletes the textures with the context current, then the context.
  void StopGl();
  bool GlReady() const { return m_Ready; }
  // Makes the view's context current; false before StartGl or after StopGl.
  bool MakeCurrent();
  GlResources& Gl() { return m_Gl; }
  int TextureSize() const { return m_Gl.texture_size; }

  // The content scale factor (a fake one in tests).
  double ContentScale() const;
  wxSize DeviceClientSize() const;
  wxPoint ToDevice(const wxPoint& logical) const;

  // Tests: a scale factor instead of the window's (0 gives the window's back),
  // and a GL start that fails as if no context could be made.
  static void SetContentScaleForTest(double scale);
  static void SetStartFailsForTest(bool fail);

 private:
  ViewCanvas(wxWindow* parent, const wxGLAttributes& attrs, wxWindowID id, long style);

  std::unique_ptr<wxGLContext> m_Context;
  GlResources m_Gl;
  bool m_Ready = false;
};

}  // namespace view::ui
