// Dialogs 145 (compaction) and 177 (lost-file tool) under Xvfb: controls found
// by their ids, Run pressed, the result checked; every question is scripted.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "catalog/long_operation.h"
#include "catalog/tool_catalog_fixture.h"
#include "catalog/ui/compaction_dlg.h"
#include "catalog/ui/dialog_controls.h"
#include "catalog/ui/lost_file_dlg.h"
#include "platform/ui/wx_test_app.h"
#include "res/resources.h"

namespace {

using dialog_test::Press;
using dialog_test::Enabled;
using dialog_test::Label;

// Turns the UTF-8 resource text into a wxString, so it compares directly with GetTitle() and
// GetLabel(). Control 0 stands for the dialog's title.
wxString Res(int dialog, int control) {
  return wxString::FromUTF8(res::Res().DialogText(dialog, control));
}

class ToolDialogs : public tooltest::ToolCatalog {
 protected:
  // The folder is made after the base SetUp, which has to have run before pics_ is used. pics_ is
  // joined to names without a separator, so it must end with one. mkdir fails on a folder that
  // exists already, which would stop the test here.
  void SetUp() override {
    REQUIRE_WX_APP();
    ToolCatalog::SetUp();
    ASSERT_EQ(mkdir((pics_ + "old").c_str(), 0755), 0);
  }
};

TEST_F(ToolDialogs, CompactionDialogShowsItsControlsWithTheirTexts) {
  CCompactionDlg dlg(nullptr, &db_);
  EXPECT_EQ(dlg.GetTitle(), Res(145, 0));
  const std::vector<int> labelled = {CCompactionDlg::kIdRun, CCompactionDlg::kIdClose,
                                     CCompactionDlg::kIdPhase, CCompactionDlg::kIdDropLostFiles,
                                     CCompactionDlg::kIdRebuildColours};
  for (int id : labelled) {
    SCOPED_TRACE(id);
    ASSERT_NE(dlg.FindWindow(id), nullptr);
    // Without this check a text missing from the resources would go unnoticed, as an empty label
    // equals an empty resource text.
    EXPECT_FALSE(Res(145, id).empty());
    EXPECT_EQ(dlg.FindWindow(id)->GetLabel(), Res(145, id));
  }
  EXPECT_NE(dynamic_cast<wxGauge*>(dlg.FindWindow(CCompactionDlg::kIdProgress)), nullptr);
  EXPECT_NE(dynamic_cast<wxStaticText*>(dlg.FindWindow(CCompactionDlg::kIdProgressText)), nullptr);
  for (int id : {CCompactionDlg::kIdDropLostFiles, CCompactionDlg::kIdRebuildColours}) {
    auto* box = dynamic_cast<wxCheckBox*>(dlg.FindWindow(id));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetValue());
  }
  EXPECT_EQ(res::Res().DialogListItems(145, CCompactionDlg::kUnnamedStatics).size(), 1u);
}

TEST_F(ToolDialogs, CompactionRunRelinksDropsAndEndsWithOnlyCloseEnabled) {
  // Four records go in and two come out. The relink gives the record of old/x.jpg the path
  // new/x.jpg and the separate record for that path goes, leaving three; dropping gone.jpg leaves
  // two. The second argument shows up in the title, so "title 2" further down proves that the
  // moved file's record survived and not the one added with 3.
  Add("keep.jpg", 1);
  Add("old/x.jpg", 2, false);  // moved: relinked by the lost-file step
  Add("new/x.jpg", 3);
  Add("gone.jpg", 4, false, 650, 777);  // deleted: dropped
  ASSERT_TRUE(db_.Flush());
  platform::ScriptedResponder responder;

  CCompactionDlg dlg(nullptr, &db_);
  dlg.Show();
  // SetValue sends no checkbox event, so m_DropLostFiles can only turn true below if the dialog
  // reads the box itself by the time Run is done.
  dynamic_cast<wxCheckBox*>(dlg.FindWindow(CCompactionDlg::kIdDropLostFiles))->SetValue(true);
  // Taken before Run, since the final text reports the old size and the run replaces it.
  const std::int64_t old_size = tooltest::SizeOf(DataPath());
  // Press handles the event synchronously: the whole run is over when it returns, and the checks
  // need no waiting.
  Press(&dlg, CCompactionDlg::kIdRun);

  EXPECT_TRUE(dlg.LastRunSucceeded());
  EXPECT_TRUE(dlg.m_DropLostFiles);
  EXPECT_FALSE(dlg.m_RebuildColours);
  // The text after << is evaluated only when the check fails, so messages[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(responder.messages.empty()) << responder.messages[0].text;
  EXPECT_EQ(Label(&dlg, CCompactionDlg::kIdPhase), res::Msg(62203));
  EXPECT_TRUE(Enabled(&dlg, CCompactionDlg::kIdClose));
  for (int id : {CCompactionDlg::kIdRun, CCompactionDlg::kIdDropLostFiles,
                 CCompactionDlg::kIdRebuildColours}) {
    EXPECT_FALSE(Enabled(&dlg, id)) << id;
  }
  ASSERT_EQ(db_.GetRecordCount(), 2);
  EXPECT_LT(db_.FindPath(pics_ + "gone.jpg"), 0);
  catalog::DbRecord moved;
  ASSERT_TRUE(db_.GetRecord(db_.FindPath(pics_ + "new/x.jpg"), moved));
  EXPECT_EQ(moved.m_Title, "title 2");
  // The final text: three records handled (after the relink), one dropped, sizes.
  const std::int64_t new_size = tooltest::SizeOf(DataPath());
  EXPECT_EQ(Label(&dlg, CCompactionDlg::kIdProgressText),
            res::FormatMsg(62189, 3, 3, 100.0, 1, static_cast<int>(old_size),
                             static_cast<int>(new_size), static_cast<int>(old_size - new_size)));
  EXPECT_EQ(dynamic_cast<wxGauge*>(dlg.FindWindow(CCompactionDlg::kIdProgress))->GetValue(), 100);
  EXPECT_EQ(Reopened(), tooltest::Snapshot(db_));

  // The dialog was opened with Show(), so there is no modal result to check. It lives on the stack
  // and can still be asked whether it is visible after closing.
  Press(&dlg, CCompactionDlg::kIdClose);
  EXPECT_FALSE(dlg.IsShown());
}

