/*
 * Checks the two-way mapping between the program's command ids and the toolkit's wx ids. It
 * converts the ids gathered from the resources, then both complete id ranges, there and back, and
 * collects the results in a set to show that no two collide. Values outside the ranges must have
 * no counterpart in either direction.
 */
#include "shell/command_ids.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "res/resources.h"

namespace shell {
namespace {

// Every command id the resources name: menus, accelerators and tool bar.
std::set<int> ResourceCommandIds() {
  std::set<int> ids;
  std::vector<const std::vector<res::MenuNode>*> stack;
  // The menu trees are walked with a stack of pointers into the resources, so no node is copied.
  // The lists do not come off in menu order, which the set makes harmless.
  for (int menu : {128, 158, 164, 165}) stack.push_back(&res::Res().Menu(menu));
  while (!stack.empty()) {
    const auto* items = stack.back();
    stack.pop_back();
    for (const res::MenuNode& n : *items) {
      if (n.kind == res::MenuNode::kCommand) ids.insert(n.command);
      stack.push_back(&n.children);
    }
  }
  for (const res::Accelerator& a : res::Res().Accelerators(128)) ids.insert(a.command);
  for (int id : res::Res().Toolbar(128))
    if (id != 0) ids.insert(id);
  return ids;
}

TEST(CommandIdMapping, EveryIdTheResourcesNameMapsBelowTheToolkitLimitAndBack) {
  const std::set<int> ids = ResourceCommandIds();
  ASSERT_GT(ids.size(), 150u);
  std::set<int> wx_ids;
  for (int id : ids) {
    SCOPED_TRACE(id);
    const std::optional<int> wx = ToWxId(id);
    ASSERT_TRUE(wx.has_value());
    EXPECT_GT(*wx, 0);
    EXPECT_LT(*wx, 32767);
    // Clear of the toolkit's stock ids, so GTK keeps our labels.
    EXPECT_TRUE(*wx < 4999 || *wx > 5999);
    EXPECT_EQ(FromWxId(*wx), id);
    wx_ids.insert(*wx);
  }
  // Equal sizes mean that no two command ids share a wx id.
  EXPECT_EQ(wx_ids.size(), ids.size());
}

TEST(CommandIdMapping, WholeRangesRoundTripAndStayDistinct) {
  // Shared by both ranges, so a program id and a framework id that land on one wx id fail as well.
  std::set<int> seen;
  for (int first : {kProgramCommandFirst, kFrameworkCommandFirst}) {
    const int last = first == kProgramCommandFirst ? kProgramCommandLast : kFrameworkCommandLast;
    for (int id = first; id <= last; ++id) {
      const std::optional<int> wx = ToWxId(id);
      ASSERT_TRUE(wx.has_value()) << id;
      ASSERT_GE(*wx, kWxCommandFirst);
      ASSERT_LE(*wx, kWxCommandLast);
      ASSERT_TRUE(seen.insert(*wx).second) << id;
      ASSERT_EQ(FromWxId(*wx), id);
    }
  }
}

TEST(CommandIdMapping, IdsOutsideTheRangesHaveNoCounterpart) {
  for (int id : {0, 1, 128, 1036, 32767, 33280, 57343, 57856, 61204, -5}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(ToWxId(id).has_value());
    EXPECT_FALSE(IsMappedCommandId(id));
  }
  // wx ids the mapping never makes: stock ids, the gap between the ranges,
  // automatic (negative) ids.
  for (int wx : {-1, -31000, 0, 5000, 5100, 9999, 10512, 10999, 11512, 32767}) {
    SCOPED_TRACE(wx);
    EXPECT_FALSE(FromWxId(wx).has_value());
  }
  // The round trips would hold for any one-to-one mapping, so these two pin real numbers: 57665
  // lies 46344 above its wx id, and 32772 lies 22768 above its own.
  EXPECT_EQ(ToWxId(57665), 11321);
  EXPECT_EQ(ToWxId(32772), 10004);
}

}  // namespace
}  // namespace shell
