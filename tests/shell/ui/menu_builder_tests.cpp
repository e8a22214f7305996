// Menus built from the program's own menu resources.
#include "shell/ui/menu_builder.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/menu.h>

#include "platform/ui/wx_test_app.h"
#include "res/command_texts.h"
#include "res/resources.h"
#include "shell/command_ids.h"
#include "shell/ui/command_dispatch.h"

namespace shell::ui {
namespace {

// Depth first: an entry is handed to f before the entries of its submenu. Separators and the
// entries that open submenus are handed over too, so a caller that wants commands must filter them
// out.
void ForEachItem(wxMenu* menu, const std::function<void(wxMenuItem*)>& f) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    f(item);
    if (item->GetSubMenu()) ForEachItem(item->GetSubMenu(), f);
  }
}

TEST(MenuBuilder, MainMenuHasItsPopupsItemsAndPrompts) {
  REQUIRE_WX_APP();
  res::ResetResourcesForTest();
  // The bar is never attached to a frame, so the test owns it, and its menus are freed along with
  // it.
  std::unique_ptr<wxMenuBar> bar(BuildMenuBar(128));
  ASSERT_EQ(bar->GetMenuCount(), 7u);
  EXPECT_EQ(bar->GetMenuLabel(0).utf8_string(), "ファイル(&F)");
  EXPECT_EQ(bar->GetMenuLabel(6).utf8_string(), "ヘルプ(&H)");

  // wx looks an item up by its wx id, submenus included, so the command number of the resource
  // goes through ToWxId first.
  wxMenuItem* import = bar->FindItem(*ToWxId(32772));
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->GetHelp().utf8_string(), "画像を取り込みます");
  EXPECT_EQ(import->GetItemLabel().utf8_string(), "取り込み(&O)...\tCtrl+O");
  EXPECT_FALSE(import->IsCheckable());

  wxMenuItem* free_view = bar->FindItem(*ToWxId(32862));
  ASSERT_NE(free_view, nullptr);
  EXPECT_TRUE(free_view->IsCheckable());

  // Exit keeps our own label: it is not a stock item.
  wxMenuItem* exit = bar->FindItem(*ToWxId(57665));
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->GetItemLabel().utf8_string(), "終了(&X)");

  int items = 0;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    ForEachItem(bar->GetMenu(i), [&](wxMenuItem* item) {
      // Only entries that run a command count; a submenu's heading is left out while the entries
      // inside it are counted.
      if (!item->IsSeparator() && !item->IsSubMenu()) ++items;
    });
  EXPECT_EQ(items, 104);
}

// The key the resource text of a command names in a menu ("" when none),
// found by the label wx shows.
std::string SourceKey(int menu_id, int command, const std::string& shown) {
  // The walk does not stop at a match, so the last matching entry wins. The shown label is
  // compared as well as the command, which tells apart entries that run the same command under
  // different texts.
  std::string found;
  // A std::function rather than auto, so that the lambda can call itself through its captured
  // name.
  std::function<void(const std::vector<res::MenuNode>&)> walk = [&](const auto& items) {
    for (const res::MenuNode& n : items) {
      if (n.kind == res::MenuNode::kCommand && n.command == command &&
          MenuItemLabel(n.text).utf8_string() == shown)
        found = res::SplitMenuText(n.text).key;
      walk(n.children);
    }
  };
  walk(res::Res().Menu(menu_id));
  return found;
}

