// The menus, accelerators, tool bar and prompts as the program's own and the
// English resources hold them.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "res/command_texts.h"
#include "res/resources.h"
#include "shell/command_states.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// A non-empty MORVU_BIN wins. Otherwise the folder is found from the running executable through
// /proc, so a test in /b/tests looks in /b/tests/../bin/ whatever the working directory is. Both
// results end in a slash.
std::string BinFolder() {
  const char* bin = std::getenv("MORVU_BIN");
  if (bin != nullptr && *bin != '\0') return std::string(bin) + "/";
  return fs::canonical("/proc/self/exe").parent_path().string() + "/../bin/";
}

// Visits the commands depth first in menu order, at any nesting level. Pop-ups and separators are
// passed over, but the children of every node are still searched.
void ForEachCommand(const std::vector<res::MenuNode>& items,
                    const std::function<void(const res::MenuNode&)>& f) {
  for (const res::MenuNode& n : items) {
    if (n.kind == res::MenuNode::kCommand) f(n);
    ForEachCommand(n.children, f);
  }
}

// Node counts of one menu resource. The expected values are filled in by position, so the order of
// the fields matters.
struct Shape {
  int top_popups = 0;
  int commands = 0;
  int separators = 0;
  int nested_popups = 0;
};

Shape ShapeOf(const std::vector<res::MenuNode>& top) {
  Shape s;
  // A std::function rather than auto, because the lambda has to call itself by name.
  std::function<void(const std::vector<res::MenuNode>&, int)> walk = [&](const auto& items, int depth) {
    for (const res::MenuNode& n : items) {
      // The conditional yields one of the two counters itself, not a copy, so the increment lands
      // in s. Depth 0 is the menu's top level.
      if (n.kind == res::MenuNode::kPopup) (depth == 0 ? s.top_popups : s.nested_popups)++;
      if (n.kind == res::MenuNode::kCommand) s.commands++;
      if (n.kind == res::MenuNode::kSeparator) s.separators++;
      walk(n.children, depth + 1);
    }
  };
  walk(top, 0);
  return s;
}

TEST(MenuResources, MenusHaveTheirShape) {
  // The resources are shared by the whole process, so the test starts from a reset and not from
  // what an earlier test loaded.
  res::ResetResourcesForTest();
  struct Case {
    int menu;
    Shape shape;
  };
  // Each row gives the menu id, then top pop-ups, commands, separators and nested pop-ups: menu
  // 128 has 7, 104, 40 and 6.
  for (const Case& c : std::vector<Case>{{128, {7, 104, 40, 6}},
                                         {158, {3, 13, 7, 1}},
                                         {164, {2, 7, 3, 0}},
                                         {165, {3, 115, 49, 9}}}) {
    SCOPED_TRACE(c.menu);
    const Shape s = ShapeOf(res::Res().Menu(c.menu));
    EXPECT_EQ(s.top_popups, c.shape.top_popups);
    EXPECT_EQ(s.commands, c.shape.commands);
    EXPECT_EQ(s.separators, c.shape.separators);
    EXPECT_EQ(s.nested_popups, c.shape.nested_popups);
  }
  // Pop-ups are picked by position: the selectors of 165 in order.
  const auto& m165 = res::Res().Menu(165);
  ASSERT_EQ(m165.size(), 3u);
  EXPECT_EQ(m165[0].text, "leftclick");
  EXPECT_EQ(m165[1].text, "lcDirviewOnPic");
  EXPECT_EQ(m165[2].text, "lcNomalviewOnPic");
  const auto& m128 = res::Res().Menu(128);
  // These two stop the test before the indexing below could read past an empty list.
  ASSERT_FALSE(m128.empty());
  ASSERT_FALSE(m128[0].children.empty());
  EXPECT_EQ(m128[0].text, "ファイル(&F)");
  EXPECT_EQ(m128[0].children[0].command, 32772);
  EXPECT_EQ(m128[0].children[0].text, "取り込み(&O)...\tCtrl+O");
}

using AccelRow = std::tuple<std::uint32_t, std::string, int>;

