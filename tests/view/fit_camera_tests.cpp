/*
 * Checks how a view is fitted around one catalogue record: GetFitCamera returns a centre and zoom,
 * and writes the same zoom through its last argument. Camera and Picture supply the inputs. With
 * the mode argument at 0 the camera must stay where it was and the caller applies the result
 * itself, as the last test does before Recalc clamps it; with 1 the call recentres the camera.
 */
#include "view/fit_camera.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/camera_fixture.h"

namespace view {
namespace {

// Width in days of a picture at scale 1, here four hours; a zoom of 2 / kT makes the view exactly
// that wide.
constexpr double kT = 1.0 / 6.0;

// A 500 x 600 main area (aspect 5/6) at day 12000.
CViewCamera Camera() { return PanedCamera(12000.0, 0.5, 2.0); }

catalog::DbRecord Picture(std::int32_t time, float offset_x, float offset_y, float scale,
                          std::uint16_t width, std::uint16_t height) {
  catalog::DbRecord r;
  r.m_Kind = catalog::kKindPicture;
  r.m_Time = time;
  r.m_OffsetX = offset_x;
  r.m_OffsetY = offset_y;
  r.m_Scale = scale;
  r.m_Width = width;
  r.m_Height = height;
  return r;
}

TEST(FitCamera, ZoomFitsThePictureInsideTheMainArea) {
  const double aspect = 500.0 / 600.0;
  struct Case {
    std::string name;
    catalog::DbRecord record;
    double centre_x, centre_y;
    double zoom;
  };
  // The expected zoom is the smaller of 2 / width and 2 / (aspect * height). At 480 x 960 the
  // picture is 1/6 wide and 1/3 high, giving 12 and 7.2, so the height decides. Times before 1970
  // must keep their fraction: -129600 seconds is day -1.5.
  const std::vector<Case> cases = {
      {"landscape fills the width", Picture(86400 * 12000, 0.25f, 0.5f, 1.0f, 640, 480),
       12000.25, 0.5, 2.0 / kT},
      {"portrait fills the height", Picture(86400 * 12000, 0.0f, -1.0f, 1.0f, 480, 960), 12000.0,
       -1.0, 2.0 / aspect / (kT * 2.0)},
      {"scale 3", Picture(86400 * 12000, 0.0f, 0.0f, 3.0f, 800, 600), 12000.0, 0.0,
       2.0 / (3 * kT)},
      {"no stored width: a square", Picture(86400 * 12000, 0.0f, 0.0f, 1.0f, 0, 600), 12000.0, 0.0,
       2.0 / kT},
      {"no stored height: a square", Picture(86400 * 12000, 0.0f, 0.0f, 1.0f, 600, 0), 12000.0,
       0.0, 2.0 / kT},
      {"before 1970", Picture(-86400 - 43200, 0.0f, 0.0f, 1.0f, 640, 480), -1.5, 0.0, 2.0 / kT},
      {"no scale keeps the zoom", Picture(86400 * 12000, 0.0f, 0.0f, 0.0f, 640, 480), 12000.0, 0.0,
       2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam = Camera();
    double base = 0.1;
    const FitResult fit = GetFitCamera(cam, c.record, kT, 0, base);
    EXPECT_NEAR(fit.center_x, c.centre_x, 1e-6);
    EXPECT_NEAR(fit.center_y, c.centre_y, 1e-6);
    EXPECT_NEAR(fit.zoom, c.zoom, 1e-9);
    EXPECT_TRUE(std::isfinite(fit.zoom));
    EXPECT_DOUBLE_EQ(base, fit.zoom);
    // Outside the single-picture view the camera itself does not move.
    EXPECT_DOUBLE_EQ(cam.m_CenterX, 12000.0);
    EXPECT_DOUBLE_EQ(cam.m_CenterY, 0.5);
  }
}

TEST(FitCamera, SinglePictureViewCentresTheCameraAtItsPicture) {
  CViewCamera cam = Camera();
  double base = 0.1;
  const FitResult fit =
      GetFitCamera(cam, Picture(86400 * 15000, 0.0f, 0.7f, 1.0f, 640, 480), kT, 1, base);
  EXPECT_DOUBLE_EQ(fit.center_x, 15000.0);
  // The offset is stored as a float, and 0.7f differs from 0.7 by about 1e-8, so an exact
  // comparison would fail.
  EXPECT_NEAR(fit.center_y, 0.7, 1e-6);
  EXPECT_DOUBLE_EQ(cam.m_CenterX, kSinglePictureCenterX);
  EXPECT_DOUBLE_EQ(cam.m_CenterY, 0.0);
}

TEST(FitCamera, ApplyingAFitBefore1970StopsAtTheFirstHundredDays) {
  CViewCamera cam = Camera();
  double base = 0.1;
  const FitResult fit = GetFitCamera(cam, Picture(-86400 * 400, 0.0f, 0.0f, 1.0f, 640, 480), kT,
                                     0, base);
  cam.m_CenterX = fit.center_x;
  cam.m_CenterY = fit.center_y;
  cam.m_Zoom = fit.zoom;
  cam.Recalc();
  // The fitted centre of day -400 lies below the limit, so Recalc pulls it up; the visible width
  // must not change with it.
  EXPECT_DOUBLE_EQ(cam.m_CenterX, kMinCenterDays);
  EXPECT_NEAR(cam.m_Right - cam.m_Left, kT, 1e-12);
}

}  // namespace
}  // namespace view
