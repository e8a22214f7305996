/*
 * Checks two button bars against the command tables: a button's pressed look must equal its
 * command's check mark, and the button numbers must map to commands while those just outside do
 * not. The first test feeds one program state to both the bar rules and the command rules and
 * compares the answers button by button. The second walks each bar's range and then tries one step
 * past either end.
 */
#include "shell/bar_commands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "shell/command_ids.h"
#include "shell/command_states.h"
#include "shell/tov_bar_model.h"

namespace {

// A click on a bar button runs a command; its pressed look on the bar must
// be the check mark the command's menu item and tool show, in every state.
TEST(BarCommands, BarsShowTheCheckMarksOfTheirCommands) {
  const std::vector<int>& checked_rules = shell::CheckedRuleCommandIds();
  int compared = 0;
  for (int mode = 0; mode < 9; ++mode) {
    for (int panes = 0; panes < 4; ++panes) {
      for (bool slideshow : {false, true}) {
        for (bool detail : {false, true}) {
          SCOPED_TRACE(testing::Message() << "mode " << mode << " panes " << panes << " slideshow "
                                          << slideshow << " detail " << detail);
          shell::MainBarInputs in;
          in.slideshow_running = slideshow;
          in.selection_count = 1;
          in.view_mode = mode;
          // The two low bits of panes pick the panes, so 2 shows the keyword pane without the tree
          // pane. The same number becomes pane_mode below, so that both sides describe one state.
          in.tree_pane_shown = (panes & 1) != 0;
          in.keyword_pane_shown = (panes & 2) != 0;
          in.detail_report = detail;
          std::map<int, bool> bar;
          for (const shell::BarButtonState& c : shell::MainBarStates(in).checks)
            bar[c.index] = c.value;

          shell::CommandViewState view;
          view.mode = mode;
          view.slideshow = slideshow;
          view.selection_count = 1;
          view.detail_report = detail;
          view.pane_mode = panes;
          shell::CommandFrameState frame;
          frame.mode = mode;
          frame.slideshow = slideshow;
          for (int button = 0; button < shell::kMainBarButtons; ++button) {
            const int command = shell::MainBarCommand(button).value();
            // The binary search needs the id list in ascending order. A command that is not in it
            // is skipped.
            if (!std::binary_search(checked_rules.begin(), checked_rules.end(), command)) continue;
            // The view rules are asked first, and the frame rules only for a command the view
            // rules do not answer.
            std::optional<shell::CommandUi> ui = shell::ViewCommandUpdate(command, view);
            if (!ui) ui = shell::FrameCommandUpdate(command, frame);
            ASSERT_TRUE(ui.has_value()) << command;
            // Tested before the lookup, because bar[button] would insert false for an absent
            // button and so agree with an unchecked command.
            ASSERT_EQ(bar.count(button), 1u) << "button " << button << " has no check state";
            EXPECT_EQ(bar[button], ui->checked) << "button " << button << ", command " << command;
            ++compared;
          }
        }
      }
    }
  }
  // The slideshow, the panes, the view modes and the detail report were compared.
  EXPECT_GT(compared, 0);
}

TEST(BarCommands, EveryButtonOfTheSkinsHasACommandAndNoOtherDoes) {
  struct Case {
    std::string name;
    std::optional<int> (*command)(int);
    int buttons;
  };
  const std::vector<Case> cases = {
      {"main bar", shell::MainBarCommand, shell::kMainBarButtons},
      {"placement bar", shell::PlacementBarCommand, shell::kPlacementBarButtons},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int button = 0; button < c.buttons; ++button) {
      const std::optional<int> id = c.command(button);
      ASSERT_TRUE(id.has_value()) << button;
      // A short table would leave zeros at its end.
      EXPECT_TRUE(shell::ToWxId(*id).has_value()) << button;
    }
    EXPECT_FALSE(c.command(-1).has_value());
    EXPECT_FALSE(c.command(c.buttons).has_value());
  }
}

}  // namespace
