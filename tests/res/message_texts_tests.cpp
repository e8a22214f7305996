/*
 * Checks the message texts, both the program's own Japanese ones and those of a loaded resource
 * module. The texts sit in global tables that LoadTexts fills from the active module, so loading a
 * module changes nothing there until LoadTexts runs again. The fixture resets the resources and
 * reloads before and after each test to keep one test's module from showing in the next.
 */
#include "res/message_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "res/format_signature.h"
#include "res/resources.h"
#include "res/english_module.h"

namespace res {
namespace {

using test::EnglishModuleFolder;

std::string ModuleFolder(const std::string& name) {
  return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/resmods/" + name + "/";
}

// Loads the texts as start-up does, from whatever module is active.
void LoadTexts() {
  LoadMessageStrings();
  InitWeekdayNames();
}

class MessageTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResourcesForTest();
    LoadTexts();
  }
  void TearDown() override {
    ResetResourcesForTest();
    LoadTexts();
  }
};

TEST_F(MessageTexts, WithoutTheModuleTheyAreTheProgramsOwn) {
  EXPECT_EQ(g_MessageStrings[62010], "自由配置ビュー");
  EXPECT_EQ(Msg(62010), "自由配置ビュー");
  const std::array<std::string, 8> weekdays = {" ", "日", "月", "火", "水", "木", "金", "土"};
  EXPECT_EQ(g_WeekdayNames, weekdays);
}

TEST_F(MessageTexts, ExactlyTheIdsWithoutTextAreEmpty) {
  std::set<int> empty;
  int loaded = 0;
  for (int id = kFirstMessageId; id <= kLastMessageId; ++id) {
    if (!MessageStrings::IsLoadedId(id)) continue;
    ++loaded;
    if (g_MessageStrings[id].empty()) empty.insert(id);
  }
  // 295 is what 62000 to 62299 leaves: 300 ids less the five from 62249 to 62253, which are not
  // loaded. Of these, 15 stay empty: two single ids and the thirteen from 62287 on.
  EXPECT_EQ(loaded, 295);
  std::set<int> want = {62037, 62038};
  for (int id = 62287; id <= 62299; ++id) want.insert(id);
  EXPECT_EQ(empty, want);
  for (int id = 62249; id <= 62253; ++id) EXPECT_FALSE(MessageStrings::IsLoadedId(id)) << id;
}

TEST_F(MessageTexts, IdsOutsideTheTableReadAsEmpty) {
  // 61999 and 62300 sit right outside the ends, and -62010 shows that a sign is not ignored.
  for (int id : {0, 57344, 61999, 62300, -62010}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(g_MessageStrings[id], "");
  }
}

TEST_F(MessageTexts, TheEnglishModuleGivesEveryMessageWithItsConversions) {
  std::map<int, std::string> own;
  // Copied before the module loads, as LoadTexts overwrites the table.
  for (int id = kFirstMessageId; id <= kLastMessageId; ++id) own[id] = g_MessageStrings[id];
  ASSERT_TRUE(LoadResourceModule(EnglishModuleFolder()));
  LoadTexts();
  for (const auto& [id, text] : own) {
    SCOPED_TRACE(id);
    const std::string& english = g_MessageStrings[id];
    EXPECT_EQ(english.empty(), text.empty());
    // A translation must take the same arguments in the same order, since FormatMsg gets the same
    // ones whichever language is active.
    EXPECT_TRUE(SameFormatSignature(english, text)) << english;
    if (!text.empty() && text != "\xE3\x80\x80") {
      EXPECT_NE(english, text);
    }
  }
  EXPECT_EQ(g_WeekdayNames[0], " ");
  EXPECT_EQ(g_WeekdayNames[1], "Sun");
  EXPECT_EQ(g_WeekdayNames[7], "Sat");
  // The full-width blank is a separator other code searches for; it stays.
  EXPECT_EQ(g_MessageStrings[62054], "\xE3\x80\x80");
  EXPECT_EQ(g_MessageStrings[62060], "\xE3\x80\x80");
}

// An id the module lacks reads as empty and does not fall back to the program's own text.
TEST_F(MessageTexts, AModuleLackingIdsGivesEmptyTexts) {
  ASSERT_TRUE(LoadResourceModule(ModuleFolder("missing_ids")));
  LoadTexts();
  EXPECT_EQ(g_MessageStrings[62010], "");
  EXPECT_EQ(g_MessageStrings[62286], "");
  EXPECT_EQ(g_MessageStrings[62063], "Removing keywords: %d/%d(%3.1f%%)");
  const std::array<std::string, 8> weekdays = {" ", "Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  EXPECT_EQ(g_WeekdayNames, weekdays);
}

TEST_F(MessageTexts, FormatMsgFillsTheActiveText) {
  EXPECT_EQ(FormatMsg(62063, 3, 10, 30.0), "キーワード削除: 3/10(30.0%)/ ESC キーで中断");
  EXPECT_EQ(FormatMsg(62067, 'A'), "A デスクトップ");
  EXPECT_EQ(FormatMsg(62037), "");
  EXPECT_EQ(FormatMsg(70000, 1), "");
  ASSERT_TRUE(LoadResourceModule(EnglishModuleFolder()));
  LoadTexts();
  EXPECT_EQ(FormatMsg(62092, 1, 2, 3), "New: 1  updated: 2  skipped: 3");
}

// Unlike the message table, this text follows the module at once: no LoadTexts is needed after
// loading.
TEST_F(MessageTexts, FormatStrFillsTheActiveStringTableText) {
  EXPECT_EQ(FormatStr(62329, 3), "同じ種類のエラーがさらに 3 件ありました。");
  EXPECT_EQ(FormatStr(70000, 1), "");
  ASSERT_TRUE(LoadResourceModule(EnglishModuleFolder()));
  EXPECT_EQ(FormatStr(62329, 3), "3 more errors of the same kind followed.");
}

TEST(FormatText, GrowsPastItsFirstBuffer) {
  // The formatted result is 5002 characters long, 5000 from %s and 2 from "|7".
  const std::string long_text(5000, 'x');
  EXPECT_EQ(FormatText("%s|%d", long_text.c_str(), 7), long_text + "|7");
  EXPECT_EQ(FormatText("%s", ""), "");
  EXPECT_EQ(FormatText(nullptr), "");
}

}  // namespace
}  // namespace res
