/*
 * Feeds small resource texts to ParseSource and compares the tables it fills, then holds
 * translated sources against a reference source. Texts that must be accepted go through ParseOk,
 * while the refusal tests call ParseSource themselves to look at the returned flag and the error
 * list. ParseSource adds to the Source and the error vector it is handed, so a test that wants a
 * clean result constructs both anew. CheckTranslation takes two sources that are already parsed,
 * so its cases must be valid syntax first and can then be refused for what they contain.
 */
#include "res/res_source.h"

#include <gtest/gtest.h>

#include "res/res_module.h"

namespace res::ressrc {
namespace {

// Uses EXPECT_TRUE and ADD_FAILURE because gtest's fatal assertions compile only in functions
// returning void. After a failed parse the caller therefore goes on with whatever src holds.
Source ParseOk(const std::string& text) {
  Source src;
  std::vector<std::string> errors;
  EXPECT_TRUE(ParseSource(text, "test.txt", src, errors));
  for (const std::string& e : errors) ADD_FAILURE() << e;
  return src;
}

TEST(ResourceSource, ReadsStringsWithEscapes) {
  // Two layers of escaping apply: the compiler turns \\n into a backslash and an n, and the parser
  // turns that pair into a line feed. Blanks before an id and after the closing quote are
  // accepted.
  const Source src = ParseOk(
      "# comment\n"
      "[strings]\n"
      "62010 \"自由配置ビュー\"\n"
      "  62059 \"a\\nb\\r\\n\\t\\\"q\\\" \\\\\"   \n"
      "\n"
      "62054 \"　\"\n"
      "57344 \"Morvu\"\r\n");
  // Four entries for seven lines: the comment, the header and the blank line add nothing.
  ASSERT_EQ(src.strings.size(), 4u);
  EXPECT_EQ(src.strings.at(62010), "自由配置ビュー");
  EXPECT_EQ(src.strings.at(62059), "a\nb\r\n\t\"q\" \\");
  // The bytes are UTF-8 for U+3000, the full-width blank, so a text made only of blanks is kept
  // and not trimmed away.
  EXPECT_EQ(src.strings.at(62054), "\xE3\x80\x80");
  EXPECT_EQ(src.strings.at(57344), "Morvu");  // CR LF line end
}

TEST(ResourceSource, AcceptsAByteOrderMarkAndSeveralFiles) {
  Source src;
  std::vector<std::string> errors;
  EXPECT_TRUE(ParseSource("\xEF\xBB\xBF[strings]\n1 \"a\"\n", "a.txt", src, errors));
  EXPECT_TRUE(ParseSource("[strings]\n2 \"b\"", "b.txt", src, errors));  // no final line end
  EXPECT_EQ(src.strings.size(), 2u);
  // Id 1 came from a.txt, so ids must be unique over the whole Source and not just within one
  // text. The error names the place of the repeat.
  EXPECT_FALSE(ParseSource("[strings]\n1 \"again\"\n", "c.txt", src, errors));
  // The list is shared by the three calls, so a count of one also shows that the first two added
  // no error.
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a prefix test and leaves
  // the wording after it free.
  EXPECT_EQ(errors[0].rfind("c.txt:2: ", 0), 0u) << errors[0];
}

TEST(ResourceSource, ReadsNestedMenus) {
  // Two blanks of indent make one level: the CSV line has six and so depth 3. The next line has
  // two, which closes two levels at once and puts it back under the first pop-up.
  const Source src = ParseOk(
      "[menu 128]\n"
      "- pop-up \"ファイル(&F)\"\n"
      "  - 32772 \"取り込み(&O)...\\tCtrl+O\"\n"
      "  - separator\n"
      "  - pop-up \"他のデータベース\"\n"
      "    - pop-up \"インポート\"\n"
      "      - 33016 \"CSV\" check\n"
      "  - 57665 \"終了(&X)\"\n"
      "- pop-up \"編集(&E)\"\n"
      "  - 32808 \"Undo\"\n");
  const std::vector<MenuItem>& m = src.menus.at(128);
  struct Want {
    int depth;
    std::uint8_t kind;
    int command;
    bool check;
    const char* text;
  };
  // The parser keeps a menu as a flat list in source order, where depth alone tells the parent.
  // Pop-ups and separators carry command 0.
  const std::vector<Want> want = {
      {0, resmod::kMenuPopup, 0, false, "ファイル(&F)"},
      {1, resmod::kMenuCommand, 32772, false, "取り込み(&O)...\tCtrl+O"},
      {1, resmod::kMenuSeparator, 0, false, ""},
      {1, resmod::kMenuPopup, 0, false, "他のデータベース"},
      {2, resmod::kMenuPopup, 0, false, "インポート"},
      {3, resmod::kMenuCommand, 33016, true, "CSV"},
      {1, resmod::kMenuCommand, 57665, false, "終了(&X)"},
      {0, resmod::kMenuPopup, 0, false, "編集(&E)"},
      {1, resmod::kMenuCommand, 32808, false, "Undo"},
  };
  // Must stop on a mismatch, since the loop indexes m by the size of want.
  ASSERT_EQ(m.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m[i].depth, want[i].depth);
    EXPECT_EQ(m[i].kind, want[i].kind);
    EXPECT_EQ(m[i].command, want[i].command);
    EXPECT_EQ(m[i].check, want[i].check);
    EXPECT_EQ(m[i].text, want[i].text);
  }
}

TEST(ResourceSource, ReadsAcceleratorsDialogsAndToolbars) {
  const Source src = ParseOk(
      "[accelerators 128]\n"
      "Ctrl+Shift+C 32980\n"
      "Shift+Ctrl+Right 32790\n"
      "F10 32983\n"
      "Left 32787\n"
      "A 32794\n"
      "[dialog 137]\n"
      "caption \"環境設定\"\n"
      "1036 \"ホイール\"\n"
      "1116 item \"なし\"\n"
      "1116 item \"ランダム\"\n"
      "1116 \"ページ送り\"\n"
      "[toolbar 128]\n"
      "32814 32820 0\n"
      "32902\n");
  const std::vector<Accel>& a = src.accels.at(128);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0].modifiers, resmod::kAccelCtrl | resmod::kAccelShift);
  EXPECT_EQ(a[0].key, "C");
  // Written as Shift+Ctrl, yet the mask equals that of Ctrl+Shift: the order of modifiers has no
  // effect.
  EXPECT_EQ(a[1].modifiers, resmod::kAccelCtrl | resmod::kAccelShift);
  EXPECT_EQ(a[2].modifiers, 0u);
  EXPECT_EQ(a[2].key, "F10");
  EXPECT_EQ(a[3].command, 32787);
  // The key is dialog, control and list item. The caption is filed under control 0, and item -1
  // means the control's own text.
  EXPECT_EQ(src.dialog_texts.at({137, 0, -1}), "環境設定");
  EXPECT_EQ(src.dialog_texts.at({137, 1036, -1}), "ホイール");
  // Item lines of one control are numbered from 0 in source order. The plain line for 1116 goes to
  // -1, so a control can have both a text and list items.
  EXPECT_EQ(src.dialog_texts.at({137, 1116, 0}), "なし");
  EXPECT_EQ(src.dialog_texts.at({137, 1116, 1}), "ランダム");
  EXPECT_EQ(src.dialog_texts.at({137, 1116, -1}), "ページ送り");
  // Lines of a toolbar section are joined, three numbers and then one, and the 0 stays in the list
  // as an entry.
  EXPECT_EQ(src.toolbars.at(128), (std::vector<int>{32814, 32820, 0, 32902}));
}

