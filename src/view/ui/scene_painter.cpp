// Plain frames, the draw dispatch and the screen transitions (see
// scene_painter.h).
#include "view/ui/scene_painter.h"

#include <GL/gl.h>

#include <string>

#include "imaging/digit_glyphs.h"
#include "imaging/gl/buffer_swap.h"
#include "imaging/gl/gl_text.h"
#include "settings/view_mode.h"
#include "view/camera_projection.h"
#include "view/ui/gl_projection.h"

namespace view::ui {
namespace {

// The colour a mode clears to; the free-placement grey for a mode outside the table.
settings::ModeColour ClearColour(int mode) {
  const settings::ViewModeInfo* row = settings::FindViewMode(mode);
  return row != nullptr ? row->clear : settings::ModeColour{0.9f, 0.9f, 0.9f};
}

// The corner s0, t0 goes to a quad's bottom left and s1, t1 to its top right. This fits screens
// copied by GL, whose first texture row is the bottom row of the picture.
struct TexRect {
  double s0 = 0.0, t0 = 0.0, s1 = 0.0, t1 = 0.0;
};

// A textured quad, clockwise from the top-left corner as the culling expects.
void TexturedQuad(double left, double bottom, double right, double top, const TexRect& tex,
                  double alpha) {
  // Under GL's default modulate environment white leaves the texture's colours as they are, so
  // only the alpha changes. The alpha shows only while blending is on, which BeginTexturedQuads
  // sees to.
  glColor4d(1.0, 1.0, 1.0, alpha);
  glBegin(GL_QUADS);
  glTexCoord2d(tex.s0, tex.t1);
  glVertex3d(left, top, 0.0);
  glTexCoord2d(tex.s1, tex.t1);
  glVertex3d(right, top, 0.0);
  glTexCoord2d(tex.s1, tex.t0);
  glVertex3d(right, bottom, 0.0);
  glTexCoord2d(tex.s0, tex.t0);
  glVertex3d(left, bottom, 0.0);
  glEnd();
}

// A camera whose main area is the whole client, for quads over the screen.
view::CViewCamera WholeClient(const view::CViewCamera& camera) {
  // The margins are cleared in a copy, so the view's own camera keeps its panes. Recalc has to
  // come after the margins, since the edges read by ScreenQuad must belong to the widened area.
  view::CViewCamera c = camera;
  c.m_MarginLeft = c.m_MarginRight = c.m_MarginTop = c.m_MarginBottom = 0;
  c.Recalc();
  return c;
}

// The whole client shown through `camera` (already whole-client), with the
// texture's used corner of width x height pixels.
void ScreenQuad(const view::CViewCamera& c, int width, int height, int texture_size, double alpha) {
  // A copied screen fills only the bottom-left corner of the square texture. The texels beyond
  // width and height are left over from earlier contents and must stay out of the quad.
  const TexRect tex{0.0, 0.0, view::TextureExtent(width, texture_size),
                    view::TextureExtent(height, texture_size)};
  // The corners are in the camera's scene units, not pixels. The quad covers the client only while
  // the projection of this same camera is applied.
  TexturedQuad(c.m_Left, c.m_Bottom, c.m_Right, c.m_Top, tex, alpha);
}

// A pane's edge handle: a strip four pixels wide over the pane's height, in
// the pane's own pixels (y downwards), with a grey outline.
void EdgeStrip(double x, double height, double scroll_x, double scroll_y) {
  // Adding the scroll offset keeps the strip at a fixed place in the pane while its contents
  // scroll. With x 196 and scroll_x 10 it runs from 206 to 210 in scrolled units.
  const double x0 = x + scroll_x, x1 = x0 + 4.0;
  const double y0 = scroll_y, y1 = scroll_y + height;
  glColor3d(0.95, 0.95, 1.0);
  glBegin(GL_QUADS);
  glVertex2d(x0, y0);
  glVertex2d(x1, y0);
  glVertex2d(x1, y1);
  glVertex2d(x0, y1);
  glEnd();
  glColor3d(0.5, 0.5, 0.5);
  glBegin(GL_LINE_LOOP);
  glVertex2d(x0, y0);
  glVertex2d(x1, y0);
  glVertex2d(x1, y1);
  glVertex2d(x0, y1);
  glEnd();
}

}  // namespace

// The canvas, state and catalogue are kept as references and not owned, so all three must outlive
// the painter.
CScenePainter::CScenePainter(ViewCanvas& canvas, view::ViewState& state, catalog::CPictureDb& db)
    : m_Canvas(canvas), m_State(state), m_Db(db) {}

void CScenePainter::PaintScene(bool busy) {
  // The camera takes the size in device pixels before the plan's input is filled, because view_w
  // and view_h below are read back from it.
  const wxSize client = m_Canvas.DeviceClientSize();
  view::CViewCamera& camera = m_State.m_Camera;
  camera.SetClientSize(client.x, client.y);
  view::PaintInput in;
  in.gl_ready = m_Canvas.GlReady();
  in.credits_running = m_State.m_CreditsRunning != 0;
  in.busy = busy;
  in.fade_on = m_State.settings.m_CHECK_FADE_EFFECT != 0;
  in.transition_pending = m_State.m_TransitionPending != 0;
  in.shrink = m_State.m_ShrinkTransition != 0;
  in.paint_count = m_PaintCount;
  in.mode = m_State.settings.PictureDrawMode;
  in.client_w = client.x;
  in.client_h = client.y;
  in.view_w = camera.m_ViewW;
  in.view_h = camera.m_ViewH;
  in.texture_size = m_Canvas.TextureSize();
  in.shrink_record = m_State.m_ShrinkRecord;
  in.pic_start = m_State.settings.PicStartIndex;
  in.items_on_screen = m_State.m_ItemsOnScreen;
  const view::PaintPlan plan = view::PlanPaint(in);
  // MakeCurrent is tried only when there is something to paint. Returning here leaves the pending
  // flag, the fade setting and the paint count as they were, so a transition that could not be
  // drawn is still pending at the next paint.
  if (plan.kind == view::PaintKind::kNothing || !m_Canvas.MakeCurrent()) return;
  // Cleared before the transition runs, and also when the lack of a last frame turns it into a
  // plain frame, so a later paint does not play it again.
  if (plan.consume_pending) m_State.m_TransitionPending = 0;
  if (plan.fade_off) m_State.settings.m_CHECK_FADE_EFFECT = 0;
  // Without a last frame there is no old screen to come from.
  const bool have_old = m_Canvas.Gl().last_frame.Width() > 0;
  switch (have_old ? plan.kind : view::PaintKind::kPlain) {
    case view::PaintKind::kCrossFade: CrossFade(plan.may_sort); break;
    case view::PaintKind::kShrink: Shrink(plan.may_sort); break;
    default: PlainFrame(plan.may_sort); break;
  }
}

void CScenePainter::PlainFrame(bool may_sort) {
  // Only plain frames are counted. CrossFade and Shrink leave the count alone, and the next
  // PaintScene passes it to the plan.
  ++m_PaintCount;
  DrawScene(may_sort);
  ShowResting();
}

// Needs the GL context current, which PaintScene arranges before it gets here. The order is the
// layering: the main area first, then the panes, then the overlays on top. Nothing is swapped, so
// the transitions can draw a screen just to copy it.
void CScenePainter::DrawScene(bool may_sort) {
  // Raised around a mode switch's own repaint: the back buffer is left alone.
  if (m_State.m_SuppressDraw) return;
  view::CViewCamera& camera = m_State.m_Camera;
  const settings::ModeColour clear = ClearColour(m_State.settings.PictureDrawMode);
  glViewport(0, 0, camera.m_ClientW, camera.m_ClientH);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawContext context{m_State, m_Db, m_Canvas.Gl(), may_sort};
  // When the projection cannot be applied only the main area is skipped; the panes and overlays
  // are still drawn.
  if (ApplyProjection(view::MainProjection(camera))) {
    if (m_Passes.scene) m_Passes.scene(context);
    else DrawRecordCount(context);
  }
  DrawPaneBackgrounds(context);
  if (m_Passes.overlays) {
    // The main area and the panes set up projections of their own, so the viewport is put back to
    // the whole client before the overlays.
    glViewport(0, 0, camera.m_ClientW, camera.m_ClientH);
    m_Passes.overlays(context);
  }
}

void CScenePainter::DrawPaneBackgrounds(DrawContext& context) {
  view::CViewCamera& camera = m_State.m_Camera;
  const int pane_mode = m_State.settings.m_PaneMode;
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  // The panes count y downwards, which turns their windings round.
  glDisable(GL_CULL_FACE);
  // The pane mode is a set of bits, so both panes can be shown in one frame, each under its own
  // projection.
  if ((pane_mode & view::kPaneTree) && ApplyProjection(view::TreePaneProjection(camera))) {
    // The strip is four pixels wide and ends exactly at the margin: with a left margin of 200 and
    // no scrolling it covers 196 to 200.
    EdgeStrip(camera.m_MarginLeft - 4, camera.m_ViewH, camera.m_TreeScrollX, camera.m_TreeScrollY);
    if (m_Passes.tree_pane) m_Passes.tree_pane(context);
  }
  if ((pane_mode & view::kPaneKeyword) && ApplyProjection(view::KeywordPaneProjection(camera))) {
    EdgeStrip(camera.GetKeywordPaneLeft() + 1, camera.m_ViewH, camera.m_KeywordScrollX,
              camera.m_KeywordScrollY);
    if (m_Passes.keyword_pane) m_Passes.keyword_pane(context);
  }
  // These three are switched on whatever they were before, and the overlays start from that state.
  // Texturing stays off, so a pass that needs it must enable it.
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
}

// The scene of a mode whose drawing is not plugged in: the record count in
// the middle of the main area, in the built-in digits.
void CScenePainter::DrawRecordCount(DrawContext&) {
  const view::CViewCamera& camera = m_State.m_Camera;
  const std::string text = std::to_string(m_Db.GetRecordCount());
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  // One unit is made one pixel of the main area, so that the text can be centred with pixel
  // widths.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, camera.m_ViewW, 0, camera.m_ViewH, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3d(0.3, 0.3, 0.3);
  // Half of the width left over goes before the text: in a view 800 wide, a number 60 wide starts
  // at 370.
  DrawDigitString((camera.m_ViewW - DigitGlyphStringAdvance(text)) / 2, camera.m_ViewH / 2, 0.0,
                  0.0f, 0.0f, text);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
}

void CScenePainter::ShowResting() {
  const view::CViewCamera& camera = m_State.m_Camera;
  // The copy has to be taken before the swap, since GL leaves the back buffer's contents undefined
  // afterwards. The kept frame is what the next transition uses as its old screen.
  if (view::KeepsLastFrame(m_State.settings.m_CHECK_FADE_EFFECT != 0, camera.m_ClientW,
                           camera.m_ClientH, m_Canvas.TextureSize())) {
    glFinish();
    m_Canvas.Gl().last_frame.Keep(camera.m_ClientW, camera.m_ClientH);
  }
  Swap();
}

void CScenePainter::Swap() { SwapGlBuffers(m_Canvas, m_State.settings.m_CHECK_CONFIG_VIDEOSYNC != 0); }

void CScenePainter::CopyNewScreen(int width, int height) {
  glFinish();
  glReadBuffer(GL_BACK);
  m_Canvas.Gl().textures.Bind(kTexPicture2);
  // This call writes into storage the texture already has and allocates none, so width and height
  // must fit within the texture. Texels outside that area keep their old values.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
}

// All transition quads lie at depth zero. With the depth test off they blend in the order they are
// drawn, so the old screen must be drawn after the new one.
void CScenePainter::BeginTexturedQuads() {
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
}

void CScenePainter::EndTexturedQuads() {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
}

void CScenePainter::CrossFade(bool may_sort) {
  GlResources& gl = m_Canvas.Gl();
  const int t = gl.texture_size;
  const int w = m_State.m_Camera.m_ClientW, h = m_State.m_Camera.m_ClientH;
  // The old frame keeps its own size, which can differ from the client's after a resize. Its used
  // corner is then stretched over the whole client.
  const int old_w = gl.last_frame.Width(), old_h = gl.last_frame.Height();
  DrawScene(may_sort);
  CopyNewScreen(w, h);
  view::CViewCamera whole = WholeClient(m_State.m_Camera);
  ApplyProjection(view::MainProjection(whole));
  BeginTexturedQuads();
  // The clock starts only after the new screen is drawn and copied, so a slow first draw does not
  // use up part of the fade.
  const view::FadeTimeline fade(m_Clock(), m_State.settings.m_EDIT_FADETIME);
  // The number of frames follows from the drawing speed, not from a fixed count; the loop ends
  // when the timeline gives no opacity any more.
  for (auto alpha = fade.OldScreenAlpha(m_Clock()); alpha; alpha = fade.OldScreenAlpha(m_Clock())) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.textures.Bind(kTexPicture2);
    ScreenQuad(whole, w, h, t, 1.0);
    gl.last_frame.Bind();
    ScreenQuad(whole, old_w, old_h, t, *alpha);
    if (m_Probe) m_Probe(*alpha);
    Swap();
  }
  EndTexturedQuads();
  // The back buffer holds a mixture or, after a swap, undefined contents. The scene is drawn
  // afresh so that ShowResting shows and keeps the finished new screen.
  DrawScene(may_sort);
  ShowResting();
}

