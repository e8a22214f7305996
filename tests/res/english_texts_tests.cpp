// The built English module as a reader meets it: no access keys in parentheses,
// one word for the catalogue, nothing of another system, a space after every
// colon that ends a word, a distinct access key per menu item, and a distinct
// tool tip per tool-bar button.
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "res/command_texts.h"
#include "res/resources.h"

namespace res {
namespace {

std::string BinFolder() {
  const char* bin = std::getenv("MORVU_BIN");
  return bin ? std::string(bin) + "/" : std::string();
}

class EnglishTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LoadResourceModule(BinFolder())) GTEST_SKIP() << "morvu_en.dll is not built";
    ready_ = true;
  }
  void TearDown() override {
    if (ready_) ResetResourcesForTest();
  }

  // Every text of the module, each with where it comes from.
  std::vector<std::pair<std::string, std::string>> AllTexts() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (int id = 0; id <= 65535; ++id)
      if (Res().HasString(id)) all.emplace_back("string " + std::to_string(id), Res().String(id));
    for (int menu : kMenus) AddMenu(Res().Menu(menu), "menu " + std::to_string(menu), all);
    for (int dialog : kDialogs)
      for (int control = 0; control <= 65535; ++control) {
        const std::string where = "dialog " + std::to_string(dialog) + " control " + std::to_string(control);
        if (!Res().DialogText(dialog, control).empty()) all.emplace_back(where, Res().DialogText(dialog, control));
        for (const std::string& item : Res().DialogListItems(dialog, control)) all.emplace_back(where, item);
      }
    return all;
  }

  static void AddMenu(const std::vector<MenuNode>& nodes, const std::string& where,
                      std::vector<std::pair<std::string, std::string>>& all) {
    for (const MenuNode& node : nodes) {
      if (node.kind == MenuNode::kSeparator) continue;
      all.emplace_back(where + " item " + std::to_string(node.command), node.text);
      AddMenu(node.children, where + " > " + node.text, all);
    }
  }

  static constexpr int kMenus[] = {128, 158, 164, 165};
  static constexpr int kDialogs[] = {130, 145, 177, 197};
  bool ready_ = false;
};

TEST_F(EnglishTexts, ReadAsWrittenForThisDesktop) {
  struct Rule {
    const char* fault;
    const char* text;
  };
  const Rule kForbidden[] = {
      {"an access key in parentheses", "(&"},
      {"another word for the catalogue", "database"},
      {"another system's program", ".exe"},
      {"another system's line end", "\r"},
  };
  const auto all = AllTexts();
  ASSERT_GT(all.size(), 500u);
  for (const auto& [where, text] : all) {
    SCOPED_TRACE(where + ": " + text);
    for (const Rule& rule : kForbidden) EXPECT_EQ(text.find(rule.text), std::string::npos) << rule.fault;
    // A colon after a word is followed by a blank or a line break, also at the
    // end of a text that has more glued to it.
    for (size_t at = text.find(':'); at != std::string::npos; at = text.find(':', at + 1)) {
      if (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) continue;
      if (at + 1 < text.size() && text[at + 1] == '%') continue;  // a time: %d:%02d
      EXPECT_TRUE(at + 1 < text.size() && (text[at + 1] == ' ' || text[at + 1] == '\n'))
          << "no blank after the colon at " << at;
    }
  }
}

// The access key of each item of a pop-up differs from its siblings', so one
// key press chooses one item.
void ExpectDistinctAccessKeys(const std::vector<MenuNode>& nodes, const std::string& where) {
  std::map<char, std::string> keys;
  for (const MenuNode& node : nodes) {
    if (node.kind == MenuNode::kSeparator) continue;
    const size_t amp = node.text.find('&');
    if (amp != std::string::npos && amp + 1 < node.text.size()) {
      const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(node.text[amp + 1])));
      const auto [it, fresh] = keys.emplace(key, node.text);
      EXPECT_TRUE(fresh) << where << ": \"" << node.text << "\" and \"" << it->second << "\" share the key "
                         << key;
    }
    ExpectDistinctAccessKeys(node.children, where + " > " + node.text);
  }
}

TEST_F(EnglishTexts, EachMenuItemHasItsOwnAccessKey) {
  for (int menu : kMenus) ExpectDistinctAccessKeys(Res().Menu(menu), "menu " + std::to_string(menu));
}

TEST_F(EnglishTexts, EachToolBarButtonHasItsOwnToolTip) {
  std::map<std::string, int> seen;
  for (int id : Res().Toolbar(128)) {
    if (id == 0) continue;
    SCOPED_TRACE(id);
    const std::string tip = CommandToolTip(id);
    EXPECT_FALSE(tip.empty());
    const auto [it, fresh] = seen.emplace(tip, id);
    EXPECT_TRUE(fresh) << "the same tool tip as " << it->second << ": " << tip;
  }
}

}  // namespace
}  // namespace res
