// The view on GL under a real display: the start once the frame is shown,
// a start that fails, the device pixels under a scale factor, and a
// cross-fade that blends the old screen (from the last-frame texture) into
// the new one. Software GL keeps the pixels exact.
#include "view/ui/view_canvas.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "platform/dialogs.h"
#include "res/message_texts.h"
#include "view/ui/picture_view.h"
#include "view/ui/scene_painter.h"
#include "view/ui/view_fixture.h"

namespace {

using view_test::PictureViewTest;
using view_test::ReadAll;

class ViewCanvasTest : public PictureViewTest {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    PictureViewTest::SetUp();
  }
  void TearDown() override {
    view::ui::ViewCanvas::SetStartFailsForTest(false);
    view::ui::ViewCanvas::SetContentScaleForTest(0.0);
    PictureViewTest::TearDown();
  }
  // The view in a shown frame of width x height client pixels.
  bool ShowView(int width = 400, int height = 300) {
    if (!CreateView()) return false;
    frame_->SetClientSize(width, height);
    frame_->Show();
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    return true;
  }
  std::array<int, 3> Pixel(int x, int y) {
    std::array<std::uint8_t, 3> p{};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p.data());
    return {p[0], p[1], p[2]};
  }
};

// A scene of one colour over the whole client.
view::ui::DrawPass Fill(float r, float g, float b) {
  return [r, g, b](view::ui::DrawContext&) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  };
}

TEST_F(ViewCanvasTest, GlStartsOnceTheFrameIsShownAndHandsTheTextureSizeOn) {
  ASSERT_TRUE(CreateView());
  view::ui::ViewCanvas* canvas = view_->Canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->GlReady());
  frame_->Show();
  for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
  ASSERT_TRUE(view_->StartGl());
  EXPECT_TRUE(canvas->GlReady());
  const int t = canvas->TextureSize();
  EXPECT_GE(t, 128);
  EXPECT_LE(t, 2048);
  EXPECT_EQ(view_->Db().AtlasSize(), t);
  EXPECT_TRUE(canvas->Gl().textures.IsCreated());
  EXPECT_TRUE(canvas->Gl().last_frame.IsCreated());
  EXPECT_EQ(canvas->Gl().text.Width(), t);
  EXPECT_EQ(canvas->Gl().text.Height(), 64);
  view_->TearDown();
  // The textures went while the context was current, then the context.
  EXPECT_FALSE(canvas->GlReady());
  EXPECT_FALSE(canvas->Gl().textures.IsCreated());
  EXPECT_FALSE(canvas->MakeCurrent());
}

TEST_F(ViewCanvasTest, AFailedGlStartIsReportedAndWritesNothingBack) {
  // A catalogue and a backup from an earlier run.
  ASSERT_TRUE(CreateView());
  view_->TearDown();
  frame_->DestroyChildren();
  prog_.Write("morvu_dat.csv", "the last good backup\n");
  const std::string ini = ReadAll(prog_ / "MorVu.ini");
  const std::string index = ReadAll(prog_ / "morvu_idx.dat");
  responder_.messages.clear();

  view::ui::ViewCanvas::SetStartFailsForTest(true);
  ASSERT_TRUE(ShowView());
  EXPECT_FALSE(view_->StartGl());
  EXPECT_TRUE(view_->StartFailed());
  ASSERT_EQ(responder_.messages.size(), 1u);
  EXPECT_EQ(responder_.messages[0].text, res::Msg(62070));
  EXPECT_EQ(responder_.messages[0].icon, platform::MsgIcon::kError);
  view_->TearDown();
  EXPECT_EQ(ReadAll(prog_ / "morvu_dat.csv"), "the last good backup\n");
  EXPECT_EQ(ReadAll(prog_ / "MorVu.ini"), ini);
  EXPECT_EQ(ReadAll(prog_ / "morvu_idx.dat"), index);
}

