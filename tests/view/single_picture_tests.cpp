// The single-picture view's rules: entering the view, where the picture is
// drawn, the fly-in from free placement and the lists, and the loupe.
#include "view/single_picture.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/picture_db_test_access.h"
#include "settings/view_mode.h"
#include "view/camera_fixture.h"
#include "view/catalogue_fixture.h"
#include "view/fit_camera.h"

namespace view {
namespace {

constexpr double kT = 1.0 / 6.0;

catalog::DbRecord Picture(std::uint16_t width, std::uint16_t height, float rotation = 0.0f) {
  catalog::DbRecord r;
  r.m_Path = "/pics/a.jpg";
  r.m_Kind = catalog::kKindPicture;
  r.m_Time = 12000 * 86400;
  r.m_OffsetX = 0.5f;
  r.m_OffsetY = 0.25f;
  r.m_Scale = 1.0f;
  r.m_Width = width;
  r.m_Height = height;
  r.m_Rotation = rotation;
  return r;
}

TEST(SinglePictureQuad, TakesThePlacedWidthAndTheStoredProportions) {
  struct Case {
    std::string name;
    std::uint16_t width, height;
    double scale_y;
  };
  const std::vector<Case> cases = {
      {"landscape", 3000, 2000, kT * 2000 / 3000},
      {"portrait", 2000, 4000, kT * 2},
      {"no stored height", 3000, 0, kT},  // square, no division by zero
      {"no stored size", 0, 0, kT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureQuad q = SinglePictureQuad(Picture(c.width, c.height, 30.0f), kT);
    EXPECT_DOUBLE_EQ(q.x, kSinglePictureCenterX);
    EXPECT_DOUBLE_EQ(q.y, 0.0);
    EXPECT_DOUBLE_EQ(q.rotation, 30.0);
    EXPECT_DOUBLE_EQ(q.scale_x, kT);
    EXPECT_NEAR(q.scale_y, c.scale_y, 1e-12);
  }
}

class EnterSinglePictureTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    catalog::PictureDbTestAccess::SetRecords(db_, {Picture(3000, 2000), Picture(2000, 3000)});
    state_.m_Camera = PanedCamera(12000.0, 0.5, 2.0);
  }
};

TEST_F(EnterSinglePictureTest, RemembersTheListAndItsPlaceThenFitsThePicture) {
  state_.settings.PictureDrawMode = settings::kModeNewest;
  ASSERT_TRUE(EnterSinglePicture(state_, db_, 1));
  EXPECT_EQ(state_.settings.PictureDrawMode, settings::kModeSinglePicture);
  EXPECT_EQ(state_.m_ReturnMode, settings::kModeNewest);
  EXPECT_EQ(state_.m_CurrentRecord, 1);
  EXPECT_DOUBLE_EQ(state_.m_SavedCamera.m_CenterX, 12000.0);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, kSinglePictureCenterX);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterY, 0.0);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_Zoom, state_.m_SingleZoomBase);
  // The portrait fills the main area's height.
  EXPECT_NEAR(state_.m_Camera.m_Top - state_.m_Camera.m_Bottom, kT * 1.5, 1e-9);

  // Opening again from the picture keeps the list and the place behind it.
  ASSERT_TRUE(EnterSinglePicture(state_, db_, 0));
  EXPECT_EQ(state_.m_ReturnMode, settings::kModeNewest);
  EXPECT_EQ(state_.m_CurrentRecord, 0);
  EXPECT_DOUBLE_EQ(state_.m_SavedCamera.m_CenterX, 12000.0);
}

TEST_F(EnterSinglePictureTest, ABadIndexChangesNothing) {
  state_.settings.PictureDrawMode = settings::kModeOldest;
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(EnterSinglePicture(state_, db_, index));
    EXPECT_EQ(state_.settings.PictureDrawMode, settings::kModeOldest);
    EXPECT_EQ(state_.m_CurrentRecord, 0);
  }
}

// A camera whose visible rectangle is 2 wide and 2.4 high about (12000.5, 0).
CViewCamera FlyCamera() { return PanedCamera(12000.5, 0.0, 1.0); }

TEST(FlyIn, StartsAtTheItemAndEndsFittedInTheMiddle) {
  std::uint8_t pixels[3] = {};
  catalog::DbRecord r = Picture(3000, 2000, 10.0f);
  r.m_Pixels = pixels;
  const CViewCamera camera = FlyCamera();
  const double vw = camera.m_Right - camera.m_Left, vh = camera.m_Top - camera.m_Bottom;

  // Free placement: the thumbnail where it is placed.
  std::optional<FlyIn> f = BeginFlyIn(settings::kModeFreePlacement, 0, r, camera, kT, nullptr, 2048);
  ASSERT_TRUE(f.has_value());
  EXPECT_DOUBLE_EQ(f->start_x, r.TimeKey());
  EXPECT_DOUBLE_EQ(f->start_y, 0.25);
  EXPECT_DOUBLE_EQ(f->start_w, kT);
  EXPECT_NEAR(f->start_h, kT / 1.5, 1e-12);
  EXPECT_DOUBLE_EQ(f->rotation, 10.0);
  EXPECT_DOUBLE_EQ(f->texture_extent, 128.0 / 2048);
  // The landscape picture is wider than the view: it takes the visible width.
  ASSERT_GT(1.5, vw / vh);
  EXPECT_NEAR(f->target_w, vw, 1e-12);
  EXPECT_NEAR(f->target_h, vw / 1.5, 1e-12);
  for (int i = 0; i < 19; ++i) f->Advance();
  EXPECT_FALSE(f->Arrived());
  for (int i = 0; i < 5; ++i) f->Advance();  // it stays at the target
  EXPECT_TRUE(f->Arrived());
  EXPECT_NEAR(f->x, (camera.m_Left + camera.m_Right) / 2, 1e-9);
  EXPECT_NEAR(f->y, (camera.m_Top + camera.m_Bottom) / 2, 1e-9);
  EXPECT_NEAR(f->w, f->target_w, 1e-9);
  EXPECT_NEAR(f->h, f->target_h, 1e-9);

  // A list view: the cell that shows the record.
  layouts::ListLayout layout;
  layouts::ListCell cell;
  cell.record = 4;
  cell.picture = {12000.0, 0.5, 0.2, 0.1};
  layout.cells.push_back(cell);
  f = BeginFlyIn(settings::kModeNewest, 4, r, camera, kT, &layout, 2048);
  ASSERT_TRUE(f.has_value());
  EXPECT_DOUBLE_EQ(f->start_x, 12000.1);
  EXPECT_DOUBLE_EQ(f->start_y, 0.45);
  EXPECT_DOUBLE_EQ(f->start_w, 0.2);
  EXPECT_DOUBLE_EQ(f->start_h, 0.1);
}

