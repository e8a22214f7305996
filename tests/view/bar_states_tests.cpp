/*
 * Checks which buttons of the main bar and the placement bar are pressed in or greyed for a table
 * of view states. A row is copied into a fresh ViewState, the two InputsOf functions draw the bar
 * inputs from it, and the shell functions turn those into button states. Of then boils the states
 * down to two index sets, which are compared with the row's expectation.
 */
#include "view/bar_states.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/view_state.h"

namespace view {
namespace {

// Sets make the comparison independent of the order in which a bar lists its buttons.
struct Shown {
  std::set<int> checked;
  std::set<int> disabled;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// Keeps the checks that are true but the enables that are false. A button reported as unchecked or
// enabled therefore compares equal to one not reported at all.
Shown Of(const shell::BarStates& s) {
  Shown out;
  for (const shell::BarButtonState& c : s.checks)
    if (c.value) out.checked.insert(c.index);
  for (const shell::BarButtonState& e : s.enables)
    if (!e.value) out.disabled.insert(e.index);
  return out;
}

// GoogleTest finds this operator through the type's namespace and prints both sets when an
// expectation fails.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  os << "checked";
  for (int i : s.checked) os << ' ' << i;
  os << ", disabled";
  for (int i : s.disabled) os << ' ' << i;
  return os;
}

// Which button of each bar shows pressed in or greyed for a view state.
TEST(BarStatesOfTheView, ButtonsFollowModePanesSelectionAndMouseMode) {
  const std::set<int> placement_edits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  struct Case {
    std::string name;
    int mode;
    int panes;
    std::vector<int> selection;
    int mouse_mode;
    bool slideshow;
    bool detail;
    Shown main;
    Shown placement;
  };
  // The first row traced: panes 3 presses 6 and 7 (pane 1 alone gives 6, pane 2 gives 7) and mode
  // 0 presses 8. The empty selection greys 3, 4, 5 and the placement edits; one selected picture
  // frees them all, two leave 5 grey. Button 14 is greyed in modes 0 and 1, and pressed when the
  // detail setting is on.
  const std::vector<Case> cases = {
      {"free placement, both panes, nothing selected", 0, 3, {}, 0, false, false,
       {{6, 7, 8}, {3, 4, 5, 14}}, {{}, placement_edits}},
      {"folder view, tree only, one selected", 2, 1, {4}, 0, false, false, {{6, 9}, {}},
       {{}, {}}},
      {"newest first, keyword pane only, two selected, report", 4, 2, {1, 2}, 0, false, true,
       {{7, 10, 14}, {5}}, {{}, {}}},
      {"oldest first during a slideshow", 5, 0, {}, 0, true, false, {{2, 11}, {3, 4, 5}},
       {{}, placement_edits}},
      {"search view", 6, 0, {0}, 0, false, false, {{13}, {}}, {{}, {}}},
      {"colour order", 7, 0, {0}, 0, false, false, {{12}, {}}, {{}, {}}},
      {"single picture: no mode button, no report", 1, 0, {0}, 0, false, true, {{14}, {14}},
       {{}, {}}},
      {"depth mode", 0, 0, {3}, 7, false, false, {{8}, {14}}, {{1}, {}}},
      {"scale mode", 0, 0, {3}, 5, false, false, {{8}, {14}}, {{2}, {}}},
      {"rotate mode", 0, 0, {3}, 6, false, false, {{8}, {14}}, {{3}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState state;
    state.settings.PictureDrawMode = c.mode;
    state.settings.m_PaneMode = c.panes;
    state.settings.m_DETAIL_REPORT = c.detail ? 1 : 0;
    state.m_Selection = c.selection;
    state.m_MouseMode = c.mouse_mode;
    state.m_SlideshowRunning = c.slideshow ? 1 : 0;
    EXPECT_EQ(Of(shell::MainBarStates(MainBarInputsOf(state, false))), c.main);
    EXPECT_EQ(Of(shell::PlacementBarStates(PlacementBarInputsOf(state, false))), c.placement);
  }
}

}  // namespace
}  // namespace view