// While an import (or any long operation) runs, Run in either tool changes
// nothing: the message pump could otherwise start a tool inside the import.
TEST_F(ToolDialogs, ToolsDoNotRunInsideAnotherLongOperation) {
  // gone.jpg is what a completed compaction would drop with the box ticked, so an unchanged
  // snapshot shows that Run did nothing, not that there was nothing to do.
  Add("keep.jpg", 1);
  Add("gone.jpg", 4, false, 650, 777);
  ASSERT_TRUE(db_.Flush());
  platform::ScriptedResponder responder;
  const auto before = tooltest::Snapshot(db_);
  const std::int64_t old_size = tooltest::SizeOf(DataPath());
  // Stays in scope to the end of the test, so both presses of Run happen while the operation is
  // held.
  catalog::LongOperation import_running;
  ASSERT_TRUE(import_running.Acquired());

  CCompactionDlg compaction(nullptr, &db_);
  compaction.Show();
  dynamic_cast<wxCheckBox*>(compaction.FindWindow(CCompactionDlg::kIdDropLostFiles))->SetValue(true);
  Press(&compaction, CCompactionDlg::kIdRun);
  EXPECT_FALSE(compaction.LastRunSucceeded());
  // A refused run leaves Run enabled for another try, whereas a completed one disables it.
  EXPECT_TRUE(Enabled(&compaction, CCompactionDlg::kIdRun));

  CLostFileDlg lost(nullptr, &db_);
  lost.Show();
  Press(&lost, CLostFileDlg::kIdRun);

  EXPECT_EQ(tooltest::Snapshot(db_), before);
  EXPECT_EQ(tooltest::SizeOf(DataPath()), old_size);
}

TEST_F(ToolDialogs, LostFileDialogShowsItsControlsWithTheirTexts) {
  CLostFileDlg dlg(nullptr, &db_);
  EXPECT_EQ(dlg.GetTitle(), Res(177, 0));
  for (int id : {CLostFileDlg::kIdRun, CLostFileDlg::kIdOk, CLostFileDlg::kIdClose,
                 CLostFileDlg::kIdStatus}) {
    SCOPED_TRACE(id);
    // Has to be an ASSERT, because the next line dereferences the window.
    ASSERT_NE(dlg.FindWindow(id), nullptr);
    EXPECT_EQ(dlg.FindWindow(id)->GetLabel(), Res(177, id));
  }
  EXPECT_NE(dynamic_cast<wxGauge*>(dlg.FindWindow(CLostFileDlg::kIdProgress)), nullptr);
  EXPECT_EQ(res::Res().DialogListItems(177, CLostFileDlg::kUnnamedStatics).size(), 2u);
}

TEST_F(ToolDialogs, LostFileDialogRunsByItselfAndCloses) {
  // The lost record takes over the path of the second one and the two become one: one relinked,
  // one record left.
  Add("old/x.jpg", 1, false);
  Add("new/x.jpg", 2);
  platform::ScriptedResponder responder;
  CLostFileDlg dlg(nullptr, &db_);
  // Must be set before ShowModal(), which blocks. Nothing presses a button here, so the dialog has
  // to start the run and end with OK by itself, or the test would hang.
  dlg.m_AutoRun = true;
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_EQ(dlg.LastResult().m_Relinked, 1);
  EXPECT_EQ(db_.GetRecordCount(), 1);
  EXPECT_TRUE(responder.messages.empty());
  EXPECT_EQ(Label(&dlg, CLostFileDlg::kIdStatus), res::FormatMsg(62265, 1, 1));
}

TEST_F(ToolDialogs, LostFileDialogWithNothingLostLeavesOnlyCloseEnabled) {
  Add("here.jpg", 1);
  platform::ScriptedResponder responder;
  CLostFileDlg dlg(nullptr, &db_);
  dlg.Show();
  Press(&dlg, CLostFileDlg::kIdRun);
  // Stops the test when no message came, as indexing the empty list on the next line would be
  // undefined.
  ASSERT_EQ(responder.messages.size(), 1u);
  EXPECT_EQ(responder.messages[0].text, res::Msg(62262));
  EXPECT_TRUE(Enabled(&dlg, CLostFileDlg::kIdClose));
  EXPECT_FALSE(Enabled(&dlg, CLostFileDlg::kIdRun));
  EXPECT_EQ(Label(&dlg, CLostFileDlg::kIdStatus), res::FormatMsg(62261, 0, ""));
}

TEST_F(ToolDialogs, LostFileDialogWithoutACatalogueSaysSo) {
  platform::ScriptedResponder responder;
  // A null catalogue is accepted by the constructor, and Run answers it with a message.
  CLostFileDlg dlg(nullptr, nullptr);
  dlg.Show();
  Press(&dlg, CLostFileDlg::kIdRun);
  ASSERT_EQ(responder.messages.size(), 1u);
  EXPECT_EQ(responder.messages[0].text, res::Msg(62258));
}

}  // namespace
