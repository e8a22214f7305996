// The view's command table as the menus reach it: each tool runs from its
// command through the router, its dialog seen through the scripted responder
// (file dialogs, messages) or driven while it runs modally (compaction, the
// lost-file tool); the lost-file search at start when the setting asks for it.
#include "view/ui/view_commands.h"

#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>

#include "catalog/picture_db.h"
#include "catalog/ui/compaction_dlg.h"
#include "catalog/ui/dialog_controls.h"
#include "catalog/ui/lost_file_dlg.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "view/ui/view_fixture.h"

namespace {

namespace cmd = res::cmd;
using dialog_test::Label;
using dialog_test::Press;
using view_test::Bmp;
using view_test::WhenShown;

class ViewCommands : public view_test::PictureViewTest {
 protected:
  // Two pictures of equal size and name in two folders, both catalogued.
  void TwoPictures() {
    ::mkdir((pics_ / "a").c_str(), 0755);
    ::mkdir((pics_ / "b").c_str(), 0755);
    pics_.Write("a/x.bmp", Bmp(1));
    pics_.Write("b/x.bmp", Bmp(1));
    ASSERT_TRUE(view_->ImportPaths({pics_ / "a/x.bmp", pics_ / "b/x.bmp"}, false));
    ASSERT_EQ(view_->Db().GetRecordCount(), 2);
  }
  // The lost-file command, its dialog run and closed; true when the command
  // ran and showed the dialog once.
  bool RunLostFileToolFromItsCommand() {
    int ran = 0;
    WhenShown<CLostFileDlg>(
        [](CLostFileDlg& dlg) {
          Press(&dlg, CLostFileDlg::kIdRun);
          Press(&dlg, CLostFileDlg::kIdClose);
        },
        ran);
    return router_.Execute(cmd::kLostFileTool) && ran == 1;
  }
};

TEST_F(ViewCommands, EveryToolIsHandledAndEnabled) {
  ASSERT_TRUE(CreateView());
  for (int id : {cmd::kCompactionTool, cmd::kLostFileTool, cmd::kCsvImport, cmd::kCsvExport,
                 cmd::kPlainTextExport, cmd::kImportSubfolders}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(router_.HasHandler(id));
    EXPECT_TRUE(router_.Update(id).enabled);
  }
  // The exchange stays available while the view is busy.
  view_->State().m_Busy = 1;
  for (int id : {cmd::kCsvImport, cmd::kCsvExport, cmd::kPlainTextExport})
    EXPECT_TRUE(router_.Update(id).enabled) << id;
  view_->State().m_Busy = 0;
  for (const view::ui::ViewCommand& row : view::ui::ViewCommandTable())
    EXPECT_TRUE(router_.HasHandler(row.id)) << row.id;
}

// The table is joined from the rows of several files; an id in two of them
// would be handled by whichever registered last.
TEST(ViewCommandTable, NamesEachCommandOnce) {
  std::set<int> seen;
  for (const view::ui::ViewCommand& row : view::ui::ViewCommandTable())
    EXPECT_TRUE(seen.insert(row.id).second) << row.id;
}

// The view's palette is the program folder's; its commands stay available
// while the view is busy and the slideshow runs.
TEST_F(ViewCommands, KeywordPaneCommandsWorkOnTheViewsPalette) {
  prog_.Write("morvu_key.dat", "2\nb 30 50 1 1 1\na 10 90 1 1 1\n");
  ASSERT_TRUE(CreateView());
  view_->State().m_Busy = 1;
  view_->State().m_SlideshowRunning = 1;
  for (int id : {cmd::kDeleteKeyword, cmd::kArrangeKeywords, cmd::kArrangeKeywordsByName,
                 cmd::kKeywordColour})
    EXPECT_TRUE(router_.Update(id).enabled) << id;
  view_->State().m_Busy = 0;
  view_->State().m_SlideshowRunning = 0;
  responder_.answers = {platform::MsgAnswer::kYes, platform::MsgAnswer::kYes};
  view_->State().m_Camera.m_KeywordScrollY = 40;
  ASSERT_TRUE(router_.Execute(cmd::kArrangeKeywords));
  EXPECT_DOUBLE_EQ(view_->KeywordPalette().Items()[1].m_Y, 20.0);
  EXPECT_DOUBLE_EQ(view_->State().m_Camera.m_KeywordScrollY, 0.0);
  view_->KeywordPalette().SetSelected(0, 1);
  ASSERT_TRUE(router_.Execute(cmd::kDeleteKeyword));
  EXPECT_EQ(view_->KeywordPalette().Count(), 1);
  EXPECT_EQ(view_->KeywordPalette().Items()[0].m_Name, "b");
  EXPECT_EQ(prog_.Read("morvu_key.dat"), "1\nb 0.000000 20.000000 1.000000 1.000000 1.000000\n");
}

TEST_F(ViewCommands, CsvAndTextExportWriteTheChosenFiles) {
  ASSERT_TRUE(CreateView());
  TwoPictures();
  struct Case {
    int command;
    const char* file;
    const char* default_name;
  };
  const Case cases[] = {{cmd::kCsvExport, "out.csv", "morvu_database.csv"},
                        {cmd::kPlainTextExport, "out.txt", "morvu_database.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    responder_.file_answers.push_back(pics_ / c.file);
    ASSERT_TRUE(router_.Execute(c.command));
    ASSERT_FALSE(responder_.file_requests.empty());
    EXPECT_EQ(responder_.file_requests.back().initial_name, c.default_name);
    EXPECT_NE(view_test::ReadAll(pics_ / c.file).find(pics_ / "b/x.bmp"), std::string::npos);
  }
  // Cancelled: nothing is written.
  responder_.file_answers.push_back(std::nullopt);
  ASSERT_TRUE(router_.Execute(cmd::kCsvExport));
}

TEST_F(ViewCommands, CsvImportAppliesTitlesAndKeywords) {
  ASSERT_TRUE(CreateView());
  TwoPictures();
  pics_.Write("in.csv",
              "FULLPATH,CAPTION,KEYWORDS\n" + (pics_ / "a/x.bmp") + ",Harbour,sea boat\n");
  responder_.file_answers.push_back(pics_ / "in.csv");
  ASSERT_TRUE(router_.Execute(cmd::kCsvImport));
  catalog::DbRecord r;
  ASSERT_TRUE(view_->Db().GetRecord(view_->Db().FindPath(pics_ / "a/x.bmp"), r));
  EXPECT_EQ(r.m_Title, "Harbour");
  EXPECT_EQ(r.m_Keywords, (std::vector<std::string>{"sea", "boat"}));
  EXPECT_EQ(host_.panes[0], "");  // the status line is cleared at the end
}

TEST_F(ViewCommands, LostFileToolRunsFromItsCommandAndResorts) {
  ASSERT_TRUE(CreateView());
  TwoPictures();
  view_->State().m_Selection = {0, 1};
  ::unlink((pics_ / "a/x.bmp").c_str());
  EXPECT_TRUE(RunLostFileToolFromItsCommand());
  // The moved picture is relinked: one record left, at the new place.
  ASSERT_EQ(view_->Db().GetRecordCount(), 1);
  EXPECT_GE(view_->Db().FindPath(pics_ / "b/x.bmp"), 0);
  EXPECT_TRUE(view_->State().m_Selection.empty());
}

TEST_F(ViewCommands, LostFileToolWithNothingLostSaysSo) {
  ASSERT_TRUE(CreateView());
  EXPECT_TRUE(RunLostFileToolFromItsCommand());
  ASSERT_EQ(responder_.messages.size(), 1u);
  EXPECT_EQ(responder_.messages[0].text, res::Msg(62262));
}

TEST_F(ViewCommands, CompactionRunsFromItsCommandWithTheViewBusy) {
  ASSERT_TRUE(CreateView());
  TwoPictures();
  view_->State().m_Selection = {1};
  int ran = 0, busy_during = -1;
  std::string last_phase;
  WhenShown<CCompactionDlg>(
      [&](CCompactionDlg& dlg) {
        busy_during = view_->State().m_Busy;
        Press(&dlg, CCompactionDlg::kIdRun);
        last_phase = Label(&dlg, CCompactionDlg::kIdPhase);
        Press(&dlg, CCompactionDlg::kIdClose);
      },
      ran);
  ASSERT_TRUE(router_.Execute(cmd::kCompactionTool));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(busy_during, 1);
  EXPECT_EQ(last_phase, res::Msg(62203));
  EXPECT_EQ(view_->State().m_Busy, 0);
  EXPECT_TRUE(view_->State().m_Selection.empty());
  EXPECT_EQ(view_->Db().GetRecordCount(), 2);
}

TEST_F(ViewCommands, SubfolderImportTakesTheClickedTreeFolderAndKeepsTheCamera) {
  ASSERT_TRUE(CreateView());
  ::mkdir((pics_ / "tree").c_str(), 0755);
  ::mkdir((pics_ / "tree/inner").c_str(), 0755);
  pics_.Write("tree/inner/y.bmp", Bmp(2));
  view_->State().m_Camera.m_CenterX = 12345.0;
  view_->State().m_TreeClickPath.clear();
  ASSERT_TRUE(router_.Execute(cmd::kImportSubfolders));
  EXPECT_EQ(view_->Db().GetRecordCount(), 0);
  view_->State().m_TreeClickPath = pics_ / "tree/";
  ASSERT_TRUE(router_.Execute(cmd::kImportSubfolders));
  EXPECT_EQ(view_->Db().GetRecordCount(), 1);
  EXPECT_EQ(view_->State().m_Camera.m_CenterX, 12345.0);
}

// The setting asks for the lost-file search at every start: it runs by itself
// after the start-up imports and relinks the moved picture; otherwise the
// catalogue keeps both records.
TEST_F(ViewCommands, LostFileSearchAtStartOnlyWhenTheSettingAsks) {
  ASSERT_TRUE(CreateView());
  TwoPictures();
  ::unlink((pics_ / "a/x.bmp").c_str());
  view_->Settings().m_CHECK_AUTOFIND_MISSINGFILE = 0;
  view_->StartupOpen({});
  EXPECT_EQ(view_->Db().GetRecordCount(), 2);
  view_->Settings().m_CHECK_AUTOFIND_MISSINGFILE = 1;
  view_->StartupOpen({});
  ASSERT_EQ(view_->Db().GetRecordCount(), 1);
  EXPECT_GE(view_->Db().FindPath(pics_ / "b/x.bmp"), 0);
  EXPECT_TRUE(responder_.messages.empty());
}

}  // namespace
