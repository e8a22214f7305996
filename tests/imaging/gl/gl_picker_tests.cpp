// Selection-mode picking on a real context: every element of a band far
// larger than the first buffer is found, the nearer and the later of equal
// depths win, and a pick leaves the render mode, the matrices and the picture
// as they were.
#include "imaging/gl/gl_picker.h"

#include <gtest/gtest.h>

#include <GL/glu.h>

#include "imaging/gl/gl_projection.h"
#include "imaging/gl/glx_test_context.h"

namespace {

constexpr int kSize = 64;

class GlPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl_.Ready()) GTEST_SKIP() << "no GL context";
  }
  // A pixel-space orthographic projection over the window, through a pick box
  // of w x h round window point (x, y).
  static void PickProjection(double x, double y, double w, double h) {
    GLint viewport[4] = {0, 0, kSize, kSize};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x, y, w, h, viewport);
    glOrtho(0, kSize, 0, kSize, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  // A square of side 4 at (x, y), clockwise, at depth z (nearer when larger).
  static void Square(int name, double x, double y, double z) {
    glPushName(static_cast<GLuint>(name));
    glBegin(GL_QUADS);
    glVertex3d(x, y + 4, z);
    glVertex3d(x + 4, y + 4, z);
    glVertex3d(x + 4, y, z);
    glVertex3d(x, y, z);
    glEnd();
    glPopName();
  }

  GlxTestContext gl_{kSize, kSize};
  GlPicker picker_;
};

TEST_F(GlPickerTest, BandOverThousandsOfElementsFindsEveryOne) {
  // 3000 elements make 15000 words of hit records, well past the first buffer.
  const std::vector<SelectHit> hits = picker_.Pick([] {
    PickProjection(32, 32, 40, 40);
    for (int i = 0; i < 3000; ++i) Square(i, 30, 30, 0);
  });
  ASSERT_EQ(hits.size(), 3000u);
  const std::vector<int> names = HitNames(hits);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(names[static_cast<std::size_t>(i)], i);
  EXPECT_GT(picker_.BufferWords(), GlPicker::kStartWords);
  GLint mode = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  EXPECT_EQ(mode, GL_RENDER);
}

TEST_F(GlPickerTest, NearerWinsAndOfEqualDepthsTheLaterOne) {
  const struct {
    const char* name;
    double z_first, z_second;
    int expected;
  } kCases[] = {
      {"equal depths", 0, 0, 2},
      {"the first nearer", 5, 0, 1},
      {"the second nearer", 0, 5, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    glEnable(GL_DEPTH_TEST);
    const auto hits = picker_.Pick([&] {
      PickProjection(10, 10, 3, 3);
      Square(1, 8, 8, c.z_first);
      Square(2, 8, 8, c.z_second);
      Square(3, 40, 40, 0);  // outside the box
    });
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(NearestHitName(hits), c.expected);
  }
}

TEST_F(GlPickerTest, APickLeavesMatricesStateAndPictureUnchanged) {
  auto paint = [] {
    const GlMatrix ortho = {2.0 / kSize, 0, 0, 0, 0, 2.0 / kSize, 0, 0, 0, 0, -0.01, 0,
                            -1, -1, 0, 1};
    const GlMatrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    LoadAreaProjection({0, 0, kSize, kSize}, ortho, &identity);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glColor3d(1, 0, 0);
    Square(0, 10, 10, 0);
    glEnable(GL_LIGHTING);
  };
  paint();
  const std::vector<std::uint8_t> before = gl_.ReadAll();
  GLdouble projection_before[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection_before);

  const auto hits = picker_.Pick([] {
    PickProjection(12, 12, 3, 3);
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Square(7, 10, 10, 0);
  });
  EXPECT_EQ(NearestHitName(hits), 7);

  GLdouble projection_after[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection_after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(projection_after[i], projection_before[i]);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(gl_.ReadAll(), before) << "the pick drew into the picture";
  paint();
  EXPECT_EQ(gl_.ReadAll(), before);
}

}  // namespace
