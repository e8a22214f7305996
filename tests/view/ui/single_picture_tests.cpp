// The single-picture view under a real display: a JPEG of the catalogue
// opened (through the worker and at once), shown fitted, left again; the
// failures of a load; stepping with the prefetch; and a close of the window
// while the worker still decodes.
#include "view/ui/single_picture.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "imaging/jpeg_writer.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "view/loader_fixture.h"
#include "view/ui/picture_view.h"
#include "view/ui/scene_painter.h"
#include "view/ui/view_fixture.h"

namespace {

// The test's decoder seen through one the view owns, so the test's outlives
// the view.
class ForwardingDecoder : public view::PictureDecoder {
 public:
  explicit ForwardingDecoder(view::PictureDecoder& to) : to_(to) {}
  view::DecodedPicture Decode(const std::string& path, view::ShownSize shown, int edge) override {
    return to_.Decode(path, shown, edge);
  }

 private:
  view::PictureDecoder& to_;
};

// A 320 x 240 JPEG: the left half red, the right half blue.
std::string RedBlueJpeg() {
  auto fill = [](int, unsigned char* row) {
    for (int x = 0; x < 320; ++x) {
      const bool left = x < 160;
      row[x * 3] = left ? 230 : 20;
      row[x * 3 + 1] = 20;
      row[x * 3 + 2] = left ? 20 : 230;
    }
  };
  const std::vector<std::uint8_t> bytes = jpeg_writer::WriteRgbJpeg(320, 240, 95, fill);
  return std::string(bytes.begin(), bytes.end());
}

class SinglePictureTest : public view_test::PictureViewTest {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    PictureViewTest::SetUp();
  }
  // The view shown and started, without side panes, with `count` pictures.
  bool StartView(int count) {
    if (!CreateView()) return false;
    frame_->SetClientSize(640, 480);
    frame_->Show();
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    if (!view_->StartGl()) return false;
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      const std::string name = "photo" + std::to_string(i) + ".jpg";
      pics_.Write(name, RedBlueJpeg());
      paths.push_back(pics_ / name);
    }
    if (!view_->ImportPaths(paths, false)) return false;
    view_->Settings().m_PaneMode = 0;
    view_->State().m_Camera.SetPaneMargins(0, 0, 0);
    return view_->Db().GetRecordCount() == count;
  }
  view::ui::CSinglePicture& Single() { return *view_->SinglePicture(); }
  // Polls as the timer would until the load is done; false after 5 s.
  bool WaitForLoad() {
    for (int i = 0; i < 1000 && !Single().LoaderDone(); ++i) {
      Single().PollLoader();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Single().LoaderDone();
  }
  // The colour of the back buffer at a client point (y downwards).
  std::array<int, 3> PixelAt(int x, int y) {
    std::uint8_t p[3] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, view_->State().m_Camera.m_ClientH - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }
  std::vector<std::array<int, 3>> Row(int y) {
    std::vector<std::array<int, 3>> row;
    for (int x = 0; x < 640; ++x) row.push_back(PixelAt(x, y));
    return row;
  }
  void UseFakeDecoder() { Single().SetDecoderForTest(std::make_unique<ForwardingDecoder>(fake_)); }
  std::string Path(int record) {
    std::string path;
    view_->Db().GetPath(record, path);
    return path;
  }

  loadertest::FakeDecoder fake_;
};

TEST_F(SinglePictureTest, OpensAPictureShowsItFittedAndReturnsToTheList) {
  ASSERT_TRUE(StartView(1));
  for (int zoom_effect : {1, 0}) {
    SCOPED_TRACE(zoom_effect);
    view_->SetViewMode(settings::kModeNewest);
    view_->Settings().m_ZoomEffect = zoom_effect;
    Single().Open(0);
    // With the zoom effect the worker loads; without it the load is done at once.
    EXPECT_EQ(Single().LoaderDone(), zoom_effect == 0);
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(view_->Settings().PictureDrawMode, settings::kModeSinglePicture);
    EXPECT_EQ(view_->State().m_ReturnMode, settings::kModeNewest);
    EXPECT_EQ(view_->State().m_CurrentRecord, 0);
    EXPECT_EQ(Single().Slots().Current().m_UsedWidth, 320);
    EXPECT_EQ(Single().Slots().Current().m_UsedHeight, 240);

    ASSERT_TRUE(view_->Canvas()->MakeCurrent());
    view_->Painter()->DrawScene(true);
    // The picture fills the 640 x 480 main area: red on the left, blue on the right.
    const std::array<int, 3> left = PixelAt(160, 240), right = PixelAt(480, 240);
    EXPECT_GT(left[0], 180);
    EXPECT_LT(left[2], 80);
    EXPECT_LT(right[0], 80);
    EXPECT_GT(right[2], 180);

    Single().Leave();
    EXPECT_EQ(view_->Settings().PictureDrawMode, settings::kModeNewest);
    EXPECT_EQ(view_->State().m_ShrinkTransition, 0);
  }
}

