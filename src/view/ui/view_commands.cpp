// The view's command table (see view_commands.h). Each handler is a few lines
// over the view's own operations.
#include "view/ui/view_commands.h"

#include <wx/utils.h>

#include "res/ids.h"
#include "shell/command_router.h"
#include "shell/command_states.h"
#include "view/keyword_commands.h"
#include "view/ui/list_commands.h"
#include "view/ui/mouse_commands.h"
#include "view/ui/placement_view_commands.h"
#include "view/ui/tree_pane.h"
#include "view/ui/picture_view.h"
#include "view/ui/search_view_commands.h"
#include "view/ui/similarity_tools.h"
#include "view/ui/single_picture_commands.h"

namespace view::ui {
namespace {

namespace cmd = res::cmd;

// The product pages (the Japanese and the English one).
constexpr char kHomePageJa[] = "https://morvu.example.org/ja/";
constexpr char kHomePageEn[] = "https://morvu.example.org/en/";

// The wait cursor is scoped to the function and goes when it returns, whichever way that happens.
void Flush(CPictureView& view) {
  wxBusyCursor wait;
  view.Db().Flush();
  view.Refresh(false);
}

// The setting is an int used as a flag: 0 becomes 1, and any other value becomes 0.
void ToggleDetailReport(CPictureView& view) {
  int& on = view.Settings().m_DETAIL_REPORT;
  on = on ? 0 : 1;
  view.Refresh(false);
}

// Needs no Refresh of its own: the new state is handed to ShowToolBars, after the setting has been
// changed.
void ToggleToolBars(CPictureView& view) {
  int& on = view.Settings().m_ToolBar;
  on = on ? 0 : 1;
  view.ShowToolBars(on != 0);
}

void OpenReadMe(CPictureView& view) {
  // A failed launch is not reported.
  wxLaunchDefaultApplication(view.State().m_EnglishUI ? "ReadMe_en.txt" : "ReadMe.txt");
}

void OpenHomePage(CPictureView& view) {
  wxLaunchDefaultBrowser(view.State().m_EnglishUI ? kHomePageEn : kHomePageJa);
}

void Nothing(CPictureView&) {}

// Like the other keyword handlers, this works on the palette and repaints only when the operation
// returns true, so a command that had nothing to do costs no redraw.
void DeleteKeywords(CPictureView& view) {
  if (view::DeleteCheckedKeywords(view.KeywordPalette())) view.Refresh(false);
}

// One body serves both arrange commands; the order is fixed at compile time because the table's
// handlers get no argument but the view.
template <bool kByName>
void ArrangeKeywords(CPictureView& view) {
  if (view::ArrangeKeywords(view.KeywordPalette(), view.State().m_Camera, kByName))
    view.Refresh(false);
}

// The colour comes from the settings at the time of the command, so a changed default applies from
// the next use.
void ColourKeywords(CPictureView& view) {
  if (view::ColourCheckedKeywords(view.KeywordPalette(), view.Settings().m_keyWordDefColor))
    view.Refresh(false);
}

// Turns a command id into a handler of its own. The id given here need not be that of the row: the
// kBarColourSimilarView row runs the mode of kColourSimilarView.
template <int Id>
void RunMode(CPictureView& view) {
  view.RunModeCommand(Id);
}

}  // namespace

// Both lists are function-local statics, built on the first call and kept until the program ends,
// so callers may hold on to the reference. The joined list copies from the first, which is why
// that one is declared before it.
const std::vector<ViewCommand>& ViewCommandTable() {
  using R = StateRule;
  // A row holds the id, the handler, the state rule and, for some, a state function; where that is
  // left out it is null, which RegisterViewCommands tests for. The navigation steps are in
  // seconds: 86400 is one day (24 x 3600), 604800 seven days, 2592000 thirty days and 31536000 365
  // days, so months and years are fixed lengths and not calendar ones. Backward commands use the
  // same figures negated.
  static const std::vector<ViewCommand> rows = {
      {cmd::kImport, [](CPictureView& v) { v.OnImport(false); }, R::kView},
      {cmd::kImportSubfolders, [](CPictureView& v) { v.ImportSubfolders(); }, R::kView},
      {cmd::kReloadThumbnails, [](CPictureView& v) { v.ReloadThumbnails(); }, R::kView},
      {cmd::kCompactionTool, [](CPictureView& v) { v.RunCompactionTool(); }, R::kNone},
      {cmd::kLostFileTool, [](CPictureView& v) { v.RunLostFileTool(false); }, R::kView},
      {cmd::kCsvImport, [](CPictureView& v) { v.ImportCsv(); }, R::kView},
      {cmd::kCsvExport, [](CPictureView& v) { v.ExportCsv(); }, R::kView},
      {cmd::kPlainTextExport, [](CPictureView& v) { v.ExportPlainText(); }, R::kView},
      {cmd::kFlush, Flush, R::kView},
      {cmd::kDetailReport, ToggleDetailReport, R::kView},
      {cmd::kXmlImport, Nothing, R::kView},
      {cmd::kXmlExport, Nothing, R::kView},
      {cmd::kReadMe, OpenReadMe, R::kView},
      {cmd::kHomePage, OpenHomePage, R::kView},
      // The keyword pane's commands are always available.
      {cmd::kDeleteKeyword, DeleteKeywords, R::kNone},
      {cmd::kArrangeKeywords, ArrangeKeywords<false>, R::kNone},
      {cmd::kArrangeKeywordsByName, ArrangeKeywords<true>, R::kNone},
      {cmd::kKeywordColour, ColourKeywords, R::kNone},
      // The check mark of the tool bar is the frame's rule; the command is the view's.
      {cmd::kToolBar, ToggleToolBars, R::kNone},
      // The view modes.
      {cmd::kFreePlacementView, RunMode<cmd::kFreePlacementView>, R::kView},
      {cmd::kFolderView, RunMode<cmd::kFolderView>, R::kView},
      {cmd::kFavouritesView, RunMode<cmd::kFavouritesView>, R::kView},
      {cmd::kNewestView, RunMode<cmd::kNewestView>, R::kView},
      {cmd::kOldestView, RunMode<cmd::kOldestView>, R::kView},
      {cmd::kBarSearchView, RunMode<cmd::kBarSearchView>, R::kView},
      {cmd::kSearchView, RunMode<cmd::kSearchView>, R::kView},
      {cmd::kColourSimilarView, RunMode<cmd::kColourSimilarView>, R::kView},
      {cmd::kColourSimilarPrecise, RunMode<cmd::kColourSimilarPrecise>, R::kView},
      // The tool-bar and bar-1 button of the colour order: the same as its menu item.
      {cmd::kBarColourSimilarView, RunMode<cmd::kColourSimilarView>, R::kView},
      // The separator kinds of the grouped list views.
      {cmd::kDivideYear, RunDivideCommand<cmd::kDivideYear>, R::kNone, DivideCommandUi},
      {cmd::kDivideMonth, RunDivideCommand<cmd::kDivideMonth>, R::kNone, DivideCommandUi},
      {cmd::kDivideDay, RunDivideCommand<cmd::kDivideDay>, R::kNone, DivideCommandUi},
      {cmd::kDivideWeek, RunDivideCommand<cmd::kDivideWeek>, R::kNone, DivideCommandUi},
      {cmd::kDivideHour, RunDivideCommand<cmd::kDivideHour>, R::kNone, DivideCommandUi},
      {cmd::kDivideRating, RunDivideCommand<cmd::kDivideRating>, R::kNone, DivideCommandUi},
      {cmd::kDivideFileSize, RunDivideCommand<cmd::kDivideFileSize>, R::kNone, DivideCommandUi},
      {cmd::kDividePixelSize, RunDivideCommand<cmd::kDividePixelSize>, R::kNone, DivideCommandUi},
      {cmd::kDivideFormat, RunDivideCommand<cmd::kDivideFormat>, R::kNone, DivideCommandUi},
      {cmd::kDivideViewCount, RunDivideCommand<cmd::kDivideViewCount>, R::kNone, DivideCommandUi},
      {cmd::kDivideAspectRatio, RunDivideCommand<cmd::kDivideAspectRatio>, R::kNone,
       DivideCommandUi},
      {cmd::kDivideFolder, RunDivideCommand<cmd::kDivideFolder>, R::kNone, DivideCommandUi},
      // Navigation: days, weeks, months and years, pages, the ends, Enter.
      {cmd::kNext, RunStepDay<86400, 1>, R::kNone},
      {cmd::kPrevious, RunStepDay<-86400, -1>, R::kNone},
      {cmd::kBarNext, RunStepDay<86400, 1>, R::kView},
      {cmd::kBarBack, RunStepDay<-86400, -1>, R::kView},
      {cmd::kNextWeek, RunNavigate<604800, 100>, R::kNone},
      {cmd::kPreviousWeek, RunNavigate<-604800, -100>, R::kNone},
      {cmd::kNextMonth, RunNavigate<2592000, 10>, R::kNone},
      {cmd::kPreviousMonth, RunNavigate<-2592000, -10>, R::kNone},
      {cmd::kNextYear, RunNavigate<31536000, 1000>, R::kNone},
      {cmd::kPreviousYear, RunNavigate<-31536000, -1000>, R::kNone},
      {cmd::kFirst, GoToFirst, R::kView},
      {cmd::kLast, GoToLast, R::kView},
      {cmd::kPageDown, PageDown, R::kView},
      {cmd::kPageUp, PageUp, R::kView},
      {cmd::kToday, Enter, R::kNone},
      {cmd::kDelete, RemoveSelected, R::kNone},
  };
  // The rows other files own, after the table's own.
  static const std::vector<ViewCommand> all = [] {
    // Starts from a copy, so the table's own rows stay untouched and come first.
    std::vector<ViewCommand> joined = rows;
    // Each function returns a fresh vector, and the braced list keeps them all alive for the whole
    // loop. Ids are not checked for duplicates, so a row added in two places would be registered
    // twice.
    for (const std::vector<ViewCommand>& more :
         {MouseCommandRows(), SimilarityCommandRows(), SinglePictureCommandRows(),
          PlacementCommandRows(), PaneCommandRows(), SearchCommandRows()})
      joined.insert(joined.end(), more.begin(), more.end());
    return joined;
  }();
  return all;
}

// Connects the command table to the router in two rounds: first the look of every id under the
// view's rule, with an empty handler, then each table row with its handler. An id found in both is
// therefore registered twice, the second time with something to run, so the rounds should keep
// this order. The closures hold the view by reference, so it must outlive their use by the router.
void RegisterViewCommands(CPictureView& view, shell::CommandRouter& router) {
  using shell::RouteLevel;
  // Builds the update function for one id. The state is asked for anew at each update, so it
  // follows the view; when ViewCommandUpdate gives no answer, the ui is left as it came in.
  auto rule = [&view](int id) {
    return [&view, id](shell::CommandUi& ui) {
      if (auto state = shell::ViewCommandUpdate(id, view.CommandState())) ui = *state;
    };
  };
  // The look of every command whose rule is the view's, handled here or not.
  for (int id : shell::ViewRuleCommandIds()) router.Register(RouteLevel::kView, id, {}, rule(id));
  for (const ViewCommand& row : ViewCommandTable()) {
    // The function is copied out of the row, so the closure does not depend on the table; the view
    // is supplied here because the router's handlers take no arguments.
    shell::CommandHandler run = [&view, f = row.run] { f(view); };
    // A row's own state function comes before its rule. kDivideYear, for example, carries R::kNone
    // but still gets its look from DivideCommandUi. A row such as kFlush, with R::kView and no
    // function, falls to the next case.
    if (row.state != nullptr) {
      router.Register(RouteLevel::kView, row.id, std::move(run),
                      [&view, f = row.state, id = row.id](shell::CommandUi& ui) {
                        ui = f(view, id);
                      });
    } else if (row.rule == StateRule::kView) {
      // Registers the same rule as the first round, this time together with the handler.
      router.Register(RouteLevel::kView, row.id, std::move(run), rule(row.id));
    } else {
      // Rows with R::kNone and no state function, such as kToday, are registered without an update
      // function, so nothing in this table greys them out.
      router.Register(RouteLevel::kView, row.id, std::move(run));
    }
  }
}

}  // namespace view::ui
