// The thumbnail pass on a real context through the main area's projection:
// a square shows its atlas cell upright where the camera puts it, an item
// without pixels is drawn grey, the frame colours follow the state, and the
// pick quads find the item drawn there without changing the picture.
#include "layouts/gl/thumbnail_pass.h"

#include <gtest/gtest.h>

#include "imaging/gl/gl_picker.h"
#include "imaging/gl/glx_test_context.h"
#include "layouts/gl/load_setup.h"

namespace {

constexpr int kW = 160, kH = 120;
constexpr int kAtlas = 256;  // 2 x 2 cells

class ThumbnailPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl_.Ready()) GTEST_SKIP() << "no GL context";
    camera_.m_MarginLeft = camera_.m_MarginRight = camera_.m_MarginTop =
        camera_.m_MarginBottom = 0;
    camera_.SetClientSize(kW, kH);
    camera_.m_CenterX = 100.0;
    camera_.m_CenterY = 0.0;
    camera_.Recalc();
    atlas_ = gl_.MakeTexture(kAtlas);
    // Cell 1 (column 1, row 0): bottom half blue, top half red, rows bottom first.
    std::vector<std::uint8_t> bgr(128 * 128 * 3);
    for (int row = 0; row < 128; ++row)
      for (int x = 0; x < 128; ++x) {
        std::uint8_t* p = &bgr[static_cast<std::size_t>((row * 128 + x) * 3)];
        p[0] = row < 64 ? 255 : 0;
        p[2] = row < 64 ? 0 : 255;
      }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 128, 0, 128, 128, GL_BGR, GL_UNSIGNED_BYTE, bgr.data());
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // A shape in the middle of the main area covering half its width.
  layouts::ThumbnailShape Shape(int index) const {
    catalog::DbRecord r;
    r.m_Kind = catalog::kKindOtherFile;
    r.m_Time = 100 * 86400;
    r.m_Scale = 1.0f;
    r.m_FileExists = 1;
    layouts::ThumbnailScene scene;
    scene.scale_days = (camera_.m_Right - camera_.m_Left) / 2;
    layouts::ThumbnailShape s;
    EXPECT_TRUE(layouts::LayoutThumbnail(r, index, layouts::ThumbnailState::kPlain, scene, s));
    return s;
  }
  void Paint(const std::vector<layouts::ThumbnailShape>& shapes, bool has_pixels) {
    gl_.Clear(0.9f, 0.9f, 0.9f);
    LoadSetup(view::MainProjection(camera_));
    layouts::DrawThumbnails(
        shapes, atlas_,
        [&](int, layouts::AtlasRect& r) {
          r = {128.0f / kAtlas, 0.0f, 1.0f, 128.0f / kAtlas};
          return has_pixels;
        },
        {});
  }

  GlxTestContext gl_{kW, kH};
  view::CViewCamera camera_;
  GLuint atlas_ = 0;
};

TEST_F(ThumbnailPassTest, SquareShowsItsCellUprightWhereTheCameraPutsIt) {
  Paint({Shape(5)}, true);
  const auto top = gl_.ReadPixel(kW / 2, kH / 2 + 10);
  const auto bottom = gl_.ReadPixel(kW / 2, kH / 2 - 10);
  const auto outside = gl_.ReadPixel(5, 5);
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[2], 50);
  EXPECT_GT(bottom[2], 200);
  EXPECT_LT(bottom[0], 50);
  EXPECT_EQ(outside, (std::array<int, 3>{230, 230, 230}));
}

TEST_F(ThumbnailPassTest, ItemWithoutPixelsIsDrawnMidGrey) {
  Paint({Shape(5)}, false);
  const auto centre = gl_.ReadPixel(kW / 2, kH / 2);
  for (const int c : centre) EXPECT_NEAR(c, 128, 2);
}