void CScenePainter::Shrink(bool may_sort) {
  GlResources& gl = m_Canvas.Gl();
  const int t = gl.texture_size;
  view::CViewCamera& camera = m_State.m_Camera;
  // The old main area as the last frame held it (its origin at the bottom-left).
  const TexRect old_area{view::TextureExtent(camera.m_MarginLeft, t),
                         view::TextureExtent(camera.m_MarginBottom, t),
                         view::TextureExtent(camera.m_MarginLeft + camera.m_ViewW, t),
                         view::TextureExtent(camera.m_MarginBottom + camera.m_ViewH, t)};
  const int w = camera.m_ClientW, h = camera.m_ClientH;
  DrawScene(may_sort);
  CopyNewScreen(w, h);
  double target_x = m_State.m_ShrinkTargetX, target_y = m_State.m_ShrinkTargetY;
  // In free placement the target is read from the record itself, at its present place. If the
  // record cannot be read, the target stored in the state stands.
  if (m_State.settings.PictureDrawMode == settings::kModeFreePlacement) {
    catalog::DbRecord record;
    if (m_Db.GetRecord(m_State.m_ShrinkRecord, record)) {
      target_x = record.TimeKey();
      target_y = record.m_OffsetY;
    }
  }
  const view::CViewCamera whole = WholeClient(camera);
  view::CViewCamera whole_copy = whole;
  BeginTexturedQuads();
  const view::FadeTimeline fade(m_Clock(), m_State.settings.m_EDIT_FADETIME);
  for (auto alpha = fade.OldScreenAlpha(m_Clock()); alpha; alpha = fade.OldScreenAlpha(m_Clock())) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Each frame needs two projections: the whole client for the new screen underneath, then the
    // main area's, in whose units the shrinking picture and its target are given.
    ApplyProjection(view::MainProjection(whole_copy));
    gl.textures.Bind(kTexPicture2);
    ScreenQuad(whole, w, h, t, 1.0);
    ApplyProjection(view::MainProjection(camera));
    const view::ShrinkFrame frame =
        view::ShrinkFrameAt(*alpha, (camera.m_Left + camera.m_Right) / 2,
                            (camera.m_Top + camera.m_Bottom) / 2, target_x, target_y);
    // The quad is built around the origin from half sizes: edges at -2 and 6 give a half width of
    // 4 and a centre at 2.
    const double half_w = (camera.m_Right - camera.m_Left) / 2, half_h = (camera.m_Top - camera.m_Bottom) / 2;
    gl.last_frame.Bind();
    // GL applies these in reverse to the vertices: the quad is scaled about its own centre, then
    // moved. The other way round the scale would shrink the offset too and miss the target. The
    // push and pop keep one frame's movement out of the next.
    glPushMatrix();
    glTranslated(frame.x, frame.y, 0.0);
    glScaled(frame.scale, frame.scale, 1.0);
    TexturedQuad(-half_w, -half_h, half_w, half_h, old_area, frame.alpha);
    glPopMatrix();
    if (m_Probe) m_Probe(*alpha);
    Swap();
  }
  EndTexturedQuads();
  DrawScene(may_sort);
  ShowResting();
}

}  // namespace view::ui
