/*
 * Runs the zoom and refresh commands on a bare camera and a recording view, without a window.
 * Zooming is judged by the camera's m_Zoom and the changed flag of the result, refresh by the
 * re-sort it asks for.
 */
#include "view/camera_commands.h"

#include <vector>

#include <gtest/gtest.h>

#include "res/ids.h"

namespace view {
namespace {

// Records the clear_selection argument of each call, so a test sees both how often a re-sort was
// asked for and with what.
struct FakeView : ViewResorter {
  std::vector<bool> resorts;
  void ResortCurrentView(bool clear_selection) override { resorts.push_back(clear_selection); }
};

TEST(CameraCommands, ZoomInWidensAndZoomOutNarrowsByOneNotch) {
  CViewCamera cam;
  cam.m_CenterX = 12000.0;
  cam.Recalc();
  double offset = 0.0;
  ZoomContext ctx;
  EXPECT_TRUE(ZoomIn(cam, offset, ctx).changed);
  // Zooming in lowers m_Zoom. The steps add up rather than multiply: 1.0 - 0.18 = 0.82, then two
  // steps out give 0.82 + 0.36 = 1.18.
  EXPECT_NEAR(cam.m_Zoom, 0.82, 1e-12);
  EXPECT_TRUE(ZoomOut(cam, offset, ctx).changed);
  EXPECT_TRUE(ZoomOut(cam, offset, ctx).changed);
  EXPECT_NEAR(cam.m_Zoom, 1.18, 1e-12);
  // At the floor a zoom-in changes nothing.
  cam.m_Zoom = kMinFreeZoom;
  EXPECT_FALSE(ZoomIn(cam, offset, ctx).changed);
}

TEST(CameraCommands, RefreshResortsWithTheSelectionEmptied) {
  FakeView view;
  EXPECT_TRUE(Refresh(view));
  EXPECT_EQ(view.resorts, (std::vector<bool>{true}));
}

TEST(CameraCommands, AvailableInEveryState) {
  for (int id :
       {res::cmd::kZoomIn, res::cmd::kZoomOut, res::cmd::kRefresh, res::cmd::kRefreshMenu}) {
    EXPECT_TRUE(CameraCommandEnabled(id)) << id;
  }
  EXPECT_FALSE(CameraCommandEnabled(32862));
}

}  // namespace
}  // namespace view