TEST(FlyIn, NoneWithoutAStartOrPixelsToShow) {
  std::uint8_t pixels[3] = {};
  catalog::DbRecord r = Picture(2000, 0);
  r.m_Pixels = pixels;
  layouts::ListLayout layout;  // the record scrolled out of view
  catalog::DbRecord bare = r;
  bare.m_Pixels = nullptr;
  catalog::DbRecord large = r;
  large.m_TextureLevel = 10;  // 2048 pixels, beyond a 1024 texture
  struct Case {
    std::string name;
    int mode;
    const catalog::DbRecord* record;
    int texture_size;
  };
  const std::vector<Case> cases = {
      {"from the single picture", settings::kModeSinglePicture, &r, 2048},
      {"item not in the list's view", settings::kModeOldest, &r, 2048},
      {"no decoded thumbnail", settings::kModeFreePlacement, &bare, 2048},
      {"thumbnail larger than the texture", settings::kModeFreePlacement, &large, 1024},
      {"no texture", settings::kModeFreePlacement, &r, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(BeginFlyIn(c.mode, 0, *c.record, FlyCamera(), kT, &layout, c.texture_size));
  }
  // A zero stored height flies in as a square.
  const std::optional<FlyIn> square =
      BeginFlyIn(settings::kModeFreePlacement, 0, r, FlyCamera(), kT, nullptr, 2048);
  ASSERT_TRUE(square.has_value());
  EXPECT_DOUBLE_EQ(square->start_h, square->start_w);
}

TEST(Loupe, RadiusFollowsTheSmallerSideOfTheView) {
  LoupeLens lens;
  lens.scale = 2.0;
  // Higher than wide, then wider than high.
  CViewCamera camera = FlyCamera();
  EXPECT_NEAR(LoupeRadius(camera, lens), 0.2 * 2.0 * 2.0, 1e-12);
  camera.SetPaneMargins(0, 0, 0);  // 800 x 600
  EXPECT_NEAR(LoupeRadius(camera, lens), 0.2 * (camera.m_Top - camera.m_Bottom) * 2.0, 1e-12);
  EXPECT_LT(camera.m_Top - camera.m_Bottom, camera.m_Right - camera.m_Left);
}

TEST(Loupe, CursorMapsOntoThePictureThroughItsTransform) {
  CViewCamera camera = PanedCamera(kSinglePictureCenterX, 0.0, 1.0);
  const double px = camera.PixelsToWorld(1);
  // A quad of 100 x 50 pixels about the centre, rotated a quarter turn.
  for (double rotation : {0.0, 90.0}) {
    SCOPED_TRACE(rotation);
    const PictureQuad quad{kSinglePictureCenterX, 0.0, rotation, 100 * px, 50 * px};
    const int cx = camera.m_MarginLeft + camera.m_ViewW / 2;
    const int cy = camera.m_MarginTop + camera.m_ViewH / 2;
    const std::optional<PicturePoint> centre = MapCursorToPicture(camera, quad, {cx, cy});
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->u, 0.5, 0.02);
    EXPECT_NEAR(centre->v, 0.5, 0.02);
    // The picture's left-bottom corner: unrotated at (-50, -25) pixels from
    // the centre (y down on the screen), a quarter turn puts it at (25, 50).
    const bool turned = rotation != 0;
    const std::optional<PicturePoint> corner =
        MapCursorToPicture(camera, quad, {cx + (turned ? 25 : -50), cy + (turned ? 50 : 25)});
    ASSERT_TRUE(corner.has_value());
    EXPECT_NEAR(corner->u, 0.0, 0.02);
    EXPECT_NEAR(corner->v, 0.0, 0.02);
  }
  EXPECT_FALSE(MapCursorToPicture(camera, PictureQuad{0, 0, 0, 0, 1}, {0, 0}).has_value());
}

TEST(Loupe, EdgeTextureCoordinatesCircleThePicturePoint) {
  const PicturePoint at{0.5, 0.25, 0, 0};
  LoupeLens lens;  // zoom 0.05: k = 0.5 / camera zoom
  const LoupeTexCoord east = LoupeEdgeTexCoord(0, at, lens, 2.0, 0.8, 0.6, 1.5);
  EXPECT_NEAR(east.s, 0.25 * 1.5 + 0.4, 1e-12);
  EXPECT_NEAR(east.t, 0.15, 1e-12);
  const LoupeTexCoord north = LoupeEdgeTexCoord(270, at, lens, 2.0, 0.8, 0.6, 1.5);
  EXPECT_NEAR(north.s, 0.4, 1e-12);
  EXPECT_NEAR(north.t, 0.25 + 0.15, 1e-12);
}

}  // namespace
}  // namespace view
