// The view's life cycle without the frame: creation with its failures, the
// start-up imports, and what the tear-down remembers. The view lives in a
// plain test frame with a host that records the status panes.
#include "view/ui/picture_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "platform/dialogs.h"
#include "platform/profile.h"
#include "res/message_texts.h"
#include "shell/handoff_list.h"
#include "view/ui/view_fixture.h"

namespace {

using view_test::Bmp;
using view_test::PictureViewTest;
using view_test::ReadAll;

TEST_F(PictureViewTest, CreatesAndConnectsTheCatalogueInTheProgramFolder) {
  ASSERT_TRUE(CreateView());
  EXPECT_TRUE(view_->Db().IsConnected());
  EXPECT_TRUE(prog_.Exists("morvu_idx.dat"));
  EXPECT_TRUE(prog_.Exists("morvu_dat.dat"));
  EXPECT_TRUE(prog_.Exists("morvu_playlist"));
  ASSERT_NE(view_->TulexList(), nullptr);
  ASSERT_NE(view_->MorvuList(), nullptr);
  EXPECT_EQ(view_->TulexList()->FullPath(), prog_ / "morvu_exp_tulex.dat");
  EXPECT_EQ(view_->MorvuList()->FullPath(), prog_ / "morvu_exp_morvu.dat");
  // The view's commands reach the router at the view's level.
  EXPECT_TRUE(router_.HasHandler(32772));
  EXPECT_TRUE(router_.Update(32933).enabled);
  EXPECT_FALSE(router_.Update(33014).enabled);
  view_->TearDown();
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
  EXPECT_NE(view_->MorvuList(), nullptr);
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
  EXPECT_EQ(view_->Settings().PicStartIndex, 0);  // not below the record count (0)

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
  EXPECT_EQ(view_->Settings().m_NEXT_AUTORUN, 1);
}

// A camera place: centre and zoom.
struct Place {
  double x = 0.0, y = 0.0, zoom = 1.0;
  void Into(view::CViewCamera& camera) const {
    camera.m_CenterX = x;
    camera.m_CenterY = y;
    camera.m_Zoom = zoom;
  }
};

TEST_F(PictureViewTest, TearDownRemembersTheListPlaceAndAZoomOfAtMostOne) {
  struct Case {
    const char* name;
    int mode;
    Place camera;
    Place saved;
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
    view_->Settings().PictureDrawMode = c.mode;
    c.camera.Into(view_->State().m_Camera);
    c.saved.Into(view_->State().m_SavedCamera);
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
    view_->Settings().PictureDrawMode = c.mode;
    view_->State().m_ShownCount = c.shown;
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
  ASSERT_GT(view_->State().m_LastOpSeconds, 0.0);
  const std::string at_rest = res::FormatMsg(62053, view_->State().m_LastOpSeconds) + idle;
  EXPECT_EQ(host_.panes[0], at_rest);
  EXPECT_EQ(host_.panes[2], "0/1");
  // A run with nothing to make ends after its look-up, and still at rest.
  ASSERT_TRUE(view_->ImportPaths({pics_ / "a.bmp"}, false));
  EXPECT_NE(host_.panes[0], res::Msg(62091));
  EXPECT_EQ(host_.panes[0], at_rest);
}

}  // namespace
