// The keyword pane's commands: what each does on either answer, what it saves,
// and that none of them is ever greyed.
#include "view/keyword_commands.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/temp_folder.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace {

using catalog::CKeywordPalette;
using platform::MsgAnswer;

// Each test queues its answers in dialogs_, runs a command on palette_, then checks the chips, the
// saved file and the prompts that dialogs_ recorded. Nothing waits for a user.
class KeywordCommands : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    Fresh();
  }
  // Chips "b", "a", "c" from no file, the first and last checked.
  void Fresh() {
    palette_.reset();
    // A file left by an earlier case would be in the folder when the next palette is constructed
    // there, so it goes first. The name is appended directly, so dir_ must already end in a
    // separator.
    std::remove((dir_ + catalog::kKeywordPaletteFileName).c_str());
    palette_ = std::make_unique<CKeywordPalette>(dir_);
    for (const char* name : {"b", "a", "c"}) palette_->AddNameAt(name, 30, 50);
    palette_->SetSelected(0, 1);
    palette_->SetSelected(2, 1);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const catalog::KeywordPaletteItem& i : palette_->Items()) out.push_back(i.m_Name);
    return out;
  }
  std::string File() const { return folder_.Read(catalog::kKeywordPaletteFileName); }

  platform::ScriptedResponder dialogs_;
  std::unique_ptr<CKeywordPalette> palette_;
};

TEST_F(KeywordCommands, DeleteAsksAndSavesOnEitherAnswer) {
  // Answers are used in order: the first call gets No, the second Yes.
  dialogs_.answers = {MsgAnswer::kNo, MsgAnswer::kYes};
  EXPECT_FALSE(view::DeleteCheckedKeywords(*palette_));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "c"}));
  // The saved text opens with the chip count on its own line: 3 after No, then 1 after Yes, once
  // the checked "b" and "c" are gone.
  EXPECT_EQ(File().substr(0, 2), "3\n");
  EXPECT_TRUE(view::DeleteCheckedKeywords(*palette_));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(File().substr(0, 2), "1\n");
  // Stops the test here on a wrong count, before messages[0] could be read out of bounds.
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(dialogs_.messages[0].text, res::Msg(res::msg::kDeleteCheckedKeywords));
  EXPECT_EQ(dialogs_.messages[0].buttons, platform::MsgButtons::kYesNo);
}

TEST_F(KeywordCommands, ArrangeOnYesOnlyAndScrollsThePaneHome) {
  struct Case {
    bool by_name;
    MsgAnswer answer;
    std::vector<std::string> names;
    double first_y;
  };
  // Fresh() puts the chips at y 50 and arranging moves the first to 4. With by_name false the
  // names keep their order even on Yes, so only first_y tells that case from No.
  const Case cases[] = {{false, MsgAnswer::kNo, {"b", "a", "c"}, 50},
                        {true, MsgAnswer::kNo, {"b", "a", "c"}, 50},
                        {false, MsgAnswer::kYes, {"b", "a", "c"}, 4},
                        {true, MsgAnswer::kYes, {"a", "b", "c"}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.by_name << (c.answer == MsgAnswer::kYes));
    Fresh();
    view::CViewCamera camera;
    // Non-zero on both axes, so a reset to 0 differs from an untouched camera.
    camera.m_KeywordScrollX = 7;
    camera.m_KeywordScrollY = -9;
    dialogs_.answers = {c.answer};
    const bool yes = c.answer == MsgAnswer::kYes;
    EXPECT_EQ(view::ArrangeKeywords(*palette_, camera, c.by_name), yes);
    EXPECT_EQ(Names(), c.names);
    EXPECT_DOUBLE_EQ(palette_->Items()[0].m_Y, c.first_y);
    EXPECT_DOUBLE_EQ(camera.m_KeywordScrollX, yes ? 0 : 7);
    EXPECT_DOUBLE_EQ(camera.m_KeywordScrollY, yes ? 0 : -9);
    // The recorded messages pile up over the loop, so the last one belongs to this case.
    EXPECT_EQ(dialogs_.messages.back().icon, platform::MsgIcon::kQuestion);
  }
}

TEST_F(KeywordCommands, ColourGoesToTheCheckedChipsAndBecomesTheDefault) {
  int colour = 0xFFFFFF;
  // Red is the lowest byte: 00 gives 0.0, 80 gives 128/255 and FF gives 1.0 in the checks below.
  dialogs_.colour_answers = {std::nullopt, 0x00FF8000u};  // cancelled, then blue 255 green 128
  EXPECT_FALSE(view::ColourCheckedKeywords(*palette_, colour));
  EXPECT_EQ(colour, 0xFFFFFF);
  EXPECT_TRUE(view::ColourCheckedKeywords(*palette_, colour));
  EXPECT_EQ(colour, 0xFF8000);
  ASSERT_EQ(dialogs_.colour_requests.size(), 2u);
  EXPECT_EQ(dialogs_.colour_requests[0].initial, 0xFFFFFFu);
  const auto& items = palette_->Items();
  for (int i : {0, 2}) {
    EXPECT_DOUBLE_EQ(items[i].m_R, 0.0);
    EXPECT_DOUBLE_EQ(items[i].m_G, 128 / 255.0);
    EXPECT_DOUBLE_EQ(items[i].m_B, 1.0);
  }
  // Channels of at most 1 can only add up to 3 when all are full, so "a" is still white.
  EXPECT_DOUBLE_EQ(items[1].m_B + items[1].m_G + items[1].m_R, 3.0);  // not checked
}

TEST(KeywordCommandState, AlwaysEnabledWhateverTheView) {
  for (int id : {res::cmd::kDeleteKeyword, res::cmd::kArrangeKeywords,
                 res::cmd::kArrangeKeywordsByName, res::cmd::kKeywordColour})
    EXPECT_TRUE(view::KeywordCommandEnabled(id)) << id;
  // An id outside the four is refused, so the function does look at the id rather than answering
  // true to everything.
  EXPECT_FALSE(view::KeywordCommandEnabled(res::cmd::kNewKeyword));
}

}  // namespace
