// The search bar on a real view, and the search and keyword-tool commands run
// from their ids through the router: their dialogs driven while they run
// modally, their questions and messages through the scripted responder.
#include "view/ui/search_view_commands.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "catalog/note_payload.h"
#include "catalog/ui/dialog_controls.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "tools/ui/comment_convert_dlg.h"
#include "tools/ui/keyword_replace_dlg.h"
#include "tools/ui/new_keyword_dlg.h"
#include "view/ui/note_search_dlg.h"
#include "view/ui/search_bar.h"
#include "view/ui/view_fixture.h"

namespace {

namespace cmd = res::cmd;
using dialog_test::Label;
using dialog_test::Press;
using platform::MsgAnswer;
using view_test::Bmp;
using view_test::WhenShown;

// The frame's part: the bar's search and kind go to the view.
class ForwardingHost : public view::ui::CSearchBarDlg::Host {
 public:
  // The view is taken by reference to the pointer, so the fixture's own variable has to be passed,
  // not a temporary copy of it.
  explicit ForwardingHost(CPictureView*& view) : view_(view) {}
  void Search(const std::string& text) override { view_->SearchByKeywordText(text); }
  void SetViewDivideMode(int kind) override { view_->SetViewDivideMode(kind); }

 private:
  // Each call goes through whatever the fixture's pointer holds at that moment. The bar must not
  // call its host once that pointer is null.
  CPictureView*& view_;
};

// The assertion returns from this helper only. A missing control fails the test, but the calling
// lambda still runs on and can end its modal dialog.
void SetEdit(wxWindow* dialog, int id, const std::string& text) {
  auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
  ASSERT_NE(edit, nullptr) << id;
  // ChangeValue sends no text event, so the dialog sees the new text only when it reads the
  // control itself.
  edit->ChangeValue(wxString::FromUTF8(text));
}

// Helpers look pictures up by name because a search reorders the records: an index noted before a
// command may mean another picture after it.
class SearchViewCommands : public view_test::PictureViewTest {
 protected:
  // Three pictures with a keyword each, the view started and idle.
  void ThreePictures() {
    ASSERT_TRUE(CreateView());
    view_->State().m_CreationDone = 1;
    for (const char* name : {"sea.bmp", "cat.bmp", "dog.bmp"}) pics_.Write(name, Bmp(name[0]));
    ASSERT_TRUE(view_->ImportPaths({pics_ / "sea.bmp", pics_ / "cat.bmp", pics_ / "dog.bmp"}, false));
    catalog::CPictureDb& db = view_->Db();
    ASSERT_EQ(db.GetRecordCount(), 3);
    for (int i = 0; i < 3; ++i) {
      catalog::DbRecord r;
      ASSERT_TRUE(db.GetRecord(i, r));
      // The last seven characters are the file name and the first three of those the stem,
      // "dog.bmp" giving "dog". This holds only for three-letter names with a three-letter
      // extension.
      const std::string name = r.m_Path.substr(r.m_Path.size() - 7, 3);
      // Keywords are given by name, so the order of import does not matter: sea gets Water, cat
      // gets pet, dog gets pet and loyal.
      r.m_Keywords = {name == "sea" ? "Water" : name == "cat" ? "pet" : "pet"};
      if (name == "dog") r.m_Keywords.push_back("loyal");
      // The changes were made to the local record and reach the catalogue only through this call.
      db.SetRecord(i, r);
    }
  }
  // Returns the first record whose path ends with the name, or -1 when there is none.
  int IndexOf(const std::string& name) const {
    const auto& records = view_->Db().Records();
    for (std::size_t i = 0; i < records.size(); ++i)
      if (records[i].m_Path.ends_with(name)) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> KeywordsOf(const std::string& name) const {
    // The name must be in the catalogue, since the -1 of a failed lookup would become a huge index
    // here.
    return view_->Db().Records()[static_cast<std::size_t>(IndexOf(name))].m_Keywords;
  }
  void Note(int day, const std::string& text) {
    catalog::DbRecord r;
    r.m_Kind = catalog::kKindNote;
    // Days to seconds: day 20001 gives 1728086400, which still fits a 32-bit int. Days above 24855
    // would overflow it.
    r.m_Time = day * 86400;
    const auto payload = catalog::BuildNotePayload(catalog::MakeNoteHeader(0, 0, 0, 0), text);
    ASSERT_TRUE(payload);
    // The length field has 16 bits, so a note made here must keep its whole payload below 65536
    // bytes.
    r.m_DataLength = static_cast<std::uint16_t>(payload->size());
    std::string name;
    view_->Db().MakeNoteName(name);
    ASSERT_TRUE(view_->Db().AddData(name, *payload, r, 256, 256, 256, 256, -1, false));
  }
  int Mode() const { return view_->Settings().PictureDrawMode; }
};

TEST_F(SearchViewCommands, TypedWordShowsTheSearchViewWithTheMatchesFirst) {
  // Written before the view is created, so that the bar starts unchecked and the 1 found in the
  // file at the end can only come from the change made below.
  Settings("m_CHECK_QUERY_INCREMENTAL=0\n");
  ThreePictures();
  view_->SwitchViewMode(settings::kModeNewest);
  ForwardingHost host(view_);
  // The frame is the bar's parent and deletes it, as wxWidgets does with child windows; the test
  // must not.
  auto* bar = new view::ui::CSearchBarDlg(frame_, &host);
  view_->AttachSearchBar(bar);
  EXPECT_EQ(bar->Incremental(), 0);
  EXPECT_TRUE(bar->DivideCombo()->IsEnabled());
  bar->SetIncremental(1);

  // Unlike ChangeValue, SetValue sends the text event that typing would, and with the incremental
  // check on this alone starts the search. The capitals show that case is ignored.
  bar->SearchEdit()->SetValue("LOYAL");
  EXPECT_EQ(Mode(), settings::kModeSearch);
  EXPECT_EQ(view_->State().m_ShownCount, 1);
  EXPECT_TRUE(view_->Db().Records()[0].m_Path.ends_with("dog.bmp"));
  EXPECT_EQ(view_->Db().Records()[0].m_Matched, 1);

  // Two words: both must be in the keywords (or the path, or the title).
  bar->SearchEdit()->SetValue("pet loyal");
  // The cat has "pet" but not "loyal". If either word were enough, the count would be 2.
  EXPECT_EQ(view_->State().m_ShownCount, 1);
  EXPECT_TRUE(view_->Db().Records()[0].m_Path.ends_with("dog.bmp"));
  bar->SearchEdit()->SetValue("pet");
  EXPECT_EQ(view_->State().m_ShownCount, 2);
  // Records that do not match stay in the catalogue behind the matches: cat and dog take indices 0
  // and 1, sea moves to 2 with its flag cleared.
  EXPECT_EQ(view_->Db().Records()[2].m_Matched, 0);
  EXPECT_TRUE(view_->Db().Records()[2].m_Path.ends_with("sea.bmp"));

  // A chip clicked in the search view searches by the checked chips.
  view_->KeywordPalette().AddNameAt("loyal", 0, 0);
  view_->KeywordPalette().SetSelected(0, 1);
  view_->SearchByCheckedChips();
  // The search by chips also rewrites the bar's text, each name in capitals and followed by a
  // space.
  EXPECT_EQ(bar->SearchText(), "LOYAL ");
  EXPECT_EQ(view_->State().m_ShownCount, 1);

  // The check is kept in the settings.
  ASSERT_TRUE(view_->SaveSettings());
  EXPECT_NE(view_test::ReadAll(prog_ / "MorVu.ini").find("m_CHECK_QUERY_INCREMENTAL=1"),
            std::string::npos);

  view_->SwitchViewMode(settings::kModeFreePlacement);
  EXPECT_FALSE(bar->DivideCombo()->IsEnabled());
}

TEST_F(SearchViewCommands, NoteSearchFromItsDialogAndAgainWithF3AndShiftF3) {
  ASSERT_TRUE(CreateView());
  view_->SwitchViewMode(settings::kModeFreePlacement);
  Note(20001, "buy milk");
  Note(20002, "bread");
  Note(20003, "Milk again");
  // Half a day before the first note, so a forward search meets the notes in the order of their
  // days.
  view_->State().m_Camera.m_CenterX = 20000.5;

  // F3 before any search does nothing.
  ASSERT_TRUE(router_.Execute(cmd::kFindNext));
  EXPECT_TRUE(responder_.messages.empty());
  EXPECT_TRUE(view_->State().m_Selection.empty());

  int ran = 0;
  // The handler must be in place before the command runs, because Execute does not return until
  // the modal dialog is ended. The counter proves that the dialog really appeared.
  WhenShown<view::ui::CNoteSearchDlg>(
      [](view::ui::CNoteSearchDlg& dlg) {
        // The spaces around the word and its capitals must not matter: it has to find both "buy
        // milk" and "Milk again".
        SetEdit(&dlg, view::ui::CNoteSearchDlg::kIdText, "  MILK ");
        dlg.EndModal(wxID_OK);
      },
      ran);
  ASSERT_TRUE(router_.Execute(cmd::kFind));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(view_->State().m_Selection, std::vector<int>{0});
  // The camera is centred on the note found, and its horizontal unit is the day: 20001 * 86400
  // seconds becomes 20001.0.
  EXPECT_DOUBLE_EQ(view_->State().m_Camera.m_CenterX, 20001.0);
  ASSERT_TRUE(router_.Execute(cmd::kFindNext));
  // The repeated search goes on from the note last found and passes over "bread" at index 1.
  EXPECT_EQ(view_->State().m_Selection, std::vector<int>{2});
  ASSERT_TRUE(router_.Execute(cmd::kFindPrevious));
  EXPECT_EQ(view_->State().m_Selection, std::vector<int>{0});
  EXPECT_TRUE(responder_.messages.empty());

  // Replaces the remembered text directly, so the repeat commands fail without a dialog. Each
  // direction has its own message.
  view_->Search().note_text = "cheese";
  ASSERT_TRUE(router_.Execute(cmd::kFindNext));
  ASSERT_TRUE(router_.Execute(cmd::kFindPrevious));
  ASSERT_EQ(responder_.messages.size(), 2u);
  EXPECT_EQ(responder_.messages[0].text, res::Msg(res::msg::kNoteNotFound));
  EXPECT_EQ(responder_.messages[1].text, res::Msg(res::msg::kNoteNotFoundBackward));

  // Outside free placement the note search rests.
  view_->SwitchViewMode(settings::kModeNewest);
  for (int id : {cmd::kFind, cmd::kFindNext, cmd::kFindPrevious, cmd::kBarSearchNotes})
    EXPECT_FALSE(router_.Update(id).enabled) << id;
}

TEST_F(SearchViewCommands, KeywordSearchViewShowsTheChipsMatchesOrSaysThereAreNone) {
  ThreePictures();
  catalog::CKeywordPalette& palette = view_->KeywordPalette();
  palette.AddNameAt("loyal", 0, 0);
  palette.AddNameAt("bird", 0, 16);
  // No picture has the keyword "bird", so the command must report that and leave the view mode
  // alone.
  palette.SetSelected(1, 1);
  ASSERT_TRUE(router_.Execute(cmd::kKeywordSearchView));
  ASSERT_EQ(responder_.messages.size(), 1u);
  EXPECT_EQ(responder_.messages[0].text, res::Msg(res::msg::kNoKeywordMatches));
  EXPECT_NE(Mode(), settings::kModeSearch);

  // Without this "bird" would stay checked beside "loyal" in the second search.
  palette.SetAllSelected(0);
  palette.SetSelected(0, 1);
  ASSERT_TRUE(router_.Execute(cmd::kKeywordSearchView));
  EXPECT_EQ(Mode(), settings::kModeSearch);
  // The index is looked up after the command, because the search has moved the dog to the front
  // and the selection holds the new index.
  EXPECT_EQ(view_->State().m_Selection, std::vector<int>{IndexOf("dog.bmp")});
  EXPECT_EQ(IndexOf("dog.bmp"), 0);
  EXPECT_EQ(view_->State().m_ShownCount, 1);
}

TEST_F(SearchViewCommands, NewKeywordsBecomeChipsStackedDownward) {
  ASSERT_TRUE(CreateView());
  view_->KeywordPalette().AddNameAt("b", 0, 40);
  int ran = 0;
  WhenShown<tools::ui::CNewKeywordDlg>(
      [](tools::ui::CNewKeywordDlg& dlg) {
        // Words are parted by the ASCII space and by the ideographic space, the three bytes E3 80
        // 80. The literal is split because "c" is a hex digit and would be read as part of the
        // last escape.
        SetEdit(&dlg, tools::ui::CNewKeywordDlg::kIdText, " a b\xE3\x80\x80" "c ");
        dlg.EndModal(wxID_OK);
      },
      ran);
  ASSERT_TRUE(router_.Execute(cmd::kNewKeyword));
  EXPECT_EQ(ran, 1);
  const auto& items = view_->KeywordPalette().Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].m_Name, "a");
  // New chips go below the lowest one in steps of 16: 40 + 16 = 56, then 72. The refused "b" takes
  // no row.
  EXPECT_DOUBLE_EQ(items[1].m_Y, 56.0);
  EXPECT_EQ(items[2].m_Name, "c");
  EXPECT_DOUBLE_EQ(items[2].m_Y, 72.0);
  ASSERT_EQ(responder_.messages.size(), 1u);
  EXPECT_EQ(responder_.messages[0].text, res::FormatMsg(res::msg::kNewKeywordExists, "b"));
  // The new chips are on disk as soon as the command returns. The line break and the space around
  // "c" keep it from matching inside another word.
  EXPECT_NE(prog_.Read("morvu_key.dat").find("\nc "), std::string::npos);
}

