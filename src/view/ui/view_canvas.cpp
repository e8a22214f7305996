// The view's GL canvas and context (see view_canvas.h).
#include "view/ui/view_canvas.h"

#include <GL/gl.h>

#include "imaging/gl/buffer_swap.h"
#include "imaging/gl/fixed_state.h"
#include "imaging/texture_size.h"
#include "view/view_camera.h"

namespace view::ui {
namespace {

// Shared by all canvases in the process. Only a scale above 0 replaces the window's own.
double g_test_scale = 0.0;
bool g_test_start_fails = false;

wxGLAttributes CanvasAttributes() {
  wxGLAttributes attrs;
  attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
  return attrs;
}

}  // namespace

ViewCanvas::ViewCanvas(wxWindow* parent, const wxGLAttributes& attrs, wxWindowID id, long style)
    : wxGLCanvas(parent, attrs, id, wxDefaultPosition, parent->GetClientSize(),
                 style | wxFULL_REPAINT_ON_RESIZE) {
  // wxWidgets then leaves the background alone, which avoids a flash before each GL frame.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

ViewCanvas::~ViewCanvas() { StopGl(); }

void ViewCanvas::SetContentScaleForTest(double scale) { g_test_scale = scale; }
void ViewCanvas::SetStartFailsForTest(bool fail) { g_test_start_fails = fail; }

ViewCanvas* ViewCanvas::Make(wxWindow* parent, wxWindowID id, long style) {
  const wxGLAttributes attrs = CanvasAttributes();
  // Asked before construction, since a canvas with unsupported attributes could not be used. The
  // canvas returned belongs to its parent window, which destroys it.
  if (!wxGLCanvas::IsDisplaySupported(attrs)) return nullptr;
  return new ViewCanvas(parent, attrs, id, style);
}

// Once started, later calls return true at once and ignore their arguments; a new texture size
// needs StopGl first. The context stays in a local pointer until it is current, so an early
// failure frees it by itself.
bool ViewCanvas::StartGl(bool shift_on, int shift_count, bool english_ui) {
  if (m_Ready) return true;
  if (g_test_start_fails) return false;
  auto context = std::make_unique<wxGLContext>(this);
  if (!context->IsOK() || !context->SetCurrent(*this)) return false;
  m_Context = std::move(context);
  ApplyFixedGlState();
  const int size = ChooseTextureSize(QueryMaxTextureSize(), shift_on, shift_count);
  if (size <= 0 || !m_Gl.textures.Create(size, size, kTextTextureHeight) ||
      !m_Gl.last_frame.Create(size)) {
    // Some textures may exist by now; StopGl deletes them while the context is still current.
    StopGl();
    return false;
  }
  m_Gl.texture_size = size;
  m_Gl.text.SetSize(size, kTextTextureHeight);
  m_Gl.text.Allocate();
  // Without a font covering Japanese the texts are left out, nothing else.
  m_Gl.font.Build(english_ui);
  m_Ready = true;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SwapGlBuffers(*this, false);
  return true;
}

void ViewCanvas::WhenRealized(std::function<void()> then) {
  if (GTKGetDrawingWindow() != nullptr) {
    then();
    return;
  }
  auto pending = std::make_shared<std::function<void()>>(std::move(then));
  Bind(wxEVT_CREATE, [this, pending](wxWindowCreateEvent& event) {
    event.Skip();
    // Create events of child windows travel up to this handler, so only the canvas's own counts.
    // An empty function means the callback has already run.
    if (event.GetEventObject() != this || !*pending) return;
    // After the realization's own handlers.
    CallAfter([pending] {
      // Moved out and emptied before the call, so a second queued call or a later create event
      // finds nothing to run.
      std::function<void()> run = std::move(*pending);
      *pending = nullptr;
      if (run) run();
    });
  });
}

void ViewCanvas::StopGl() {
  m_Ready = false;
  if (m_Context == nullptr) return;
  // Texture names belong to the context, so they can be deleted only while it is current; if that
  // fails they go with the context, which is why its reset comes last.
  if (m_Context->SetCurrent(*this)) {
    m_Gl.textures.Delete();
    m_Gl.last_frame.Delete();
  }
  m_Gl.texture_size = 0;
  m_Context.reset();
}

bool ViewCanvas::MakeCurrent() { return m_Context != nullptr && m_Context->SetCurrent(*this); }

double ViewCanvas::ContentScale() const {
  return g_test_scale > 0.0 ? g_test_scale : GetContentScaleFactor();
}

// Uses the same conversion and scale as ToDevice, so mouse points and the drawing area agree.
wxSize ViewCanvas::DeviceClientSize() const {
  const wxSize logical = GetClientSize();
  const double scale = ContentScale();
  return {view::ToDevicePixels(logical.x, scale), view::ToDevicePixels(logical.y, scale)};
}

wxPoint ViewCanvas::ToDevice(const wxPoint& logical) const {
  const double scale = ContentScale();
  return {view::ToDevicePixels(logical.x, scale), view::ToDevicePixels(logical.y, scale)};
}

}  // namespace view::ui