TEST_F(ThumbnailPassTest, PickFindsTheItemDrawnAndLeavesThePicture) {
  layouts::ThumbnailShape left = Shape(3);
  left.x -= 0.4 * (camera_.m_Right - camera_.m_Left);
  const std::vector<layouts::ThumbnailShape> shapes = {left, Shape(8)};
  Paint(shapes, true);
  const std::vector<std::uint8_t> before = gl_.ReadAll();
  GlPicker picker;
  auto pick = [&](double x, double y) {
    return NearestHitName(picker.Pick([&] {
      LoadSetup(view::MainPick(camera_, x, y, 3, 3));
      glEnable(GL_DEPTH_TEST);
      layouts::DrawThumbnailPickQuads(shapes);
    }));
  };
  EXPECT_EQ(pick(kW / 2, kH / 2), 8);
  EXPECT_EQ(pick(kW / 2 - 0.4 * kW, kH / 2), 3);
  EXPECT_EQ(pick(kW / 2, 3), -1);
  EXPECT_EQ(gl_.ReadAll(), before);
  Paint(shapes, true);
  EXPECT_EQ(gl_.ReadAll(), before) << "a paint after a pick differs";
}

TEST_F(ThumbnailPassTest, TiltedAndRotatedSquaresArePickedWhereDrawn) {
  layouts::ThumbnailShape s = Shape(4);
  s.rotation = 30;
  s.tilt = 60;
  s.w_left = 1 / (1 + 60 * 0.0015);
  s.w_right = 1 / (1 - 60 * 0.0015);
  Paint({s}, false);
  GlPicker picker;
  int agree = 0, checked = 0;
  for (int y = 4; y < kH; y += 8)
    for (int x = 4; x < kW; x += 8) {
      const bool drawn = gl_.ReadPixel(x, kH - 1 - y)[0] < 200;
      const int name = NearestHitName(picker.Pick([&] {
        LoadSetup(view::MainPick(camera_, x, y, 1, 1));
        layouts::DrawThumbnailPickQuads({s});
      }));
      ++checked;
      if (drawn == (name == 4)) ++agree;
    }
  // Only pixels on the square's edge may disagree.
  EXPECT_GT(agree, checked * 97 / 100);
}

// The pass sends neighbouring squares to GL together; where squares overlap at
// the same depth the later one still covers the earlier one's frame.
TEST_F(ThumbnailPassTest, ALaterSquareCoversAnEarlierOnesFrame) {
  const double width = camera_.m_Right - camera_.m_Left;
  layouts::ThumbnailShape first = Shape(1), second = Shape(2);
  first.x -= width / 8;
  first.frame_width = 4;
  second.x += width / 8;  // its left half lies over the first's right half
  Paint({first, second}, true);
  // The first's right edge, inside the second's top (red) half.
  const auto over_edge = gl_.ReadPixel(kW / 2 + kW / 8, kH / 2 + 10);
  EXPECT_GT(over_edge[0], 200);
  EXPECT_LT(over_edge[1], 50);
  // The first's left edge lies under nothing: its frame shows.
  const auto left_edge = gl_.ReadPixel(kW / 2 - 3 * kW / 8, kH / 2 + 10);
  EXPECT_LT(left_edge[0], 40);
}