TEST_F(SearchViewCommands, SelectionToolsRestWithoutASelectionAndRunFromTheirIds) {
  ThreePictures();
  for (int id : {cmd::kKeywordDeletionTool, cmd::kKeywordReplacementTool, cmd::kCommentKeywordsTool,
                 cmd::kCameraKeywordsTool})
    EXPECT_FALSE(router_.Update(id).enabled) << id;
  EXPECT_TRUE(router_.Update(cmd::kNewKeyword).enabled);
  // The sea picture is left out, so its keyword shows below that the tools touch only the
  // selection.
  view_->State().m_Selection = {IndexOf("cat.bmp"), IndexOf("dog.bmp")};

  // Replace: "pet" by "animal" in the two selected.
  int ran = 0;
  std::string closing;
  WhenShown<tools::ui::CKeywordReplaceDlg>(
      [&closing](tools::ui::CKeywordReplaceDlg& dlg) {
        SetEdit(&dlg, tools::ui::CKeywordReplaceDlg::kIdFrom, " pet ");
        SetEdit(&dlg, tools::ui::CKeywordReplaceDlg::kIdTo, "animal");
        Press(&dlg, tools::ui::CKeywordReplaceDlg::kIdReplace);
        // The label is read before Close is pressed, while the dialog and its controls surely
        // still exist.
        closing = Label(&dlg, tools::ui::CKeywordReplaceDlg::kIdProgressText);
        Press(&dlg, tools::ui::CKeywordReplaceDlg::kIdClose);
      },
      ran);
  ASSERT_TRUE(router_.Execute(cmd::kKeywordReplacementTool));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(closing, res::FormatMsg(res::msg::kReplaceDone, 2, 2, 100.0, 2, 0, 0));
  // The new word takes the place of the old one in the list, so "loyal" stays second.
  EXPECT_EQ(KeywordsOf("dog.bmp"), (std::vector<std::string>{"animal", "loyal"}));
  EXPECT_EQ(KeywordsOf("sea.bmp"), std::vector<std::string>{"Water"});

  // The comment exchange passes over pictures that are not JPEG.
  ran = 0;
  WhenShown<tools::ui::CCommentConvertDlg>(
      [&closing](tools::ui::CCommentConvertDlg& dlg) {
        dynamic_cast<wxRadioButton*>(dlg.FindWindow(tools::ui::CCommentConvertDlg::kIdToComment))
            ->SetValue(true);
        Press(&dlg, tools::ui::CCommentConvertDlg::kIdConvert);
        closing = Label(&dlg, tools::ui::CCommentConvertDlg::kIdProgressText);
        Press(&dlg, tools::ui::CCommentConvertDlg::kIdClose);
      },
      ran);
  ASSERT_TRUE(router_.Execute(cmd::kCommentKeywordsTool));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(closing, res::Msg(res::msg::kCommentConvertDone));

  // Camera keywords and clearing ask first; No changes nothing.
  responder_.answers = {MsgAnswer::kYes, MsgAnswer::kNo, MsgAnswer::kYes};
  ASSERT_TRUE(router_.Execute(cmd::kCameraKeywordsTool));
  EXPECT_EQ(host_.panes[0], res::Res().String(res::str::kCameraKeywordsDone));
  ASSERT_TRUE(router_.Execute(cmd::kKeywordDeletionTool));
  // Still "animal" and "loyal": the clearing was refused.
  EXPECT_EQ(KeywordsOf("dog.bmp").size(), 2u);
  ASSERT_TRUE(router_.Execute(cmd::kKeywordDeletionTool));
  EXPECT_TRUE(KeywordsOf("dog.bmp").empty());
  EXPECT_TRUE(KeywordsOf("cat.bmp").empty());
  EXPECT_EQ(KeywordsOf("sea.bmp"), std::vector<std::string>{"Water"});
  EXPECT_EQ(host_.panes[0], res::Msg(res::msg::kClearKeywordsDone));
  // One question for each of the last three commands; the replacement and the comment exchange
  // reported in their own dialogs and added no message.
  ASSERT_EQ(responder_.messages.size(), 3u);
  EXPECT_EQ(responder_.messages[0].text, res::Msg(res::msg::kCameraKeywordsQuestion));
  EXPECT_EQ(responder_.messages[1].text, res::Msg(res::msg::kClearKeywordsQuestion));
}

}  // namespace