struct BadCase {
  const char* name;
  const char* text;
  int line;  // the line the error names
};

TEST(ResourceSource, RefusesMalformedLinesWithTheirLineNumber) {
  const std::vector<BadCase> cases = {
      {"text before a section", "62010 \"x\"\n", 1},
      {"unknown section", "[bitmaps 128]\n", 1},
      {"section without number", "[menu]\n", 1},
      {"unfinished header", "[strings\n", 1},
      {"missing id", "[strings]\n\"x\"\n", 2},
      {"id zero", "[strings]\n0 \"x\"\n", 2},
      {"id with letters", "[strings]\n62o10 \"x\"\n", 2},
      {"unterminated text", "[strings]\n62010 \"x\n", 2},
      {"unknown escape", "[strings]\n62010 \"a\\qb\"\n", 2},
      {"text after the string", "[strings]\n62010 \"a\" b\n", 2},
      {"not UTF-8", "[strings]\n62010 \"\x82\xA0\"\n", 2},
      {"duplicate id", "[strings]\n1 \"a\"\n\n1 \"b\"\n", 4},
      {"writing conversion", "[strings]\n62063 \"%d%n\"\n", 2},
      {"lone percent", "[strings]\n62063 \"100%\"\n", 2},
      {"tab indent", "[menu 1]\n\t- separator\n", 2},
      {"odd indent", "[menu 1]\n- pop-up \"a\"\n   - separator\n", 3},
      {"too deep", "[menu 1]\n- pop-up \"a\"\n    - separator\n", 3},
      {"under a command", "[menu 1]\n- 5 \"a\"\n  - 6 \"b\"\n", 3},
      {"no dash", "[menu 1]\npop-up \"a\"\n", 2},
      {"unknown flag", "[menu 1]\n- 5 \"a\" radio\n", 2},
      {"menu twice", "[menu 1]\n- 5 \"a\"\n[menu 1]\n", 3},
      {"misspelt modifier", "[accelerators 128]\nCtrl+Shit+Right 32790\n", 2},
      {"unknown key", "[accelerators 128]\nCtrl+Enterr 1\n", 2},
      {"modifier twice", "[accelerators 128]\nCtrl+Ctrl+A 1\n", 2},
      {"key twice", "[accelerators 128]\nCtrl+A 1\nCtrl+A 2\n", 3},
      {"no command", "[accelerators 128]\nCtrl+A\n", 2},
      {"dialog text twice", "[dialog 5]\ncaption \"a\"\ncaption \"b\"\n", 3},
      {"tool bar word", "[toolbar 128]\n1 two 3\n", 2},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Source src;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseSource(c.text, "f.txt", src, errors));
    // Guards errors[0] below. As a fatal assertion it ends the whole test, so the cases after it
    // are not run.
    ASSERT_FALSE(errors.empty());
    const std::string prefix = "f.txt:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
  }
}