// wx parses every shown key into the key of the accelerator table that runs
// the same command (the misspelt "Ctrl+Shit+" would parse as Ctrl+Right).
TEST(MenuBuilder, EveryShownKeyParsesIntoTheTablesKey) {
  REQUIRE_WX_APP();
  res::ResetResourcesForTest();
  const KeyTable keys(res::Res().Accelerators(128));
  int checked = 0;
  auto check_menu = [&](wxMenu* menu, int menu_id) {
    ForEachItem(menu, [&](wxMenuItem* item) {
      if (item->IsSeparator() || item->IsSubMenu()) return;
      const std::optional<int> command = FromWxId(item->GetId());
      // A failing ASSERT here leaves only the lambda, so the walk goes on with the next item.
      ASSERT_TRUE(command.has_value());
      const std::string text = item->GetItemLabel().utf8_string();
      SCOPED_TRACE(std::to_string(menu_id) + " " + text);
      // GetAccel hands over a new entry, or null when the label names no key; the caller must free
      // it.
      std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
      // wx takes the text after the tab as the key. Without a tab there must be no accelerator,
      // and a key named by the resource must be one that ToolkitShowsKey rejects.
      if (text.find('\t') == std::string::npos) {
        EXPECT_EQ(accel, nullptr);
        // Only the bare arrows are left out of a label that names a key.
        const std::string key = res::NormalizeKeyName(SourceKey(menu_id, *command, text));
        if (!key.empty()) EXPECT_FALSE(ToolkitShowsKey(key)) << key;
        return;
      }
      ASSERT_NE(accel, nullptr);
      ++checked;
      const int flags = accel->GetFlags();
      const std::optional<int> bound =
          keys.Find(accel->GetKeyCode(), flags & wxACCEL_CTRL, flags & wxACCEL_SHIFT,
                    flags & wxACCEL_ALT);
      if (*command == 32808) {  // undo shows Ctrl+Z and has no key
        EXPECT_FALSE(bound.has_value());
        return;
      }
      // A key missing from the table gives an empty optional, which differs from the command and
      // fails here too.
      EXPECT_EQ(bound, command);
    });
  };
  std::unique_ptr<wxMenuBar> bar(BuildMenuBar(128));
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) check_menu(bar->GetMenu(i), 128);
  for (int id : {158, 164, 165}) {
    // Each top-level entry of these resources is a popup of its own, picked by its position.
    for (size_t pos = 0; pos < res::Res().Menu(id).size(); ++pos) {
      std::unique_ptr<wxMenu> popup(BuildPopupMenu(id, pos));
      ASSERT_NE(popup, nullptr);
      check_menu(popup.get(), id);
    }
  }
  // Labels without a key return before the count, so this keeps the test from passing when hardly
  // a key was compared.
  EXPECT_GT(checked, 40);
  // The misspelt modifier and the arrow sign both come out as names wx can parse. A bare arrow is
  // dropped together with its tab.
  EXPECT_EQ(MenuItemLabel("次の年・1000枚次\tCtrl+Shit+→").utf8_string(),
            "次の年・1000枚次\tCtrl+Shift+Right");
  EXPECT_EQ(MenuItemLabel("前\t←").utf8_string(), "前");
  EXPECT_EQ(MenuItemLabel("ズームイン(&I)\t↑").utf8_string(), "ズームイン(&I)");
}

TEST(MenuBuilder, PopupsArePickedByPosition) {
  REQUIRE_WX_APP();
  res::ResetResourcesForTest();
  struct Case {
    int menu;
    size_t position;
    int first_command;  // 0: the first entry is not a command
    // 0 leaves the number of entries unchecked; the popup must still have at least one.
    size_t entries;
  };
  for (const Case& c : std::vector<Case>{{158, 0, 32898, 8},
                                         {158, 1, 32948, 1},
                                         {158, 2, 33010, 8},
                                         {164, 0, 32981, 6},
                                         {164, 1, 32920, 4},
                                         {165, 0, 32862, 24},
                                         {165, 1, 32968, 0},
                                         {165, 2, 32968, 0}}) {
    SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.position));
    std::unique_ptr<wxMenu> popup(BuildPopupMenu(c.menu, c.position));
    ASSERT_NE(popup, nullptr);
    const wxMenuItemList& items = popup->GetMenuItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(FromWxId(items.front()->GetId()), c.first_command);
    if (c.entries) {
      EXPECT_EQ(items.size(), c.entries);
    }
  }
  // Menu 165 has popups at positions 0 to 2, so 3 is one past the end; an unknown menu number
  // gives null as well.
  EXPECT_EQ(BuildPopupMenu(165, 3), nullptr);
  EXPECT_EQ(BuildPopupMenu(999, 0), nullptr);
}

}  // namespace
}  // namespace shell::ui