// The fly-in starts from the cell the list drew; opened from the single
// picture itself the worker loads without one. Either way it ends with the load.
TEST_F(SinglePictureTest, TheThumbnailFliesInFromItsCellWhileTheWorkerLoads) {
  ASSERT_TRUE(StartView(1));
  UseFakeDecoder();
  fake_.Add(Path(0), 64, 48);
  view_->SetViewMode(settings::kModeNewest);
  for (const bool from_list : {true, false}) {
    SCOPED_TRACE(from_list);
    fake_.Close();
    Single().Open(0);
    EXPECT_FALSE(Single().LoaderDone());
    EXPECT_EQ(Single().FlyInRunning(), from_list);
    fake_.Open();
    ASSERT_TRUE(WaitForLoad());
    EXPECT_FALSE(Single().FlyInRunning());
    EXPECT_EQ(view_->Settings().PictureDrawMode, settings::kModeSinglePicture);
    EXPECT_EQ(view_->State().m_ReturnMode, settings::kModeNewest);
  }
}

// Enter opens the first selected picture from a list; Enter or Escape
// returns to it.
TEST_F(SinglePictureTest, EnterOpensTheSelectedPictureAndEnterOrEscapeGoBack) {
  ASSERT_TRUE(StartView(2));
  view_->Settings().m_ZoomEffect = 0;
  view_->SetViewMode(settings::kModeOldest);
  for (const int back : {res::cmd::kToday, res::cmd::kEscape}) {
    SCOPED_TRACE(back);
    view_->State().m_Selection = {1};
    ASSERT_TRUE(router_.Execute(res::cmd::kToday));
    EXPECT_EQ(view_->Settings().PictureDrawMode, settings::kModeSinglePicture);
    EXPECT_EQ(view_->State().m_CurrentRecord, 1);
    ASSERT_TRUE(router_.Execute(back));
    EXPECT_EQ(view_->Settings().PictureDrawMode, settings::kModeOldest);
  }
}

TEST_F(SinglePictureTest, AStoredSizeThatIsWrongIsCorrectedAtTheFirstDraw) {
  ASSERT_TRUE(StartView(1));
  catalog::DbRecord record;
  ASSERT_TRUE(view_->Db().GetRecord(0, record));
  record.m_Height = 0;  // as a damaged catalogue might hold it
  view_->Db().SetRecord(0, record);
  view_->Settings().m_ZoomEffect = 0;
  Single().Open(0);
  ASSERT_EQ(view_->Settings().PictureDrawMode, settings::kModeSinglePicture);
  ASSERT_TRUE(view_->Canvas()->MakeCurrent());
  view_->Painter()->DrawScene(true);
  ASSERT_TRUE(view_->Db().GetRecord(0, record));
  EXPECT_EQ(record.m_Width, 320);
  EXPECT_EQ(record.m_Height, 240);
}

TEST_F(SinglePictureTest, AMissingFileIsReportedAndTheViewStays) {
  ASSERT_TRUE(StartView(1));
  view_->SetViewMode(settings::kModeOldest);
  const std::string path = Path(0);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  responder_.messages.clear();
  Single().Open(0);
  EXPECT_TRUE(Single().LoaderDone());
  ASSERT_EQ(responder_.messages.size(), 1u);
  EXPECT_EQ(responder_.messages[0].text, path + res::Msg(res::msg::kOpenPictureMissing));
  EXPECT_EQ(view_->Settings().PictureDrawMode, settings::kModeOldest);
}

// The file is there when the open starts; the worker then finds it gone,
// damaged, or too large to hold in memory.
TEST_F(SinglePictureTest, ALoadThatFailsInTheWorkerLeavesTheViewAsItWas) {
  ASSERT_TRUE(StartView(1));
  UseFakeDecoder();
  const std::string path = Path(0);
  struct Case {
    std::string name;
    view::LoadFailure failure;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"deleted meanwhile", view::LoadFailure::kMissingFile,
       res::FormatMsg(res::msg::kPictureMissing, path.c_str())},
      {"30000 x 20000", view::LoadFailure::kTooLarge,
       res::FormatStr(res::str::kPictureTooLarge, path.c_str(), 30000, 20000)},
      {"not decodable", view::LoadFailure::kNotDecodable, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->SetViewMode(settings::kModeNewest);
    fake_.Fail(path, c.failure, 30000, 20000);
    responder_.messages.clear();
    Single().Open(0);
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(view_->Settings().PictureDrawMode, settings::kModeNewest);
    if (c.message.empty()) {
      EXPECT_TRUE(responder_.messages.empty());
    } else {
      ASSERT_EQ(responder_.messages.size(), 1u);
      EXPECT_EQ(responder_.messages[0].text, c.message);
    }
  }
}