TEST(ResourceSource, RefusesAnEmptyMenu) {
  Source src;
  std::vector<std::string> errors;
  // The header is well formed, but a menu needs at least one item.
  EXPECT_FALSE(ParseSource("[menu 7]\n", "f.txt", src, errors));
}

TEST(ResourceKeyNames, KnowsTheKeysOfTheAcceleratorTable) {
  for (const char* key : {"A", "Z", "0", "9", "F1", "F10", "F24", "Left", "Right", "Up", "Down", "Home",
                          "End", "PageUp", "PageDown", "Enter", "Esc", "Space", "Backspace", "Delete"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(IsKnownKeyName(key));
  }
  // Names must match in full and in case: F numbers run from 1 to 24 without a leading zero, and
  // short forms such as Del are not accepted for Delete.
  for (const char* key : {"", "a", "F0", "F25", "F01", "Shit", "←", "AB", "Del"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(IsKnownKeyName(key));
  }
}

// The field ok serves twice, as the expected return value and as whether the error list stays
// empty.
struct TranslationCase {
  const char* name;
  std::string translation;
  bool complete;
  bool ok;
};

TEST(ResourceTranslation, MustMatchTheProgramsOwnResources) {
  const Source own = ParseOk(
      "[strings]\n"
      "62010 \"自由配置ビュー\"\n"
      "62056 \"キーワード削除中 %d %s\"\n"
      "[menu 158]\n"
      "- pop-up \"a\"\n"
      "  - 32900 \"開く\"\n"
      "  - separator\n"
      "[accelerators 128]\n"
      "Ctrl+O 32772\n"
      "[dialog 137]\n"
      "caption \"環境設定\"\n"
      "1116 item \"なし\"\n"
      "[toolbar 128]\n"
      "32814 0 32820\n");
  // The menu and the rest are kept apart from the strings, so that a case can drop one string id
  // and still be full in everything else.
  const std::string full_menu = "[menu 158]\n- pop-up \"a\"\n  - 32900 \"Open\"\n  - separator\n";
  const std::string full_rest =
      "[accelerators 128]\nCtrl+O 32772\n[dialog 137]\ncaption \"Options\"\n1116 item \"None\"\n"
      "[toolbar 128]\n32814 0 32820\n";
  const std::string full_strings = "[strings]\n62010 \"Free\"\n62056 \"Removing %d %s\"\n";
  const std::string full = full_strings + full_menu + full_rest;
  // Conversions are compared by type and order: %03d %-10s matches %d %s, but %s %d does not. The
  // nesting case keeps the commands and their order and changes only the depth. In the list item
  // case item 0 has a counterpart, while item 1 does not.
  const std::vector<TranslationCase> cases = {
      {"complete", full, true, true},
      {"flags and widths may differ", "[strings]\n62056 \"Removing %03d %-10s\"\n", false, true},
      {"missing ids allowed when partial", "[strings]\n62010 \"Free\"\n", false, true},
      {"missing ids refused when complete", "[strings]\n62010 \"Free\"\n" + full_menu + full_rest,
       true, false},
      {"swapped conversions", "[strings]\n62056 \"Removing %s %d\"\n", false, false},
      {"conversion added", "[strings]\n62010 \"Free %s\"\n", false, false},
      {"id the program lacks", "[strings]\n62037 \"Extra\"\n", false, false},
      {"menu with another command", "[menu 158]\n- pop-up \"a\"\n  - 32901 \"Open\"\n  - separator\n", false,
       false},
      {"menu with another nesting", "[menu 158]\n- pop-up \"a\"\n- 32900 \"Open\"\n- separator\n", false, false},
      {"menu with a check flag", "[menu 158]\n- pop-up \"a\"\n  - 32900 \"Open\" check\n  - separator\n",
       false, false},
      {"menu the program lacks", "[menu 159]\n- 1 \"x\"\n", false, false},
      {"other accelerator", "[accelerators 128]\nCtrl+P 32772\n", false, false},
      {"other tool bar", "[toolbar 128]\n32814 32820\n", false, false},
      {"dialog text the program lacks", "[dialog 137]\n1036 \"x\"\n", false, false},
      {"list item the program lacks", "[dialog 137]\n1116 item \"a\"\n1116 item \"b\"\n", false, false},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Source tr = ParseOk(c.translation);
    std::vector<std::string> errors;
    EXPECT_EQ(CheckTranslation(own, tr, c.complete, errors), c.ok);
    EXPECT_EQ(errors.empty(), c.ok);
  }
}

}  // namespace
}  // namespace res::ressrc
