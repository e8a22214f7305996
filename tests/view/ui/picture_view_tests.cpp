// The view's life cycle without the frame: creation with its failures, the
// start-up imports, and what the tear-down remembers. The view lives in a
// plain test frame with a host that records the status panes.
#include "view/ui/picture_view.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include "imaging/codecs/codec_fixture_files.h"
#include "platform/dialogs.h"
#include "platform/handoff_list.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "platform/temp_folder.h"
#include "platform/ui/wx_test_app.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "shell/command_router.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 24-bit BMP of 16 x 16 pixels.
std::string Bmp(int seed) {
  const int w = 16, h = 16;
  codec_files::Bytes pixels(static_cast<size_t>(w * 3 * h));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(((54 + i) * (seed + 5)) & 0xFF);
  const codec_files::Bytes b = codec_files::MakeBmp(w, h, 24, 0, 0, {}, pixels);
  return std::string(b.begin(), b.end());
}

class RecordingHost : public CPictureView::Host {
 public:
  bool CreateButtonBars(CPictureView&) override { return bars_ok; }
  void SetStatusPane(const std::string& text, int pane) override {
    if (pane >= 0 && pane < 3) panes[pane] = text;
  }
  bool bars_ok = true;
  std::string panes[3];
};

class PictureViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX_APP();
    platform::SetProgramFolderForTest(prog_.path());
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    frame_ = new wxFrame(nullptr, wxID_ANY, "view test");
    ready_ = true;
  }
  void TearDown() override {
    view_ = nullptr;
    if (frame_ != nullptr) frame_->Destroy();
    if (ready_) {
      wxTheApp->ProcessIdle();
      platform::Profile().Open(std::string());
      platform::SetProgramFolderForTest(std::string());
    }
  }

  void Settings(const std::string& program_data) {
    prog_.Write("MorVu.ini", "[ProgramData]\n" + program_data);
  }
  bool CreateView() {
    platform::Profile().Open(prog_ / "MorVu.ini");
    view_ = new CPictureView;
    return view_->Create(frame_, &host_, &router_);
  }
  std::string Folder(const TempFolder& f) const { return f.path().substr(0, f.path().size() - 1); }
  bool CsvHas(const std::string& path) const {
    return ReadAll(prog_ / "morvu_dat.csv").find(path) != std::string::npos;
  }

  TempFolder prog_;
  TempFolder pics_;
  platform::ScriptedResponder responder_;
  RecordingHost host_;
  shell::CommandRouter router_;
  wxFrame* frame_ = nullptr;
  CPictureView* view_ = nullptr;
  bool ready_ = false;
};

TEST_F(PictureViewTest, CreatesAndConnectsTheCatalogueInTheProgramFolder) {
  ASSERT_TRUE(CreateView());
  EXPECT_EQ(g_pView, view_);
  EXPECT_TRUE(view_->Db().IsConnected());
  EXPECT_TRUE(prog_.Exists("morvu_idx.dat"));
  EXPECT_TRUE(prog_.Exists("morvu_dat.dat"));
  EXPECT_TRUE(prog_.Exists("morvu_playlist"));
  ASSERT_NE(view_->m_TulexList, nullptr);
  ASSERT_NE(view_->m_MorvuList, nullptr);
  EXPECT_EQ(view_->m_TulexList->FullPath(), prog_ / "morvu_exp_tulex.dat");
  EXPECT_EQ(view_->m_MorvuList->FullPath(), prog_ / "morvu_exp_morvu.dat");
  // The view's commands reach the router at the view's level.
  EXPECT_TRUE(router_.HasHandler(32772));
  EXPECT_TRUE(router_.Update(32933).enabled);
  EXPECT_FALSE(router_.Update(33014).enabled);
  view_->TearDown();
  EXPECT_EQ(g_pView, nullptr);
  EXPECT_FALSE(router_.HasHandler(32772));
}

TEST_F(PictureViewTest, ACatalogueThatCannotBeMadeIsReportedAndFailsTheCreation) {
  // A catalogue with one record whose data file has gone.
  pics_.Write("kept.bmp", Bmp(1));
  ASSERT_TRUE(CreateView());
  ASSERT_TRUE(view_->ImportPaths({pics_ / "kept.bmp"}, false));
  view_->TearDown();
  ASSERT_TRUE(CsvHas(pics_ / "kept.bmp"));
  ASSERT_EQ(std::remove((prog_ / "morvu_dat.dat").c_str()), 0);
  responder_.messages.clear();

  EXPECT_FALSE(CreateView());
  ASSERT_FALSE(responder_.messages.empty());
  bool create_message = false;
  for (const auto& m : responder_.messages)
    create_message |= m.text == res::Msg(62082) && m.icon == platform::MsgIcon::kError;
  EXPECT_TRUE(create_message);
  // The rest of the creation still ran, and the tear-down leaves the backup
  // of the last good run as it was.
  EXPECT_NE(view_->m_MorvuList, nullptr);
  view_->TearDown();
  EXPECT_TRUE(CsvHas(pics_ / "kept.bmp"));
}

TEST_F(PictureViewTest, ABarThatCannotBeMadeFailsTheCreation) {
  Settings("LastExitX=20000.500000\nLastExitY=3.250000\nLastExitZoom=0.500000\n");
  host_.bars_ok = false;
  EXPECT_FALSE(CreateView());
  EXPECT_FALSE(view_->Db().IsConnected());
  // The failed start's tear-down keeps the place the last good run left.
  view_->TearDown();
  const std::string ini = ReadAll(prog_ / "MorVu.ini");
  for (const char* kept :
       {"LastExitX=20000.500000", "LastExitY=3.250000", "LastExitZoom=0.500000"}) {
    SCOPED_TRACE(kept);
    EXPECT_NE(ini.find(kept), std::string::npos) << ini;
  }
}