TEST_F(SinglePictureTest, StepsThroughThePicturesWithThePrefetch) {
  ASSERT_TRUE(StartView(3));
  UseFakeDecoder();
  for (int i = 0; i < 3; ++i) fake_.Add(Path(i), 200 + i, 100);
  view_->Settings().m_ZoomEffect = 0;
  Single().Open(0);
  ASSERT_EQ(view_->State().m_CurrentRecord, 0);
  EXPECT_EQ(fake_.Decodes(), 1);

  Single().Step(1);  // decodes 1, then prefetches 2
  EXPECT_EQ(view_->State().m_CurrentRecord, 1);
  EXPECT_EQ(Single().Slots().Current().m_UsedWidth, 201);
  EXPECT_EQ(fake_.Decodes(), 3);

  Single().Step(1);  // the prefetch hit: no decode
  EXPECT_EQ(view_->State().m_CurrentRecord, 2);
  EXPECT_EQ(Single().Slots().Current().m_UsedWidth, 202);
  EXPECT_EQ(fake_.Decodes(), 3);

  // Past the end: the message, and the picture stays.
  responder_.messages.clear();
  Single().Step(1);
  EXPECT_EQ(view_->State().m_CurrentRecord, 2);
  ASSERT_EQ(responder_.messages.size(), 1u);
  EXPECT_EQ(responder_.messages[0].text, res::Msg(res::msg::kNoMorePicturesEnd));

  // A picture that fails to load keeps the one shown current.
  fake_.Fail(Path(1), view::LoadFailure::kNotDecodable);
  Single().Step(-1);
  EXPECT_EQ(view_->State().m_CurrentRecord, 2);
  EXPECT_EQ(Single().Slots().Current().m_UsedWidth, 202);
}

TEST_F(SinglePictureTest, TheLoupeAndSmartMoveCommandsFollowTheirModes) {
  ASSERT_TRUE(StartView(1));
  namespace cmd = res::cmd;
  view_->SetViewMode(settings::kModeFreePlacement);
  EXPECT_FALSE(router_.Update(cmd::kLoupe).enabled);
  ASSERT_TRUE(router_.Execute(cmd::kSmartMove));
  EXPECT_EQ(view_->State().m_MouseMode, 17);
  EXPECT_TRUE(router_.Update(cmd::kSmartMove).checked);
  ASSERT_TRUE(router_.Execute(cmd::kSmartMove));
  EXPECT_EQ(view_->State().m_MouseMode, 0);

  view_->Settings().m_ZoomEffect = 0;
  Single().Open(0);
  ASSERT_EQ(view_->Settings().PictureDrawMode, settings::kModeSinglePicture);
  EXPECT_FALSE(router_.Update(cmd::kSmartMove).enabled);
  EXPECT_FALSE(Single().MoveLoupe({100, 100}));  // off
  ASSERT_TRUE(view_->Canvas()->MakeCurrent());
  view_->Painter()->DrawScene(true);
  const std::vector<std::array<int, 3>> plain = Row(240);
  ASSERT_TRUE(router_.Execute(cmd::kLoupe));
  EXPECT_TRUE(router_.Update(cmd::kLoupe).checked);
  EXPECT_FALSE(Single().MoveLoupe({320, 479 + 40}));  // below the picture
  EXPECT_TRUE(Single().MoveLoupe({320, 240}));
  // The loupe's circle (a fifth of the 480 pixels high view) about the
  // cursor changes the row across it; beyond it the picture is as before.
  ASSERT_TRUE(view_->Canvas()->MakeCurrent());
  view_->Painter()->DrawScene(true);
  const std::vector<std::array<int, 3>> loupe = Row(240);
  int changed_inside = 0;
  for (int x = 0; x < 640; ++x) {
    const bool inside = x > 320 - 100 && x < 320 + 100;
    if (!inside) EXPECT_EQ(loupe[x], plain[x]) << x;
    if (inside && loupe[x] != plain[x]) ++changed_inside;
  }
  EXPECT_GT(changed_inside, 0);
  ASSERT_TRUE(router_.Execute(cmd::kLoupe));
  EXPECT_FALSE(router_.Update(cmd::kLoupe).checked);
}

TEST_F(SinglePictureTest, TheWindowClosesWhileTheWorkerDecodes) {
  ASSERT_TRUE(StartView(1));
  UseFakeDecoder();
  fake_.Add(Path(0), 64, 64);
  fake_.Close();
  Single().Open(0);
  fake_.WaitForDecode();
  ASSERT_FALSE(Single().LoaderDone());
  // The close joins the worker, which finishes once the decode is let go.
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fake_.Open();
  });
  frame_->Destroy();
  frame_ = nullptr;
  view_ = nullptr;
  wxTheApp->ProcessIdle();
  release.join();
  EXPECT_EQ(fake_.Decodes(), 1);
}

}  // namespace
