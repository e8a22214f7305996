// The view's draw passes under a real display: the free-placement scene
// fills the visible items and draws their thumbnails through the atlas, a
// frame's uploads are bounded, and a still screen uploads nothing once its
// cells are in.
#include "view/ui/view_passes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "catalog/picture_db_test_access.h"
#include "imaging/gl/atlas_upload.h"
#include "view/thumbnail_atlas.h"
#include "view/ui/picture_view.h"
#include "view/ui/scene_painter.h"
#include "view/ui/view_fixture.h"

namespace {

// Forwards to the real atlas upload and counts the cells it replaces.
class CountingUpload : public TextureUpload {
 public:
  CountingUpload(CTextureSet& textures, int size, int& count) : m_Gl(textures, size), m_Count(count) {}
  void ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) override {
    ++m_Count;
    m_Gl.ReplaceBgr(x, y, width, height, bgr);
  }

 private:
  GlAtlasUpload m_Gl;
  int& m_Count;
};

class ViewPassesTest : public view_test::PictureViewTest {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    PictureViewTest::SetUp();
  }
  // The view shown and started, its passes counting their uploads.
  bool StartView() {
    if (!ShowAndStartGl()) return false;
    view::ui::ViewPassOptions options;
    options.upload = [this](view::ui::DrawContext& context) {
      return std::make_unique<CountingUpload>(context.gl.textures, context.gl.texture_size,
                                              uploads_);
    };
    options.more_frames = [this] { ++frames_asked_; };
    view::ui::PlugViewPasses(*view_->Painter(), view_->KeywordPalette(), std::move(options));
    return view_->Canvas()->MakeCurrent();
  }
  void PlacePictures(int count) { view_test::PlacePictures(*view_, count); }
  int uploads_ = 0;
  int frames_asked_ = 0;
};

// 300 items need more cells than one page of the atlas holds, and more than
// one frame uploads: the first frame asks for the frames that bring the rest.
TEST_F(ViewPassesTest, AStillScreenUploadsNothingOnceItsCellsAreIn) {
  ASSERT_TRUE(StartView());
  ASSERT_EQ(view_->Db().CellsPerSide(), 16);
  view_->Settings().PictureDrawMode = 0;
  view::ui::CScenePainter& painter = *view_->Painter();
  constexpr int kPerFrame = view::UploadBudget::kCellsPerFrame;
  for (const int count : {5, 300}) {
    SCOPED_TRACE(count);
    PlacePictures(count);
    uploads_ = 0;
    frames_asked_ = 0;
    painter.DrawScene(true);
    EXPECT_EQ(view_->State().m_VisibleItems.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(uploads_, std::min(count, kPerFrame));
    int frames = 1;
    while (frames_asked_ > 0 && frames < 20) {
      frames_asked_ = 0;
      painter.DrawScene(true);
      ++frames;
    }
    EXPECT_EQ(uploads_, count);
    EXPECT_EQ(frames, (count + kPerFrame - 1) / kPerFrame);
    uploads_ = 0;
    painter.DrawScene(true);
    EXPECT_EQ(uploads_, 0);
    EXPECT_EQ(frames_asked_, 0);
  }
}

TEST_F(ViewPassesTest, TheSceneDrawsTheThumbnailsOverTheClearColour) {
  ASSERT_TRUE(StartView());
  view_->Settings().PictureDrawMode = 0;
  view_->Settings().m_PaneMode = 0;
  view_->State().m_Camera.SetPaneMargins(0, 0, 0);
  PlacePictures(1);  // black pixels in the middle
  view_->Painter()->DrawScene(true);
  const view::CViewCamera& camera = view_->State().m_Camera;
  const int x = camera.m_MarginLeft +
                static_cast<int>(camera.WorldToPixels(
                    view_->Db().Records()[0].TimeKey() - camera.m_Left));
  std::uint8_t centre[3] = {}, corner[3] = {};
  glReadBuffer(GL_BACK);
  // Beside the centre, off any diagonal mark.
  glReadPixels(x + 8, camera.m_ClientH / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, centre);
  glReadPixels(2, 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corner);
  EXPECT_LT(centre[0] + centre[1] + centre[2], 60);
  EXPECT_GT(corner[0] + corner[1] + corner[2], 300);
}

}  // namespace
