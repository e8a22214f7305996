// The search and keyword-tool commands of the view (see search_view_commands.h).
#include "view/ui/search_view_commands.h"

#include <string>

#include <wx/utils.h>

#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "shell/command_router.h"
#include "tools/keyword_tools.h"
#include "tools/ui/comment_convert_dlg.h"
#include "tools/ui/keyword_replace_dlg.h"
#include "tools/ui/new_keyword_dlg.h"
#include "tools/ui/tool_progress.h"
#include "view/search_commands.h"
#include "view/ui/note_search_dlg.h"
#include "view/ui/picture_view.h"

namespace view::ui {
namespace {

namespace cmd = res::cmd;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

// Progress texts on the status line, shown as they come.
tools::ui::ToolProgress StatusLineProgress(CPictureView& view) {
  // The callback holds the view by reference, so the progress object must not outlive it. The
  // tools run inside a command handler, and Update paints each text at once instead of after the
  // handler returns.
  return tools::ui::ToolProgress([&view](const std::string& text) {
    view.SetStatusText(text);
    view.Update();
  });
}

bool Asked(int question) {
  // Only a clear yes counts; closing the box in another way leaves the records untouched.
  return platform::ShowMessage(res::Msg(question), MsgIcon::kQuestion, MsgButtons::kYesNo) ==
         MsgAnswer::kYes;
}

// ---- the sticky-note search ------------------------------------------------------

void FindNote(CPictureView& view, int direction) {
  // The direction is 1 for the next match and -1 for the previous one. The text comes from the
  // view's search state, so it must have been stored there before.
  const NoteFindResult result =
      FindNoteText(view.State(), view.Db(), view.Search().note_text, direction);
  view.Refresh(false);
  if (!result.found) platform::ShowMessage(result.message, MsgIcon::kInfo);
}

void FindNoteByDialog(CPictureView& view) {
  CNoteSearchDlg dlg(&view);
  if (dlg.ShowModal() != wxID_OK) return;
  // The text is stored first because FindNote reads it from the view and not from the dialog. Find
  // next and find previous later use the same stored text.
  if (KeepNoteSearchText(view.Search(), dlg.Text())) FindNote(view, 1);
}

// The direction is a template argument so that each instance takes just the view and fits a
// command row as a plain function.
template <int Direction>
void FindNoteAgain(CPictureView& view) {
  // With no text stored yet the command does nothing; it does not open the dialog.
  if (!view.Search().note_text.empty()) FindNote(view, Direction);
}

// ---- the search view of the checked chips ------------------------------------------

// The items in view with a checked chip's keyword, then every match of the
// chips' filter, as the selection; the chips' words into the search bar.
void SelectByChips(CPictureView& view) {
  std::string shown;
  // The selecting call stands first in the condition, so it runs even when there is no search bar.
  // The words are shown only if it succeeds.
  if (SelectByCheckedKeywords(view.State(), view.ListState(), view.Db(), view.KeywordPalette(),
                              true, &shown) &&
      view.SearchBar() != nullptr) {
    view.SearchBar()->SetSearchText(shown);
  }
  // This runs whatever the outcome above, so the selection can be filled even when no item in view
  // matched.
  SelectFilterMatches(view.State(), view.ListState(), view.Db());
}

void KeywordSearchView(CPictureView& view) {
  view.State().m_SlideshowRunning = 0;
  SelectByChips(view);
  // With no match the mode and the order stay as they are, though the slideshow has already been
  // stopped.
  if (view.State().m_Selection.empty()) {
    platform::ShowMessage(res::Msg(res::msg::kNoKeywordMatches), MsgIcon::kInfo);
    return;
  }
  // If the view refuses the switch, RebuildSearchOrder finds another mode in force and returns
  // without sorting.
  if (view.Settings().PictureDrawMode != settings::kModeSearch) view.SwitchViewMode(settings::kModeSearch);
  view.RebuildSearchOrder();
  view.Refresh(false);
  // Paints the new order now, before the chips are applied to it a second time.
  view.Update();
  // The order has changed: the matches are selected again where they are now.
  SelectByChips(view);
  view.RebuildSearchOrder();
  view.Refresh(false);
}

// ---- the keyword tools -------------------------------------------------------------

void NewKeyword(CPictureView& view) {
  tools::ui::CNewKeywordDlg dlg(&view);
  if (dlg.ShowModal() != wxID_OK) return;
  catalog::CKeywordPalette& palette = view.KeywordPalette();
  // The starting height comes from the search state and the palette. The value left in `top` after
  // the chips are added is stored back, so the search state follows the chips just placed.
  double top = NewChipTop(view.Search(), palette);
  const std::string report = tools::AddNewKeywordChips(palette, dlg.Text(), top);
  view.Search().keyword_press_y = top;
  if (!report.empty()) platform::ShowMessage(report, MsgIcon::kNone);
  // A report does not stop the command: the palette is saved and repainted whether or not there
  // was something to tell.
  palette.Save();
  view.Refresh(false);
}

void ClearKeywords(CPictureView& view) {
  // The question comes before any work, so refusing it changes no record. After a yes the tool
  // gets the current selection.
  if (!Asked(res::msg::kClearKeywordsQuestion)) return;
  tools::ui::ToolProgress progress = StatusLineProgress(view);
  tools::ClearKeywords(view.Db(), view.State().m_Selection, &progress);
  view.Refresh(false);
}

void CameraKeywords(CPictureView& view) {
  if (!Asked(res::msg::kCameraKeywordsQuestion)) return;
  wxBusyCursor wait;
  tools::ui::ToolProgress progress = StatusLineProgress(view);
  tools::AddCameraKeywords(view.Db(), view.State().m_Selection, &progress);
  view.Refresh(false);
  view.Update();
}

// Serves every tool dialog whose constructor takes the view, the catalogue and the selection.
template <typename Dialog>
void RunSelectionTool(CPictureView& view) {
  Dialog dlg(&view, &view.Db(), view.State().m_Selection);
  dlg.ShowModal();
  // The dialog's result is not looked at; the view repaints after a cancel too, in case records
  // were changed while it was open.
  view.Refresh(false);
}

// The first flag follows the selection: empty gives false, one or more records give true. The
// second stays false, and the number passed in is not used.
shell::CommandUi WithSelection(const CPictureView& view, int) {
  return shell::CommandUi{!view.State().m_Selection.empty(), false};
}

}  // namespace

std::vector<ViewCommand> SearchCommandRows() {
  using R = StateRule;
  // Two commands open the same note dialog. Only the keyword deletion row carries WithSelection,
  // so its state follows the selection through that function, while the other rows rely on their
  // rule alone.
  return {
      // The note search: free placement only (the view's rule).
      {cmd::kFind, FindNoteByDialog, R::kView},
      {cmd::kBarSearchNotes, FindNoteByDialog, R::kView},
      {cmd::kFindNext, FindNoteAgain<1>, R::kView},
      {cmd::kFindPrevious, FindNoteAgain<-1>, R::kView},
      {cmd::kKeywordSearchView, KeywordSearchView, R::kNone},
      {cmd::kNewKeyword, NewKeyword, R::kNone},
      {cmd::kKeywordDeletionTool, ClearKeywords, R::kNone, WithSelection},
      {cmd::kKeywordReplacementTool, RunSelectionTool<tools::ui::CKeywordReplaceDlg>, R::kView},
      {cmd::kCommentKeywordsTool, RunSelectionTool<tools::ui::CCommentConvertDlg>, R::kView},
      {cmd::kCameraKeywordsTool, CameraKeywords, R::kView},
  };
}

}  // namespace view::ui
