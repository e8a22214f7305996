// Projection numbers of the main area and the panes (see camera_projection.h).
#include "view/camera_projection.h"

namespace view {
namespace {

// Computes the viewport and matrices for drawing or picking in the main area and the two side
// panes. The orthographic paths first build an AreaSetup, running the camera's Recalc before its
// fields are read, then pass it to Projection for drawing or Pick for hit tests. An area without
// size stays not drawable, and its default matrices are not meant for use.
constexpr double kNearZ = -100.0;
constexpr double kFarZ = 100.0;

struct AreaSetup {
  bool drawable = false;
  Viewport viewport;
  Mat4 ortho = IdentityMatrix();
  Mat4 look_at = IdentityMatrix();
};

// The eye is at z 10 looking down, so the range of -100 to 100 covers world z from 110 down to
// -90.
Mat4 LookDownAt(double x, double y) { return LookAtMatrix({x, y, 10.0}, {x, y, 0.0}, {0, 1, 0}); }

Viewport MainViewport(const CViewCamera& c) {
  return {c.m_MarginLeft, c.m_MarginBottom, c.m_ViewW, c.m_ViewH};
}

AreaSetup MainArea(CViewCamera& c) {
  c.Recalc();
  AreaSetup a;
  if (!c.HasMainArea()) return a;
  a.drawable = true;
  a.viewport = MainViewport(c);
  const double half_w = (c.m_Right - c.m_Left) / 2.0;
  const double half_h = (c.m_Top - c.m_Bottom) / 2.0;
  // The extents are centred on zero because look_at brings in the centre: edges at 200 and 1000
  // give -400 to 400.
  a.ortho = OrthoMatrix(-half_w, half_w, -half_h, half_h, kNearZ, kFarZ);
  a.look_at = LookDownAt(c.m_CenterX, c.m_CenterY);
  return a;
}

// A side pane `width` pixels wide from client x `left`, as tall as the main
// area, in its own pixels (x from `left`, y downwards).
AreaSetup Pane(const CViewCamera& c, int left, int width, double scroll_x, double scroll_y) {
  AreaSetup a;
  if (width <= 0 || c.m_ViewH <= 0) return a;
  a.drawable = true;
  a.viewport = {left, 0, width, c.m_ViewH};
  // Passing the height as bottom and 0 as top makes y grow downwards; with a vertical scroll of
  // 50, world y 50 lies at the pane's top edge.
  a.ortho = OrthoMatrix(left, left + width, c.m_ViewH, 0, kNearZ, kFarZ);
  a.look_at = LookDownAt(scroll_x, scroll_y);
  return a;
}

AreaSetup TreePane(CViewCamera& c) {
  c.Recalc();
  return Pane(c, 0, c.m_MarginLeft, c.m_TreeScrollX, c.m_TreeScrollY);
}

AreaSetup KeywordPane(CViewCamera& c) {
  c.Recalc();
  // A client width of 1000 with a right margin of 200 puts the pane at x 800 to 1000; a zero
  // margin makes it not drawable.
  return Pane(c, c.m_ClientW - c.m_MarginRight, c.m_MarginRight, c.m_KeywordScrollX,
              c.m_KeywordScrollY);
}

ProjectionSetup Projection(const AreaSetup& a) {
  ProjectionSetup setup;
  setup.drawable = a.drawable;
  if (!a.drawable) return setup;
  setup.viewport = a.viewport;
  setup.projection = a.ortho;
  setup.modelview = a.look_at;
  return setup;
}

// window_y is the pick centre already turned upwards.
ProjectionSetup Pick(const AreaSetup& a, double x, double window_y, double w, double h) {
  ProjectionSetup setup;
  setup.drawable = a.drawable;
  if (!a.drawable) return setup;
  setup.viewport = a.viewport;
  // The look-at is folded into the projection, hence the identity modelview below; loading it
  // there as well would apply the scroll twice.
  setup.projection =
      Multiply(Multiply(PickMatrix(x, window_y, w, h, a.viewport), a.ortho), a.look_at);
  setup.modelview = IdentityMatrix();
  return setup;
}

}  // namespace

ProjectionSetup MainProjection(CViewCamera& camera) { return Projection(MainArea(camera)); }

ProjectionSetup MainPick(CViewCamera& camera, double x, double y, double w, double h) {
  const AreaSetup a = MainArea(camera);
  // Turns y upwards using the full height, margins included: 30 + 550 + 20 makes 600, so y 100
  // becomes 500.
  return Pick(a, x, camera.m_MarginTop + a.viewport.h + camera.m_MarginBottom - y, w, h);
}

ProjectionSetup TreePaneProjection(CViewCamera& camera) { return Projection(TreePane(camera)); }

ProjectionSetup TreePanePick(CViewCamera& camera, double x, double y, double w, double h) {
  const AreaSetup a = TreePane(camera);
  // The pane's viewport starts at the bottom edge, so its own height is enough: with 550, y 100
  // becomes 450.
  return Pick(a, x, a.viewport.h - y, w, h);
}

ProjectionSetup KeywordPaneProjection(CViewCamera& camera) {
  return Projection(KeywordPane(camera));
}

ProjectionSetup KeywordPanePick(CViewCamera& camera, double x, double y, double w, double h) {
  const AreaSetup a = KeywordPane(camera);
  return Pick(a, x, a.viewport.h - y, w, h);
}

ProjectionSetup MainPerspective(CViewCamera& camera) {
  camera.Recalc();
  ProjectionSetup setup;
  if (!camera.HasMainArea()) return setup;
  setup.drawable = true;
  setup.viewport = MainViewport(camera);
  // A perspective near plane must lie above zero, so the negative kNearZ cannot serve here. The
  // modelview keeps its default.
  setup.projection = PerspectiveMatrix(45.0, camera.m_Aspect, 1.0, 10000.0);
  return setup;
}

}  // namespace view