TEST_F(PictureViewTest, StartupImportsTheCommandLineThenBothLists) {
  pics_.Write("one.bmp", Bmp(1));
  pics_.Write("a b.bmp", Bmp(2));
  pics_.Write("-dash.bmp", Bmp(3));
  pics_.Write("tulex.bmp", Bmp(4));
  pics_.Write("morvu.bmp", Bmp(5));
  shell::CHandoffList tulex(prog_.path(), "tulex");
  tulex.Add(pics_ / "tulex.bmp");
  ASSERT_TRUE(tulex.Write());
  shell::CHandoffList morvu(prog_.path(), "morvu");
  morvu.Add(pics_ / "morvu.bmp");
  ASSERT_TRUE(morvu.Write());
  Settings("PicStartIndex=5\n");
  ASSERT_TRUE(CreateView());
  EXPECT_EQ(view_->PicStartIndex, 0);  // not below the record count (0)

  // One path per argument, as given: blanks and a leading dash stay.
  view_->StartupOpen({pics_ / "one.bmp", pics_ / "a b.bmp", pics_ / "-dash.bmp"});
  EXPECT_EQ(view_->Db().GetRecordCount(), 5);
  EXPECT_FALSE(tulex.Exists());
  EXPECT_FALSE(morvu.Exists());
  EXPECT_EQ(host_.panes[2], "0/5");
  view_->TearDown();
  for (const char* name : {"one.bmp", "a b.bmp", "-dash.bmp", "tulex.bmp", "morvu.bmp"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(CsvHas(pics_ / name));
  }
}

TEST_F(PictureViewTest, StartupImportsTheSavedFoldersWhenTheSettingIsOn) {
  pics_.Write("saved.bmp", Bmp(6));
  Settings("m_NEXT_AUTORUN=1\ni_PlaceDir=" + pics_.path() + "\n");
  ASSERT_TRUE(CreateView());
  view_->StartupOpen({});
  EXPECT_EQ(view_->Db().GetRecordCount(), 1);
  EXPECT_EQ(view_->m_NEXT_AUTORUN, 1);
}

TEST_F(PictureViewTest, TearDownRemembersTheListPlaceAndAZoomOfAtMostOne) {
  struct Case {
    const char* name;
    int mode;
    CPictureView::CameraPlace camera;
    CPictureView::CameraPlace saved;
    const char* x;
    const char* zoom;
  };
  const std::vector<Case> cases = {
      {"list view", 0, {20000.5, 1.0, 0.25}, {1.0, 0.0, 1.0}, "LastExitX=20000.500000",
       "LastExitZoom=0.250000"},
      {"zoom above one", 0, {20000.0, 1.0, 4.0}, {1.0, 0.0, 1.0}, "LastExitX=20000.000000",
       "LastExitZoom=1.000000"},
      {"single picture keeps the list's place", 1, {5.0, 0.0, 0.01}, {19000.0, 0.0, 0.5},
       "LastExitX=19000.000000", "LastExitZoom=0.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(CreateView());
    view_->PictureDrawMode = c.mode;
    view_->m_Camera = c.camera;
    view_->m_SavedCamera = c.saved;
    view_->TearDown();
    const std::string ini = ReadAll(prog_ / "MorVu.ini");
    EXPECT_NE(ini.find(c.x), std::string::npos) << ini;
    EXPECT_NE(ini.find(c.zoom), std::string::npos) << ini;
    view_->Destroy();
    view_ = nullptr;
    wxTheApp->ProcessIdle();
  }
}

TEST_F(PictureViewTest, TheStatusLineNamesTheModeAndItsCounts) {
  ASSERT_TRUE(CreateView());
  struct Case {
    int mode;
    int shown;
    std::string pane1;
  };
  const std::vector<Case> cases = {
      {0, 0, res::Msg(62010)},
      {6, 0, res::Msg(62017)},
      {6, 3, res::Msg(62017) + "(3)"},
      {8, 2, res::Msg(62277) + "(2)"},
      {-1, 0, ""},  // a stored mode out of range has no name
      {42, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    view_->PictureDrawMode = c.mode;
    view_->m_ShownCount = c.shown;
    view_->SetStatusText("message");
    EXPECT_EQ(host_.panes[0], "message");
    EXPECT_EQ(host_.panes[1], c.pane1);
    EXPECT_EQ(host_.panes[2], "0/0");
  }
}

// The status line does not stay on the run's last progress text: after an
// import it shows how long the thumbnails took, then the idle text.
TEST_F(PictureViewTest, AfterAnImportTheStatusLineIsAtRestAgain) {
  ASSERT_TRUE(CreateView());
  pics_.Write("a.bmp", Bmp(1));
  const std::string idle = res::Res().String(57345);
  ASSERT_FALSE(idle.empty());
  ASSERT_TRUE(view_->ImportPaths({pics_ / "a.bmp"}, false));
  ASSERT_GT(view_->m_LastOpSeconds, 0.0);
  const std::string at_rest = res::FormatMsg(62053, view_->m_LastOpSeconds) + idle;
  EXPECT_EQ(host_.panes[0], at_rest);
  EXPECT_EQ(host_.panes[2], "0/1");
  // A run with nothing to make ends after its look-up, and still at rest.
  ASSERT_TRUE(view_->ImportPaths({pics_ / "a.bmp"}, false));
  EXPECT_NE(host_.panes[0], res::Msg(62091));
  EXPECT_EQ(host_.panes[0], at_rest);
}

}  // namespace
