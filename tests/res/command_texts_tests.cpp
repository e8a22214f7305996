/*
 * Checks how menu texts and prompts are taken apart and how key names shown to the user are turned
 * into the spelling the key tables use.
 */
#include "res/command_texts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace res {
namespace {

// Modifiers come out in the order Ctrl, Shift, Alt however they were written, and arrow signs
// become words, so Alt+Shift+Ctrl+X gives Ctrl+Shift+Alt+X.
TEST(MenuKeyNames, ShownNamesBecomeTheTablesNames) {
  struct Case {
    std::string shown;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Ctrl+O", "Ctrl+O"},
      {"Shift+Ctrl+C", "Ctrl+Shift+C"},
      {"Ctrl+Shift+←", "Ctrl+Shift+Left"},
      {"Ctrl+Shit+→", "Ctrl+Shift+Right"},  // the misspelt modifier
      {"Shift+←", "Shift+Left"},
      {"↑", "Up"},
      {"↓", "Down"},
      {"→", "Right"},
      {"Delete", "Delete"},
      {"Ctrl+Delete", "Ctrl+Delete"},
      {"Shift+F3", "Shift+F3"},
      {"Z", "Z"},
      {"Alt+Shift+Ctrl+X", "Ctrl+Shift+Alt+X"},
      {"Hyper+X", "Hyper+X"},  // unknown modifiers are left alone
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(NormalizeKeyName(c.shown), c.expected);
  }
}

// Only the first separator splits, so "a\tb\tc" has the key "b\tc". Without a separator the second
// part is empty, and a leading newline leaves an empty prompt.
TEST(MenuTexts, SplitAtTheFirstTabAndNewline) {
  const MenuTextParts m = SplitMenuText("取り込み(&O)...\tCtrl+O");
  EXPECT_EQ(m.label, "取り込み(&O)...");
  EXPECT_EQ(m.key, "Ctrl+O");
  EXPECT_EQ(SplitMenuText("終了(&X)").key, "");
  EXPECT_EQ(SplitMenuText("a\tb\tc").key, "b\tc");

  const PromptParts p = SplitPrompt("前に移動\n前[←]");
  EXPECT_EQ(p.prompt, "前に移動");
  EXPECT_EQ(p.tool_tip, "前[←]");
  EXPECT_EQ(SplitPrompt("only").tool_tip, "");
  EXPECT_EQ(SplitPrompt("\ntip").prompt, "");
  EXPECT_EQ(SplitPrompt("a\nb\nc").tool_tip, "b\nc");
}

}  // namespace
}  // namespace res