// Sorting makes the comparison independent of the order in the resource. Duplicate rows are kept,
// so an entry given twice still shows up as a difference.
std::vector<AccelRow> Rows(const std::vector<res::Accelerator>& table) {
  std::vector<AccelRow> rows;
  for (const res::Accelerator& a : table) rows.emplace_back(a.modifiers, a.key, a.command);
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(AcceleratorTable, IsPinned) {
  res::ResetResourcesForTest();
  constexpr std::uint32_t C = res::Accelerator::kCtrl, S = res::Accelerator::kShift, N = 0;
  // One command may have several keys: F and F4 both run 32852, and Backspace and Left both run
  // 32787.
  std::vector<AccelRow> expected = {
      {C, "0", 32795}, {N, "A", 32794}, {C, "A", 32776}, {N, "B", 32801},
      {C, "C", 32979}, {C | S, "C", 32980}, {C, "D", 33039}, {N, "F", 32852},
      {C, "F", 32851}, {N, "G", 32802}, {C, "I", 32777}, {N, "L", 33025},
      {C, "L", 32804}, {N, "M", 32906}, {C, "O", 32772}, {N, "R", 32778},
      {N, "S", 32779}, {C, "S", 32933}, {N, "V", 33046}, {N, "Backspace", 32787},
      {N, "Delete", 32775}, {C, "Delete", 32811}, {N, "Down", 32842}, {N, "End", 32881},
      {N, "Esc", 32963}, {N, "F1", 32837}, {N, "F10", 32983}, {N, "F11", 33023},
      {N, "F2", 32960}, {N, "F3", 32855}, {S, "F3", 32856}, {N, "F4", 32852},
      {N, "F5", 32877}, {N, "F6", 32878}, {N, "F7", 32901}, {N, "F9", 32984},
      {N, "Home", 32880}, {N, "Left", 32787}, {C, "Left", 32792}, {S, "Left", 32786},
      {C | S, "Left", 32785}, {N, "PageDown", 32882}, {N, "PageUp", 32883},
      {N, "Enter", 32791}, {N, "Right", 32788}, {C, "Right", 32793}, {S, "Right", 32789},
      {C | S, "Right", 32790}, {N, "Space", 33004}, {N, "Up", 32840}, {N, "Z", 32844},
  };
  // Rows returns a sorted list, so the expected one must be sorted the same way before they are
  // compared.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Rows(res::Res().Accelerators(128)), expected);
  // No key is given twice (each key has one command).
  std::set<std::pair<std::uint32_t, std::string>> keys;
  // The command is left out of the set's key, so the same key with two different commands fails
  // here, although the comparison above would accept it if both lists held it. F and Ctrl+F count
  // as two keys because their modifiers differ.
  for (const auto& [m, k, c] : expected) EXPECT_TRUE(keys.insert({m, k}).second) << k;
}

TEST(ToolbarResource, OrderIsPinnedAndEveryButtonHasATooltip) {
  res::ResetResourcesForTest();
  // The zeros stand between groups of buttons and are compared too, so a moved gap fails as a
  // moved button does.
  const std::vector<int> expected = {32814, 32820, 0,     32902, 0,     32985, 32986,
                                     0,     32861, 32916, 0,     32867, 32866, 32908,
                                     32911, 32966, 32917, 0,     32953};
  EXPECT_EQ(res::Res().Toolbar(128), expected);
  for (int id : expected) {
    if (id == 0) continue;
    SCOPED_TRACE(id);
    EXPECT_FALSE(res::CommandToolTip(id).empty());
    EXPECT_FALSE(res::CommandPrompt(id).empty());
  }
  EXPECT_EQ(res::CommandToolTip(32814), "前[←]");
  EXPECT_EQ(res::CommandPrompt(32814), "前に移動");
}

// The key a menu item shows is the key that runs it: the accelerator table
// has that very key for that command. Undo shows Ctrl+Z but has no key.
TEST(MenuKeyNames, EveryShownKeyIsTheTablesKeyForTheCommand) {
  res::ResetResourcesForTest();
  // Maps a key to its command, the direction in which a pressed key is looked up.
  std::map<std::pair<std::uint32_t, std::string>, int> table;
  for (const res::Accelerator& a : res::Res().Accelerators(128)) table[{a.modifiers, a.key}] = a.command;
  int shown = 0;
  for (int menu : {128, 158, 164, 165}) {
    ForEachCommand(res::Res().Menu(menu), [&](const res::MenuNode& n) {
      const res::MenuTextParts parts = res::SplitMenuText(n.text);
      if (parts.key.empty()) return;
      ++shown;
      SCOPED_TRACE(std::to_string(menu) + " " + n.text);
      // The prefixes are taken off in the order Ctrl, Shift, Alt, each at most once and only at
      // the front. Ctrl+Shift+C becomes Shift+C and then C, with both bits set in mods, which is
      // the form of the table's entries.
      std::string name = res::NormalizeKeyName(parts.key);
      std::uint32_t mods = 0;
      for (const auto& [prefix, bit] : std::vector<std::pair<std::string, std::uint32_t>>{
               {"Ctrl+", res::Accelerator::kCtrl}, {"Shift+", res::Accelerator::kShift},
               {"Alt+", res::Accelerator::kAlt}}) {
        if (name.rfind(prefix, 0) == 0) {
          mods |= bit;
          name.erase(0, prefix.size());
        }
      }
      auto it = table.find({mods, name});
      if (n.command == 32808) {
        EXPECT_EQ(it, table.end());
        return;
      }
      // A failed ASSERT returns from the lambda only, so the end iterator is not dereferenced and
      // the walk goes on with the next item.
      ASSERT_NE(it, table.end());
      EXPECT_EQ(it->second, n.command);
    });
  }
  // Without this, menus that showed no keys at all would pass.
  EXPECT_GT(shown, 40);
}

// Every command whose rule can set a check mark is a check item wherever a
// menu shows it, so the mark appears (and the toolkit accepts it).
TEST(MenuResources, CheckedCommandsAreCheckItems) {
  res::ResetResourcesForTest();
  // Two views for each of the eight modes, one with the default flags and one with these flags
  // switched on, 16 in all. A check mark that appears in either is found.
  std::vector<CommandViewState> views;
  for (int mode : {0, 1, 2, 3, 4, 5, 6, 7}) {
    CommandViewState v;
    v.mode = mode;
    views.push_back(v);
    v.slideshow = v.detail_report = v.loupe_active = v.smart_move = true;
    v.colour_picker_open = v.retouch_open = true;
    v.selection_count = 1;
    views.push_back(v);
  }
  // Collects the ids seen checked at least once. The results are dereferenced without a test, so
  // each listed id must have a rule that answers in every state tried here.
  std::set<int> can_check;
  for (int id : ViewRuleCommandIds())
    for (const CommandViewState& v : views)
      if (ViewCommandUpdate(id, v)->checked) can_check.insert(id);
  // The frame state is filled by position with the mode first, so a change in the order of its
  // fields would change what is tried here.
  for (int id : FrameRuleCommandIds())
    for (int mode = 0; mode <= 7; ++mode)
      if (FrameCommandUpdate(id, CommandFrameState{mode, false, true, true, false})->checked)
        can_check.insert(id);
  // Two ids that must turn up checked. They also keep the loop below from passing merely because
  // the set is empty.
  ASSERT_TRUE(can_check.count(32862));
  ASSERT_TRUE(can_check.count(32858));
  for (int menu : {128, 158, 164, 165}) {
    ForEachCommand(res::Res().Menu(menu), [&](const res::MenuNode& n) {
      if (can_check.count(n.command)) EXPECT_TRUE(n.check) << menu << " " << n.command;
    });
  }
}

TEST(PromptStrings, SplitIntoPromptAndTooltip) {
  res::ResetResourcesForTest();
  EXPECT_EQ(res::CommandPrompt(32772), "画像を取り込みます");
  EXPECT_EQ(res::CommandToolTip(32772), "JPEG画像をフォルダごと取り込みます");
  EXPECT_EQ(res::CommandPrompt(32773),
            "サムネイルデータベースをコンパクションし、存在しないファイルを調べ整合性をとります");
  // A string without a second part gives an empty tooltip, while the prompt is the whole text.
  EXPECT_EQ(res::CommandToolTip(32773), "");
  EXPECT_EQ(res::CommandPrompt(32808), "直前の操作を取り消します");
  EXPECT_EQ(res::CommandPrompt(57665), "終了します");
  EXPECT_EQ(res::CommandPrompt(57664), "プログラムのバージョンと著作権表示");
  EXPECT_EQ(res::CommandPrompt(40000), "");  // no string at all
  EXPECT_EQ(res::Res().String(57344), "Morvu");
  EXPECT_EQ(res::Res().String(57345), "待機");
  EXPECT_EQ(res::Res().String(59140), "上書");
}

// What must be equal in a menu item whatever the language. The label is left out because it is
// translated, and of the key only its presence is kept.
struct FlatItem {
  int depth;
  int kind;
  int command;
  bool check;
  bool has_key;
  // Compares all the fields, which lets whole vectors of items be compared with ==.
  bool operator==(const FlatItem&) const = default;
};

// Lists each node before its children. The depth keeps the nesting visible: a command inside a
// pop-up has depth 1 and one beside it has depth 0, though both follow the pop-up in the list.
std::vector<FlatItem> Flatten(const std::vector<res::MenuNode>& items, int depth = 0) {
  std::vector<FlatItem> out;
  for (const res::MenuNode& n : items) {
    out.push_back({depth, n.kind, n.command, n.check, !res::SplitMenuText(n.text).key.empty()});
    auto sub = Flatten(n.children, depth + 1);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

// Resets the shared resources on both sides of each test. TearDown runs even after a failed
// ASSERT, so the English module does not stay loaded for later tests.
class EnglishResources : public ::testing::Test {
 protected:
  void SetUp() override { res::ResetResourcesForTest(); }
  void TearDown() override { res::ResetResourcesForTest(); }
};

TEST_F(EnglishResources, MenusKeysAndToolbarMatchTheProgramsOwn) {
  std::map<int, std::vector<FlatItem>> own;
  std::map<int, std::string> own_first_label;
  // All of the program's own data has to be taken before the module is loaded, since Res() answers
  // in English afterwards. Flatten and Rows build new lists, and so the results outlive the
  // switch.
  for (int menu : {128, 158, 164, 165}) own[menu] = Flatten(res::Res().Menu(menu));
  own_first_label[128] = res::Res().Menu(128).at(0).text;
  const auto own_accels = Rows(res::Res().Accelerators(128));
  // Plain auto makes a copy here; a reference would follow the resources through the load.
  const auto own_toolbar = res::Res().Toolbar(128);

  ASSERT_TRUE(res::LoadResourceModule(BinFolder())) << BinFolder();
  ASSERT_TRUE(res::Res().IsEnglish());
  for (int menu : {128, 158, 164, 165}) {
    SCOPED_TRACE(menu);
    EXPECT_EQ(Flatten(res::Res().Menu(menu)), own[menu]);
  }
  // The English texts are its own, not the program's fallback.
  EXPECT_EQ(res::Res().Menu(128).at(0).text, "&File");
  EXPECT_NE(res::Res().Menu(128).at(0).text, own_first_label[128]);
  EXPECT_EQ(Rows(res::Res().Accelerators(128)), own_accels);
  EXPECT_EQ(res::Res().Toolbar(128), own_toolbar);
  EXPECT_EQ(res::Res().String(57344), "Morvu");
  EXPECT_EQ(res::Res().String(128), "Welcome - Morvu");
}

TEST_F(EnglishResources, EveryMenuKeyNameIsInTheTablesForm) {
  // English menus show the keys as the table names them.
  ASSERT_TRUE(res::LoadResourceModule(BinFolder()));
  for (int menu : {128, 158, 164, 165}) {
    ForEachCommand(res::Res().Menu(menu), [&](const res::MenuNode& n) {
      const std::string key = res::SplitMenuText(n.text).key;
      // A name already in the table's form comes back from NormalizeKeyName unchanged.
      if (!key.empty()) EXPECT_EQ(res::NormalizeKeyName(key), key) << n.text;
    });
  }
}

TEST_F(EnglishResources, PromptsHaveATooltipExactlyWhereTheProgramsOwnDo) {
  // Filled from the program's own strings before the load. The ids have gaps, so only those with a
  // string are remembered and later asked of the English module.
  std::vector<int> ids;
  std::map<int, bool> own_tip;
  for (int id = 32768; id <= 33279; ++id) {
    if (!res::Res().HasString(id)) continue;
    ids.push_back(id);
    own_tip[id] = !res::CommandToolTip(id).empty();
  }
  for (int id = 57344; id <= 61205; ++id)
    if (res::Res().HasString(id)) {
      ids.push_back(id);
      // Here the line break itself is recorded, not the tooltip. The final check looks for a line
      // break in both ranges.
      own_tip[id] = res::Res().String(id).find('\n') != std::string::npos;
    }
  // Too few ids would make the comparison below mean little or nothing.
  ASSERT_GT(ids.size(), 160u);
  ASSERT_TRUE(res::LoadResourceModule(BinFolder()));
  for (int id : ids) {
    SCOPED_TRACE(id);
    // An id missing from the English strings ends the test here, before its text is examined.
    ASSERT_TRUE(res::Res().HasString(id));
    EXPECT_FALSE(res::CommandPrompt(id).empty());
    EXPECT_EQ(res::Res().String(id).find('\n') != std::string::npos, own_tip[id]);
  }
}

}  // namespace
}  // namespace shell