TEST_F(ViewCanvasTest, UnderAScaleFactorTheCameraAndPointsAreInDevicePixels) {
  view::ui::ViewCanvas::SetContentScaleForTest(2.0);
  ASSERT_TRUE(ShowView());
  ASSERT_TRUE(view_->StartGl());
  view::ui::ViewCanvas* canvas = view_->Canvas();
  const wxSize logical = canvas->GetClientSize();
  ASSERT_GT(logical.x, 0);
  const view::CViewCamera& camera = view_->State().m_Camera;
  EXPECT_EQ(camera.m_ClientW, 2 * logical.x);
  EXPECT_EQ(camera.m_ClientH, 2 * logical.y);
  EXPECT_EQ(canvas->ToDevice(wxPoint(10, 21)), wxPoint(20, 42));
  // The main area's viewport spans the device pixels.
  view_->Settings().m_PaneMode = 0;
  view_->State().m_Camera.SetPaneMargins(0, 0, 0);
  int scene_viewport[4] = {};
  view_->Painter()->Passes().scene = [&](view::ui::DrawContext&) {
    glGetIntegerv(GL_VIEWPORT, scene_viewport);
  };
  ASSERT_TRUE(canvas->MakeCurrent());
  view_->Painter()->DrawScene(true);
  EXPECT_EQ(scene_viewport[2], 2 * logical.x);
  EXPECT_EQ(scene_viewport[3], 2 * logical.y);
}

TEST_F(ViewCanvasTest, ACrossFadeBlendsTheLastScreenIntoTheNewOne) {
  ASSERT_TRUE(ShowView());
  view_->Settings().m_CHECK_FADE_EFFECT = 1;
  view_->Settings().m_EDIT_FADETIME = 200;
  view_->Settings().bCalendar = 0;  // the open calendar panel would cover the probe
  ASSERT_TRUE(view_->StartGl());
  view::ui::CScenePainter& painter = *view_->Painter();
  // Two plain red frames: the first two paints never fade.
  painter.Passes().scene = Fill(1.0f, 0.0f, 0.0f);
  painter.PaintScene(false);
  painter.PaintScene(false);
  ASSERT_GE(painter.PaintCount(), 2);

  // The clock reads the start, then half the fade time, then its end.
  std::vector<std::uint64_t> ticks = {1000, 1100, 1200};
  std::size_t next = 0;
  painter.SetClock([&] { return ticks[std::min(next++, ticks.size() - 1)]; });
  std::vector<double> alphas;
  std::vector<std::array<int, 3>> mid;
  const view::CViewCamera& camera = view_->State().m_Camera;
  painter.SetFrameProbe([&](double alpha) {
    alphas.push_back(alpha);
    mid.push_back(Pixel(camera.m_MarginLeft + camera.m_ViewW / 2, camera.m_ViewH / 2));
  });
  painter.Passes().scene = Fill(0.0f, 0.0f, 1.0f);
  view_->State().m_TransitionPending = 1;
  painter.PaintScene(false);

  EXPECT_EQ(view_->State().m_TransitionPending, 0);
  ASSERT_EQ(alphas.size(), 1u);
  EXPECT_DOUBLE_EQ(alphas[0], 0.5);
  // Half red, half blue: the old screen came back, not black.
  EXPECT_NEAR(mid[0][0], 128, 3);
  EXPECT_EQ(mid[0][1], 0);
  EXPECT_NEAR(mid[0][2], 128, 3);
  // The frame after the fade is the new scene itself.
  ASSERT_TRUE(view_->Canvas()->MakeCurrent());
  painter.DrawScene(true);
  EXPECT_EQ(Pixel(camera.m_MarginLeft + camera.m_ViewW / 2, camera.m_ViewH / 2),
            (std::array<int, 3>{0, 0, 255}));
}

TEST_F(ViewCanvasTest, AClientLargerThanTheTexturesTurnsTheFadeOffForGood) {
  // The smallest texture size the settings can ask for, and a client wider.
  Settings("m_CHECK_CONFIG_VIDEO=1\nm_CONFIG_VIDEO_NUM=4\nm_CHECK_FADE_EFFECT=1\n");
  ASSERT_TRUE(ShowView(1200, 300));
  ASSERT_TRUE(view_->StartGl());
  if (view_->Canvas()->TextureSize() >= view_->State().m_Camera.m_ClientW)
    GTEST_SKIP() << "the card's textures are larger than the screen";
  view::ui::CScenePainter& painter = *view_->Painter();
  painter.PaintScene(false);
  painter.PaintScene(false);
  view_->State().m_TransitionPending = 1;
  int probes = 0;
  painter.SetFrameProbe([&](double) { ++probes; });
  painter.PaintScene(false);
  EXPECT_EQ(probes, 0);
  EXPECT_EQ(view_->Settings().m_CHECK_FADE_EFFECT, 0);
  EXPECT_EQ(view_->State().m_TransitionPending, 0);
}

}  // namespace
