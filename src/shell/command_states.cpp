// The update rules of the view's and the frame's commands (see
// command_states.h). One rule function per family of ids, listed in one table
// per component, so the ids a component answers for are written once.
#include "shell/command_states.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace shell {
namespace {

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

// The rules of the view's update handlers. A mode is compared by value only,
// so a stored mode outside 0..8 simply matches no mode rule.
const std::vector<ViewRuleRow>& ViewRules() {
  static const std::vector<ViewRuleRow> rows = {
      // Sticky notes and the note search: free placement only.
      {{32851, 32852, 32855, 32856, 32857, 32859},
       [](const CommandViewState& s) { return Enabled(s.mode == 0); }},
      // The tool-bar arrows rest while a slideshow runs.
      {{32814, 32820}, [](const CommandViewState& s) { return Enabled(!s.slideshow); }},
      {{32901, 32902}, [](const CommandViewState& s) { return Checked(s.slideshow); }, kChecks},
      // The view-mode commands the view handles.
      {{32862}, [](const CommandViewState& s) { return Checked(s.mode == 0); }, kChecks},
      {{32863}, [](const CommandViewState& s) { return Checked(s.mode == 2); }, kChecks},
      {{32872}, [](const CommandViewState& s) { return Checked(s.mode == 3); }, kChecks},
      {{32914}, [](const CommandViewState& s) { return Checked(s.mode == 4); }, kChecks},
      {{32915}, [](const CommandViewState& s) { return Checked(s.mode == 5); }, kChecks},
      {{32917, 32919}, [](const CommandViewState& s) { return Checked(s.mode == 6); }, kChecks},
      {{32966, 32968}, [](const CommandViewState& s) { return Checked(s.mode == 7); }, kChecks},
      // The detail report.
      {{32953},
       [](const CommandViewState& s) {
         return CommandUi{s.mode != 0 && s.mode != 1, s.detail_report};
       }, kChecks},
      // The side panes: resting while a slideshow runs.
      {{32861},
       [](const CommandViewState& s) {
         return CommandUi{!s.slideshow, (s.pane_mode & 1) != 0};
       }, kChecks},
      {{32916},
       [](const CommandViewState& s) {
         return CommandUi{!s.slideshow, (s.pane_mode & 2) != 0};
       }, kChecks},
      {{32971}, [](const CommandViewState& s) { return Checked(s.colour_picker_open); }, kChecks},
      // The plug-in settings and the XML exchange are never available.
      {{32975, 33014, 33015}, [](const CommandViewState&) { return Enabled(false); }},
      // The CSV and plain-text exchange always are.
      {{33016, 33017, 33018}, [](const CommandViewState&) { return Enabled(true); }},
      // The credits roll.
      {{33013},
       [](const CommandViewState& s) {
         return Enabled(!s.slideshow && !s.busy && !s.credits_running);
       }},
      // The loupe: single-picture view only.
      {{33025},
       [](const CommandViewState& s) { return CommandUi{s.mode == 1, s.loupe_active}; }, kChecks},
      // Smart move: free placement only.
      {{33046},
       [](const CommandViewState& s) { return CommandUi{s.mode == 0, s.smart_move}; }, kChecks},
      // Batch conversion: the tool-bar form needs a selection outside the
      // single-picture view; the menu form also serves the picture shown there.
      {{32879},
       [](const CommandViewState& s) { return Enabled(s.mode != 1 && s.selection_count > 0); }},
      {{32878},
       [](const CommandViewState& s) { return Enabled(s.selection_count > 0 || s.mode == 1); }},
      // Home, End, PageUp and PageDown need a record to move to.
      {{32880, 32881, 32882, 32883},
       [](const CommandViewState& s) { return Enabled(s.record_count >= 1); }},
      // The commands that work on the selection.
      {{32930, 32931, 32960, 32979, 32983, 32984, 32985, 32986, 33019, 33020},
       [](const CommandViewState& s) { return Enabled(s.selection_count > 0); }},
      // Resize-and-copy works on one picture.
      {{32980}, [](const CommandViewState& s) { return Enabled(s.selection_count == 1); }},
      // Retouch: one picture, no slideshow.
      {{33023},
       [](const CommandViewState& s) {
         return CommandUi{s.selection_count == 1 && !s.slideshow, s.retouch_open};
       }, kChecks},
      // Update handlers that leave the command as it is.
      {{32877, 32933, 32957, 32962, 32973, 32976},
       [](const CommandViewState&) { return CommandUi{}; }},
  };
  return rows;
}

using FrameRule = CommandUi (*)(const CommandFrameState&);

struct FrameRuleRow {
  std::vector<int> ids;
  FrameRule rule;
  bool checks = false;
};

const std::vector<FrameRuleRow>& FrameRules() {
  static const std::vector<FrameRuleRow> rows = {
      // Help is the Japanese help file only.
      {{32837}, [](const CommandFrameState& s) { return Enabled(!s.english_ui); }},
      {{32858}, [](const CommandFrameState& s) { return Checked(s.tool_bar); }, kChecks},
      {{32860}, [](const CommandFrameState& s) { return Checked(s.status_bar); }, kChecks},
      // The frame's view-mode commands: checked in their mode, resting while a
      // slideshow runs.
      {{32866},
       [](const CommandFrameState& s) { return CommandUi{!s.slideshow, s.mode == 2}; }, kChecks},
      {{32867},
       [](const CommandFrameState& s) { return CommandUi{!s.slideshow, s.mode == 0}; }, kChecks},
      {{32873},
       [](const CommandFrameState& s) { return CommandUi{!s.slideshow, s.mode == 3}; }, kChecks},
      {{32908},
       [](const CommandFrameState& s) { return CommandUi{!s.slideshow, s.mode == 4}; }, kChecks},
      {{32911},
       [](const CommandFrameState& s) { return CommandUi{!s.slideshow, s.mode == 5}; }, kChecks},
      // The title-bar command: an update handler that sets nothing.
      {{32959}, [](const CommandFrameState&) { return CommandUi{}; }},
      // Full screen is never available.
      {{33011}, [](const CommandFrameState&) { return Enabled(false); }},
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