// A square among neighbours is drawn exactly as it is drawn alone, whatever
// its state, its marks and whether it has pixels.
TEST_F(ThumbnailPassTest, ASquareAmongNeighboursDrawsAsItDoesAlone) {
  const double width = camera_.m_Right - camera_.m_Left;
  const struct {
    const char* name;
    layouts::ThumbnailState state;
    bool missing, has_pixels;
  } kCases[] = {{"plain", layouts::ThumbnailState::kPlain, false, true},
                {"selected", layouts::ThumbnailState::kSelected, false, true},
                {"locked, missing", layouts::ThumbnailState::kSelectedLocked, true, true},
                {"no pixels, missing", layouts::ThumbnailState::kPlain, true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto small = [&](int index, double dx, double dy) {
      catalog::DbRecord r;
      r.m_Kind = catalog::kKindOtherFile;
      r.m_Time = 100 * 86400;
      r.m_Scale = 1.0f;
      r.m_FileExists = c.missing ? 0 : 1;
      layouts::ThumbnailScene scene;
      scene.scale_days = width / 6;
      layouts::ThumbnailShape s;
      layouts::LayoutThumbnail(r, index, c.state, scene, s);
      s.x += dx * width;
      s.y += dy * width;
      return s;
    };
    const layouts::ThumbnailShape middle = small(1, 0, 0);
    Paint({middle}, c.has_pixels);
    const std::vector<std::uint8_t> alone = gl_.ReadAll();
    std::vector<layouts::ThumbnailShape> crowd = {small(2, -0.3, 0.2), small(3, 0.3, -0.2),
                                                  middle, small(4, -0.3, -0.2),
                                                  small(5, 0.3, 0.2)};
    Paint(crowd, c.has_pixels);
    const std::vector<std::uint8_t> among = gl_.ReadAll();
    // Compare the middle fifth of the window, where only the middle square lies.
    int differing = 0;
    for (int y = 2 * kH / 5; y < 3 * kH / 5; ++y)
      for (int x = 2 * kW / 5; x < 3 * kW / 5; ++x)
        for (int k = 0; k < 4; ++k) {
          const std::size_t at = static_cast<std::size_t>((y * kW + x) * 4 + k);
          if (alone[at] != among[at]) ++differing;
        }
    EXPECT_EQ(differing, 0);
    // A locked selection's frame on the square's left edge is magenta.
    bool magenta = false;
    for (int x = kW / 2 - kW / 12 - 3; x <= kW / 2 - kW / 12 + 3; ++x) {
      const auto p = gl_.ReadPixel(x, kH / 2 + 6);
      magenta = magenta || (p[0] > 150 && p[1] < 60 && p[2] > 150);
    }
    EXPECT_EQ(magenta, c.state == layouts::ThumbnailState::kSelectedLocked);
  }
}

}  // namespace

namespace {

TEST(ThumbnailPick, ClicksAtTheMainAreasEdgesWithMarginsHitTheItemsThere) {
  GlxTestContext gl(kW, kH);
  if (!gl.Ready()) GTEST_SKIP() << "no GL context";
  const struct {
    const char* name;
    int left, right, top, bottom;
  } kMargins[] = {{"margins on every side", 30, 20, 15, 25},
                  {"no top or bottom margin", 30, 20, 0, 0}};
  for (const auto& m : kMargins) {
    SCOPED_TRACE(m.name);
    view::CViewCamera camera;
    camera.m_MarginLeft = m.left;
    camera.m_MarginRight = m.right;
    camera.m_MarginTop = m.top;
    camera.m_MarginBottom = m.bottom;
    camera.SetClientSize(kW, kH);
    camera.m_CenterX = 100.0;
    camera.Recalc();
    // Small squares in the main area's top-left and bottom-right corners.
    const double side = (camera.m_Right - camera.m_Left) / 20;
    auto corner = [&](int index, double x, double y) {
      layouts::ThumbnailShape s;
      s.index = index;
      s.x = x;
      s.y = y;
      s.scale_x = s.scale_y = side;
      return s;
    };
    const std::vector<layouts::ThumbnailShape> shapes = {
        corner(1, camera.m_Left + side / 2, camera.m_Top - side / 2),
        corner(2, camera.m_Right - side / 2, camera.m_Bottom + side / 2)};
    GlPicker picker;
    auto pick = [&](double x, double y) {
      return NearestHitName(picker.Pick([&] {
        LoadSetup(view::MainPick(camera, x, y, 1, 1));
        layouts::DrawThumbnailPickQuads(shapes);
      }));
    };
    EXPECT_EQ(pick(m.left + 1, m.top + 1), 1) << "top row";
    EXPECT_EQ(pick(kW - m.right - 2, kH - m.bottom - 2), 2) << "bottom row";
    EXPECT_EQ(pick(kW / 2, kH / 2), -1);
  }
}

}  // namespace
