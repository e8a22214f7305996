// The update rules of the view's and the frame's commands (see
// command_states.h). One rule function per family of ids, listed in one table
// per component, so the ids a component answers for are written once.
#include "shell/command_states.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "res/ids.h"
#include "settings/view_mode.h"

namespace shell {
namespace {

namespace cmd = res::cmd;
using namespace settings;  // the view modes

using ViewRule = CommandUi (*)(const CommandViewState&);

// A row's `checks` says that its rule sets a checked state: the frame makes
// tool-bar buttons of those commands check tools.
constexpr bool kChecks = true;

struct ViewRuleRow {
  std::vector<int> ids;
  ViewRule rule;
  bool checks = false;
};

CommandUi Enabled(bool enabled) { return CommandUi{enabled, false}; }
CommandUi Checked(bool checked) { return CommandUi{true, checked}; }

// A view-mode command of the view: checked in its mode, resting while a long
// operation holds the view (the switch would refuse it).
template <int Mode>
CommandUi CheckedInMode(const CommandViewState& s) {
  return CommandUi{!s.busy, s.mode == Mode};
}

// The rules of the view's update handlers. A mode is compared by value only,
// so a stored mode outside 0..8 simply matches no mode rule.
const std::vector<ViewRuleRow>& ViewRules() {
  static const std::vector<ViewRuleRow> rows = {
      // Sticky notes and the note search: free placement only.
      {{cmd::kFind, cmd::kNewNote, cmd::kFindNext, cmd::kFindPrevious, cmd::kBarNewNote,
        cmd::kBarSearchNotes},
       [](const CommandViewState& s) { return Enabled(s.mode == kModeFreePlacement); }},
      // The tool-bar arrows rest while a slideshow runs.
      {{cmd::kBarBack, cmd::kBarNext},
       [](const CommandViewState& s) { return Enabled(!s.slideshow); }},
      {{cmd::kStartSlideshow, cmd::kBarSlideshow},
       [](const CommandViewState& s) { return Checked(s.slideshow); },
       kChecks},
      // The view-mode commands the view handles.
      {{cmd::kFreePlacementView}, CheckedInMode<kModeFreePlacement>, kChecks},
      {{cmd::kFolderView}, CheckedInMode<kModeDirectory>, kChecks},
      {{cmd::kFavouritesView}, CheckedInMode<kModeFavourites>, kChecks},
      {{cmd::kNewestView}, CheckedInMode<kModeNewest>, kChecks},
      {{cmd::kOldestView}, CheckedInMode<kModeOldest>, kChecks},
      {{cmd::kBarSearchView, cmd::kSearchView}, CheckedInMode<kModeSearch>, kChecks},
      {{cmd::kBarColourSimilarView, cmd::kColourSimilarView},
       CheckedInMode<kModeColourSimilar>,
       kChecks},
      // The precise colour search switches to the same view but is no check item.
      {{cmd::kColourSimilarPrecise},
       [](const CommandViewState& s) { return Enabled(!s.busy); }},
      // The detail report.
      {{cmd::kDetailReport},
       [](const CommandViewState& s) {
         return CommandUi{s.mode != kModeFreePlacement && s.mode != kModeSinglePicture,
                          s.detail_report};
       },
       kChecks},
      // The side panes: resting while a slideshow runs.
      {{cmd::kFolderTreePane},
       [](const CommandViewState& s) {
         return CommandUi{!s.slideshow, (s.pane_mode & 1) != 0};
       },
       kChecks},
      {{cmd::kKeywordPane},
       [](const CommandViewState& s) {
         return CommandUi{!s.slideshow, (s.pane_mode & 2) != 0};
       },
       kChecks},
      {{cmd::kSingleColourSearch},
       [](const CommandViewState& s) { return Checked(s.colour_picker_open); },
       kChecks},
      // The plug-in settings and the XML exchange are never available.
      {{cmd::kPluginSettings, cmd::kXmlImport, cmd::kXmlExport},
       [](const CommandViewState&) { return Enabled(false); }},
      // The CSV and plain-text exchange always are.
      {{cmd::kCsvImport, cmd::kCsvExport, cmd::kPlainTextExport},
       [](const CommandViewState&) { return Enabled(true); }},
      // The credits roll.
      {{cmd::kCredits},
       [](const CommandViewState& s) {
         return Enabled(!s.slideshow && !s.busy && !s.credits_running);
       }},
      // The loupe: single-picture view only.
      {{cmd::kLoupe},
       [](const CommandViewState& s) {
         return CommandUi{s.mode == kModeSinglePicture, s.loupe_active};
       },
       kChecks},
      // Smart move: free placement only.
      {{cmd::kSmartMove},
       [](const CommandViewState& s) {
         return CommandUi{s.mode == kModeFreePlacement, s.smart_move};
       },
       kChecks},
      // Batch conversion: the tool-bar form needs a selection outside the
      // single-picture view; the menu form also serves the picture shown there.
      {{cmd::kBarBatchConversion},
       [](const CommandViewState& s) {
         return Enabled(s.mode != kModeSinglePicture && s.selection_count > 0);
       }},
      {{cmd::kBatchConversion},
       [](const CommandViewState& s) {
         return Enabled(s.selection_count > 0 || s.mode == kModeSinglePicture);
       }},
      // Home, End, PageUp and PageDown need a record to move to.
      {{cmd::kFirst, cmd::kLast, cmd::kPageDown, cmd::kPageUp},
       [](const CommandViewState& s) { return Enabled(s.record_count >= 1); }},
      // The commands that work on the selection.
      {{cmd::kKeywordReplacementTool, cmd::kCommentKeywordsTool, cmd::kRenameFile, cmd::kCopy,
        cmd::kRotateClockwiseSave, cmd::kRotateCounterclockwiseSave,
        cmd::kBarRotateCounterclockwiseSave, cmd::kBarRotateClockwiseSave, cmd::kCameraKeywordsTool,
        cmd::kSetWallpaper},
       [](const CommandViewState& s) { return Enabled(s.selection_count > 0); }},
      // Resize-and-copy works on one picture.
      {{cmd::kResizeCopy},
       [](const CommandViewState& s) { return Enabled(s.selection_count == 1); }},
      // Retouch: one picture, no slideshow.
      {{cmd::kRetouchTool},
       [](const CommandViewState& s) {
         return CommandUi{s.selection_count == 1 && !s.slideshow, s.retouch_open};
       },
       kChecks},
      // Update handlers that leave the command as it is (the folder tree's
      // pop-up gives the import of sub-folders its state).
      {{cmd::kRefresh, cmd::kFlush, cmd::kTitle, cmd::kImportSubfolders, cmd::kLostFileTool,
        cmd::kSimilarPicturesTool, cmd::kVideoCardSettings},
       [](const CommandViewState&) { return CommandUi{}; }},
  };
  return rows;
}

using FrameRule = CommandUi (*)(const CommandFrameState&);

// A view-mode command of the frame: checked in its mode, resting while a
// slideshow runs.
template <int Mode>
CommandUi FrameModeRule(const CommandFrameState& s) {
  return CommandUi{!s.slideshow, s.mode == Mode};
}

struct FrameRuleRow {
  std::vector<int> ids;
  FrameRule rule;
  bool checks = false;
};

const std::vector<FrameRuleRow>& FrameRules() {
  static const std::vector<FrameRuleRow> rows = {
      // Help is the Japanese help file only.
      {{cmd::kHelp}, [](const CommandFrameState& s) { return Enabled(!s.english_ui); }},
      {{cmd::kToolBar}, [](const CommandFrameState& s) { return Checked(s.tool_bar); }, kChecks},
      {{cmd::kStatusBar},
       [](const CommandFrameState& s) { return Checked(s.status_bar); },
       kChecks},
      // The frame's view-mode commands.
      {{cmd::kBarFolderView}, FrameModeRule<kModeDirectory>, kChecks},
      {{cmd::kBarFreePlacementView}, FrameModeRule<kModeFreePlacement>, kChecks},
      {{cmd::kBarFavouritesView}, FrameModeRule<kModeFavourites>, kChecks},
      {{cmd::kBarNewestView}, FrameModeRule<kModeNewest>, kChecks},
      {{cmd::kBarOldestView}, FrameModeRule<kModeOldest>, kChecks},
      // The title-bar command: an update handler that sets nothing.
      {{cmd::kTitleBar}, [](const CommandFrameState&) { return CommandUi{}; }},
      // Full screen is never available.
      {{cmd::kFullScreen}, [](const CommandFrameState&) { return Enabled(false); }},
  };
  return rows;
}

void SortUnique(std::vector<int>& ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// The ids of the rows, or of the rows that set a checked state.
template <typename Rows>
std::vector<int> SortedIds(const Rows& rows, bool checking_only = false) {
  std::vector<int> ids;
  for (const auto& row : rows)
    if (row.checks || !checking_only) ids.insert(ids.end(), row.ids.begin(), row.ids.end());
  SortUnique(ids);
  return ids;
}

}  // namespace

std::optional<CommandUi> ViewCommandUpdate(int command_id, const CommandViewState& state) {
  for (const auto& row : ViewRules()) {
    if (std::find(row.ids.begin(), row.ids.end(), command_id) != row.ids.end())
      return row.rule(state);
  }
  return std::nullopt;
}

const std::vector<int>& ViewRuleCommandIds() {
  static const std::vector<int> ids = SortedIds(ViewRules());
  return ids;
}

std::optional<CommandUi> FrameCommandUpdate(int command_id, const CommandFrameState& state) {
  for (const auto& row : FrameRules()) {
    if (std::find(row.ids.begin(), row.ids.end(), command_id) != row.ids.end())
      return row.rule(state);
  }
  return std::nullopt;
}

const std::vector<int>& FrameRuleCommandIds() {
  static const std::vector<int> ids = SortedIds(FrameRules());
  return ids;
}

const std::vector<int>& CheckedRuleCommandIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> all = SortedIds(ViewRules(), true);
    const std::vector<int> frame = SortedIds(FrameRules(), true);
    all.insert(all.end(), frame.begin(), frame.end());
    SortUnique(all);
    return all;
  }();
  return ids;
}

}  // namespace shell
