/*
 * Exercises the title box of the picture view: what it shows for a record, how the placeholder is
 * kept out of the titles, and how a typed text reaches the records. TitleEditFor reads the
 * catalogue, while SetTitleOfSelection uses the view state to pick the records and writes to the
 * catalogue. The fixture's three records are restored before each titling case, since that call
 * changes them.
 */
#include "view/title_edit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "view/catalogue_fixture.h"

namespace view {
namespace {

const std::string& Placeholder() { return res::Msg(res::msg::kTitlePlaceholder); }

// Three pictures: "a" titled "Harbour", "b" and "c" untitled.
class TitleEdit : public CatalogueTest {
 protected:
  // The override replaces the base set-up, so that has to be called by hand, and first, because
  // Fill writes into its catalogue.
  void SetUp() override {
    CatalogueTest::SetUp();
    Fill();
  }
  void Fill() {
    std::vector<catalog::DbRecord> records = {Record("/p/a.jpg", 100, 0.0f),
                                              Record("/p/b.jpg", 200, 0.0f),
                                              Record("/p/c.jpg", 300, 0.0f)};
    records[0].m_Title = "Harbour";
    catalog::PictureDbTestAccess::SetRecords(db_, records);
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (const catalog::DbRecord& r : db_.Records()) out.push_back(r.m_Title);
    return out;
  }
  platform::ScriptedResponder dialogs_;
};

TEST_F(TitleEdit, ShowsTheRecordsTitleOrThePlaceholder) {
  // An empty placeholder would look the same as an untitled record's own text, and the cases below
  // would prove nothing.
  ASSERT_FALSE(Placeholder().empty());
  struct Case {
    std::string name;
    int record;
    // No value means the box is left as it is, which differs from content that is empty and
    // disabled. Record 3 is one past the last of the three records.
    std::optional<TitleEditContent> expected;
  };
  const std::vector<Case> cases = {
      {"no record: empty and disabled", -1, TitleEditContent{"", false}},
      {"a titled picture", 0, TitleEditContent{"Harbour", true}},
      {"an untitled picture shows the placeholder", 1, TitleEditContent{Placeholder(), true}},
      {"a record that does not read changes nothing", 3, std::nullopt},
      {"nor does a negative one other than -1", -2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TitleEditFor(db_, c.record), c.expected);
  }
}

TEST_F(TitleEdit, ThePlaceholderIsNeverATitle) {
  EXPECT_EQ(WithoutPlaceholder(Placeholder()), "");
  EXPECT_EQ(WithoutPlaceholder("Harbour"), "Harbour");
  // Only an exact match counts as the placeholder; with one more space the text is kept as a
  // title.
  EXPECT_EQ(WithoutPlaceholder(Placeholder() + " "), Placeholder() + " ");
}

TEST_F(TitleEdit, TitlesTheSelectionTrimmedAndKeepsIt) {
  struct Case {
    std::string name;
    int mode;
    std::vector<int> selection;
    int current;
    std::string text;
    std::vector<std::string> titles;
    // Receives the record's index when exactly one was titled, and -1 when there were more.
    int single;
  };
  // In mode 1 the current record is titled and the selection ignored: record 2 becomes "Dock"
  // although 0 and 1 are selected. In the other modes the selection counts and the current record
  // does not. Blanks and tabs around the text are cut, so a lone space clears the title.
  const std::vector<Case> cases = {
      {"two selected", 0, {1, 2}, 0, "  Pier\t", {"Harbour", "Pier", "Pier"}, -1},
      {"one selected", 4, {0}, 0, "Quay", {"Quay", "", ""}, 0},
      {"an empty title clears it", 0, {0}, 0, " ", {"", "", ""}, 0},
      {"the single picture titles only the one shown", 1, {0, 1}, 2, "Dock",
       {"Harbour", "", "Dock"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill();
    state_.settings.PictureDrawMode = c.mode;
    state_.m_Selection = c.selection;
    state_.m_CurrentRecord = c.current;
    // Neither -1 nor a valid index, so a call that failed to write the result would be noticed.
    int single = 99;
    EXPECT_TRUE(SetTitleOfSelection(state_, db_, c.text, &single));
    EXPECT_EQ(Titles(), c.titles);
    EXPECT_EQ(single, c.single);
    EXPECT_EQ(state_.m_Selection, c.selection);
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(TitleEdit, NothingSelectedSaysSoAndTitlesNothing) {
  // Outside the single-picture mode the empty selection decides, so there is nothing to title.
  state_.settings.PictureDrawMode = 0;
  EXPECT_FALSE(SetTitleOfSelection(state_, db_, "Pier"));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, res::Msg(res::msg::kNoSelectionForTitle));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Harbour", "", ""}));
}

}  // namespace
}  // namespace view
