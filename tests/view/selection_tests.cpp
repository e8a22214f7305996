/*
 * Runs tables of clicks and band hits against vectors of selected item numbers, each changed in
 * place and then compared whole, so the order of the entries counts as much as their membership.
 * The click table also checks the returned flag, which is false just where the click took the item
 * out of the selection. The last test repeats the band toggle on a large selection.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "view/selection.h"

namespace view {
namespace {

using Ints = std::vector<int>;

TEST(SelectionClick, CtrlShiftAndPlainRules) {
  struct Case {
    std::string name;
    Ints before;
    int item;
    ClickKeys keys;
    Ints after;
    bool drag;
  };
  // A shift click fills the range between the clicked item and the selected one farthest from it.
  // With {3, 12} and item 10, 3 is 7 away and 12 only 2, so 4 to 10 are appended in rising order.
  const std::vector<Case> cases = {
      {"plain on unselected replaces", {3, 12}, 5, {}, {5}, true},
      {"plain on selected keeps the group", {3, 12}, 12, {}, {3, 12}, true},
      {"ctrl on unselected appends", {3, 12}, 5, {true, false}, {3, 12, 5}, true},
      {"ctrl on selected removes, no drag", {3, 12, 5}, 12, {true, false}, {3, 5}, false},
      {"ctrl with shift follows ctrl", {3}, 7, {true, true}, {3, 7}, true},
      {"shift range to the farthest",
       {3, 12},
       10,
       {false, true},
       {3, 12, 4, 5, 6, 7, 8, 9, 10},
       true},
      {"shift on selected only removes", {3, 12}, 12, {false, true}, {3}, false},
      {"shift with nothing selected", {}, 6, {false, true}, {6}, true},
      {"shift range upwards", {9}, 6, {false, true}, {9, 6, 7, 8}, true},
      {"shift tie goes to the earlier", {4, 8}, 6, {false, true}, {4, 8, 5, 6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ints sel = c.before;
    EXPECT_EQ(ApplyItemClick(sel, c.item, c.keys), c.drag);
    EXPECT_EQ(sel, c.after);
  }
}

TEST(SelectionBand, AppendsOrTogglesEachHitOnce) {
  struct Case {
    std::string name;
    Ints before;
    Ints hits;
    bool toggle;
    Ints after;
  };
  const std::vector<Case> cases = {
      {"plain appends the unselected", {2}, {1, 2, 3}, false, {2, 1, 3}},
      {"toggle removes and appends", {2, 5}, {1, 2, 3}, true, {5, 1, 3}},
      {"a hit twice toggles back, at the end", {2, 5}, {2, 2}, true, {5, 2}},
      {"names below zero are no items", {}, {-2, 4, -1}, false, {4}},
      {"no hits, no change", {7, 1}, {}, true, {7, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ints sel = c.before;
    ApplyBandHits(sel, c.hits, c.toggle);
    EXPECT_EQ(sel, c.after);
  }
}

TEST(SelectionBand, LargeToggleKeepsOrderOfTheRest) {
  Ints sel(100000);
  std::iota(sel.begin(), sel.end(), 0);
  Ints hits;
  for (int i = 0; i < 100000; i += 2) hits.push_back(i);
  // Half of the 100000 entries go and the odd numbers stay, entry i being 2i + 1. Erasing the hits
  // one at a time would shift billions of elements.
  ApplyBandHits(sel, hits, true);
  ASSERT_EQ(sel.size(), 50000u);
  for (std::size_t i = 0; i < sel.size(); ++i) ASSERT_EQ(sel[i], static_cast<int>(2 * i + 1));
}

}  // namespace
}  // namespace view
