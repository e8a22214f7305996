// Picking the view's elements in GL selection mode (see gl_item_picker.h).
#include "view/ui/gl_item_picker.h"

#include <GL/gl.h>

#include "layouts/gl/keyword_pane_pass.h"
#include "layouts/gl/thumbnail_pass.h"
#include "view/camera_projection.h"
#include "view/ui/gl_projection.h"
#include "view/ui/view_passes.h"

namespace view::ui {
namespace {

// The keyword pane's parts are picked with a box of this many pixels a side.
constexpr int kPanePickBox = 2;

}  // namespace

GlItemPicker::GlItemPicker(ViewCanvas& canvas, CScenePainter& painter, view::ViewState& state,
                           catalog::CPictureDb& db, const catalog::CKeywordPalette& palette,
                           const view::ViewScrollBars& bars)
    : m_Canvas(canvas), m_Painter(painter), m_State(state), m_Db(db), m_Palette(palette),
      m_Bars(bars) {}

std::vector<SelectHit> GlItemPicker::PickMainArea(view::ClientPoint p, int w, int h,
                                                  bool depth_test) {
  const ShapesPass& shapes_of = m_Painter.Passes().main_area_shapes;
  if (!shapes_of || !m_Canvas.MakeCurrent()) return {};
  // The list views lay out only where they may bring their order up to date,
  // as the paint does: a pick while nothing else runs sees what was drawn.
  DrawContext context{m_State, m_Db, m_Canvas.Gl(), m_State.m_Busy == 0};
  const std::vector<layouts::ThumbnailShape> shapes = shapes_of(context);
  if (shapes.empty()) return {};
  const view::ProjectionSetup setup = view::MainPick(m_State.m_Camera, p.x, p.y, w, h);
  if (!setup.drawable) return {};
  return m_Gl.Pick([&] {
    ApplyProjection(setup);
    if (depth_test) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    layouts::DrawThumbnailPickQuads(shapes);
  });
}

int GlItemPicker::PickItem(view::ClientPoint p, int w, int h) {
  return NearestHitName(PickMainArea(p, w, h, true));
}

std::vector<int> GlItemPicker::PickItemsInRect(view::ClientPoint p, int w, int h) {
  if (w <= 1 || h <= 1) return {};
  return HitNames(PickMainArea(p, w, h, false));
}

int GlItemPicker::PickTree(view::ClientPoint p) {
  return m_Hooks.pick_tree ? m_Hooks.pick_tree(p) : -1;
}

bool GlItemPicker::IsPlaylistNode(int node) {
  return m_Hooks.is_playlist_node && m_Hooks.is_playlist_node(node);
}

bool GlItemPicker::PickCalendar(view::ClientPoint p) {
  return m_Hooks.pick_calendar && m_Hooks.pick_calendar(p);
}

int GlItemPicker::HitTestScrollBars(view::ClientPoint p) {
  return view::HitTestScrollBars(m_Bars, m_State, p);
}

std::vector<int> GlItemPicker::PickKeywordPaneBox(double x, double y, double w, double h) {
  if (!m_Canvas.MakeCurrent()) return {};
  const view::ProjectionSetup setup = view::KeywordPanePick(m_State.m_Camera, x, y, w, h);
  if (!setup.drawable) return {};
  const layouts::KeywordPaneLayout layout = KeywordPaneLayoutOf(m_State, m_Palette);
  return HitNames(m_Gl.Pick([&] {
    ApplyProjection(setup);
    layouts::DrawKeywordPanePick(layout);
  }));
}

int GlItemPicker::PickKeywordPane(view::ClientPoint p) {
  const std::vector<int> names = PickKeywordPaneBox(p.x, p.y, kPanePickBox, kPanePickBox);
  // The part drawn last wins: the edge handle over a chip under it.
  return names.empty() ? -1 : names.back();
}

}  // namespace view::ui
