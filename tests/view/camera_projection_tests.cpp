#include "view/camera_projection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/camera_fixture.h"

namespace view {
namespace {

// Where a world point lands in normalised device coordinates.
Vec4 ToDevice(const ProjectionSetup& setup, double x, double y, double z = 0.0) {
  Vec4 v = Transform(setup.modelview.value_or(IdentityMatrix()), {x, y, z, 1.0});
  v = Transform(setup.projection, v);
  return {v.x / v.w, v.y / v.w, v.z / v.w, 1.0};
}

// The paned camera, with top and bottom strips and the panes of pane_mode.
CViewCamera Camera(int top, int bottom, int pane_mode = kPaneTree | kPaneKeyword) {
  CViewCamera c = PanedCamera(12000.5, 0.2, 3.0);
  c.SetPaneMargins(pane_mode, 200, 100);
  c.m_MarginTop = top;
  c.m_MarginBottom = bottom;
  c.Recalc();
  return c;
}

TEST(CameraProjection, MainAreaShowsTheVisibleRectangle) {
  CViewCamera c = Camera(40, 60);
  const ProjectionSetup setup = MainProjection(c);
  ASSERT_TRUE(setup.drawable);
  EXPECT_EQ(setup.viewport, (Viewport{200, 60, 500, 500}));
  ASSERT_TRUE(setup.modelview.has_value());
  const Vec4 low = ToDevice(setup, c.m_Left, c.m_Bottom);
  const Vec4 high = ToDevice(setup, c.m_Right, c.m_Top);
  EXPECT_NEAR(low.x, -1.0, 1e-9);
  EXPECT_NEAR(low.y, -1.0, 1e-9);
  EXPECT_NEAR(high.x, 1.0, 1e-9);
  EXPECT_NEAR(high.y, 1.0, 1e-9);
  // The plane z = 0 lies inside the depth range (the eye is at z 10).
  EXPECT_GT(ToDevice(setup, c.m_CenterX, c.m_CenterY).z, -1.0);
  EXPECT_LT(ToDevice(setup, c.m_CenterX, c.m_CenterY).z, 1.0);
}

// A pick box centred on a client point maps the world point under that pixel
// to the centre of the box, and the box's edges to its sides.
TEST(CameraProjection, PickBoxesCentreOnTheClientPoint) {
  struct Case {
    std::string name;
    int top, bottom;
    double scale;  // content scale: the camera and the point in device pixels
    double x, y;
  };
  const std::vector<Case> cases = {
      {"no strips", 0, 0, 1.0, 450, 300},
      {"top and bottom strips", 40, 60, 1.0, 250, 100},
      {"near the main area's corner", 0, 0, 1.0, 201, 598},
      {"device pixels under scale 2", 0, 0, 2.0, 301, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam = Camera(c.top, c.bottom);
    cam.SetClientSize(ToDevicePixels(800, c.scale), ToDevicePixels(600, c.scale));
    const double x = ToDevicePixels(c.x, c.scale);
    const double y = ToDevicePixels(c.y, c.scale);
    const double box = 3.0 * c.scale;
    const ProjectionSetup setup = MainPick(cam, x, y, box, box);
    ASSERT_TRUE(setup.drawable);
    ASSERT_TRUE(setup.modelview.has_value());
    const Vec4 centre = ToDevice(setup, cam.ScreenToWorldX(x), cam.ScreenToWorldY(y));
    EXPECT_NEAR(centre.x, 0.0, 1e-6);
    EXPECT_NEAR(centre.y, 0.0, 1e-6);
    const Vec4 edge =
        ToDevice(setup, cam.ScreenToWorldX(x + box / 2), cam.ScreenToWorldY(y - box / 2));
    EXPECT_NEAR(edge.x, 1.0, 1e-6);
    EXPECT_NEAR(edge.y, 1.0, 1e-6);
  }
}

// Pane pixels run downwards from the pane's top-left corner and the scroll
// moves the content: what lies under client (x, y) is at (x, y) + scroll.
TEST(CameraProjection, PanesScrollTheirContent) {
  using Setup = ProjectionSetup (*)(CViewCamera&);
  using PickSetup = ProjectionSetup (*)(CViewCamera&, double, double, double, double);
  struct Case {
    std::string name;
    Setup setup;
    PickSetup pick;
    Viewport viewport;
    double left;  // the pane's left edge in its own units
    double x, y;  // a client point in the pane
  };
  const std::vector<Case> cases = {
      {"tree pane", TreePaneProjection, TreePanePick, {0, 0, 200, 600}, 0.0, 40, 100},
      {"keyword pane", KeywordPaneProjection, KeywordPanePick, {700, 0, 100, 600}, 700.0, 750,
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam = Camera(0, 0);
    cam.m_TreeScrollX = cam.m_KeywordScrollX = 5.0;
    cam.m_TreeScrollY = cam.m_KeywordScrollY = 160.0;
    const ProjectionSetup setup = c.setup(cam);
    ASSERT_TRUE(setup.drawable);
    EXPECT_EQ(setup.viewport, c.viewport);
    const Vec4 top_left = ToDevice(setup, c.left + 5.0, 160.0);
    EXPECT_NEAR(top_left.x, -1.0, 1e-9);
    EXPECT_NEAR(top_left.y, 1.0, 1e-9);
    const ProjectionSetup pick = c.pick(cam, c.x, c.y, 2, 2);
    const Vec4 hit = ToDevice(pick, c.x + 5.0, c.y + 160.0);
    EXPECT_NEAR(hit.x, 0.0, 1e-9);
    EXPECT_NEAR(hit.y, 0.0, 1e-9);
  }
}

TEST(CameraProjection, AreasWithoutSizeAreNotDrawable) {
  CViewCamera hidden_panes = Camera(0, 0, 0);
  EXPECT_TRUE(MainProjection(hidden_panes).drawable);
  EXPECT_FALSE(TreePaneProjection(hidden_panes).drawable);
  EXPECT_FALSE(KeywordPanePick(hidden_panes, 790, 10, 3, 3).drawable);

  CViewCamera minimised = Camera(0, 0);
  minimised.SetClientSize(0, 0);
  for (const ProjectionSetup& setup :
       {MainProjection(minimised), MainPick(minimised, 0, 0, 3, 3), MainPerspective(minimised),
        TreePaneProjection(minimised), KeywordPaneProjection(minimised)}) {
    EXPECT_FALSE(setup.drawable);
  }
  // A window narrower than its panes still has pane viewports but no main area.
  CViewCamera narrow = Camera(0, 0);
  narrow.SetClientSize(250, 600);
  EXPECT_FALSE(MainProjection(narrow).drawable);
  EXPECT_FALSE(MainPerspective(narrow).drawable);
  EXPECT_TRUE(TreePaneProjection(narrow).drawable);
}

TEST(CameraProjection, PerspectiveLeavesTheModelViewAlone) {
  CViewCamera cam = Camera(0, 0);  // 500 x 600
  const ProjectionSetup setup = MainPerspective(cam);
  ASSERT_TRUE(setup.drawable);
  EXPECT_FALSE(setup.modelview.has_value());
  EXPECT_EQ(setup.viewport, (Viewport{200, 0, 500, 600}));
  // 45 degrees vertically: a point at depth d and height d x tan(22.5 deg)
  // reaches the top edge; the width follows the aspect.
  const double d = 50.0;
  const double up = d * 0.41421356237309503;
  const Vec4 top = ToDevice(setup, up * cam.m_Aspect, up, -d);
  EXPECT_NEAR(top.x, 1.0, 1e-9);
  EXPECT_NEAR(top.y, 1.0, 1e-9);
}

TEST(CameraProjection, EmptyPickBoxLeavesTheMatrix) {
  const Mat4 m = PickMatrix(10, 10, 0, 3, {0, 0, 100, 100});
  const Mat4 identity = IdentityMatrix();
  EXPECT_EQ(m.m, identity.m);
}

}  // namespace
}  // namespace view
