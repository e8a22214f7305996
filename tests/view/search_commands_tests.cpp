// The view's side of the search: a search text into the search view's order
// (matches first), the chips' filter and selection, the selection of every
// match, and the note search moving the camera over a real catalogue.
#include "view/search_commands.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/keyword_palette.h"
#include "catalog/note_payload.h"
#include "layouts/divide_kinds.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"
#include "view/catalogue_fixture.h"
#include "view/list_orders.h"
#include "view/list_view_state.h"

namespace view {
namespace {

// Times are built in int arithmetic as day times 86400, which fits 32 bits up to day 24855. From
// day 20000 the tests therefore have room for offsets of up to 4855 days.
constexpr int kDay = 86400;
// Days from here on lie well inside the camera's range.
constexpr int kBaseDay = 20000;

// Tests add their records in order of time, so a record's index is its place in the order of
// adding until something re-sorts the database.
class SearchCommands : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    state_.settings.PictureDrawMode = settings::kModeSearch;
    state_.settings.ViewDivideMode = layouts::kDivideDay;
  }
  // A picture on `day` with keywords and a title.
  void Picture(const std::string& path, int day, std::vector<std::string> keywords = {},
               std::string title = {}) {
    catalog::DbRecord r = Record(path, (kBaseDay + day) * kDay, 0.0f);
    r.m_Keywords = std::move(keywords);
    r.m_Title = std::move(title);
    // The payload is mere filler, as the searches look at the record's texts; its length has to be
    // entered in the record as well.
    const std::vector<std::uint8_t> payload(64, 7);
    r.m_DataLength = static_cast<std::uint16_t>(payload.size());
    ASSERT_TRUE(db_.AddData(path, payload, r, 64, 64, 64, 64, -1, false));
  }
  // A sticky note on `day`, `y` up the axis.
  void Note(const std::string& name, int day, float y, const std::string& text) {
    catalog::DbRecord r = Record(name, (kBaseDay + day) * kDay, 0.0f);
    r.m_Kind = catalog::kKindNote;
    r.m_OffsetY = y;
    // Building the payload can fail, so the result is checked before it is dereferenced. The
    // note's text lives in this payload, not in a field of the record.
    const auto payload = catalog::BuildNotePayload(catalog::MakeNoteHeader(0, 0, 0, 0), text);
    ASSERT_TRUE(payload);
    r.m_DataLength = static_cast<std::uint16_t>(payload->size());
    ASSERT_TRUE(db_.AddData(name, *payload, r, 256, 256, 256, 256, -1, false));
  }
  // Turns indexes into paths in selection order, so that expectations hold whatever order a search
  // gives the records.
  std::vector<std::string> SelectedPaths() const {
    std::vector<std::string> out;
    for (int i : state_.m_Selection) out.push_back(db_.Records()[static_cast<std::size_t>(i)].m_Path);
    return out;
  }

  ListViewState list_;
  // The folder belongs to the base class, which is constructed first, so its path is ready when
  // the palette is initialised.
  catalog::CKeywordPalette palette_{folder_.path()};
  SearchState search_;
};

TEST_F(SearchCommands, SearchTextGivesTheSearchViewWithTheMatchesFirst) {
  Picture("/p/a.jpg", 1, {"dog"});
  Picture("/p/b.jpg", 2, {"Cat"});
  Picture("/p/c.jpg", 3, {}, "a cat at night");
  Picture("/p/d.jpg", 4, {"bird"});
  palette_.AddNameAt("CAT", 0, 0);
  palette_.AddNameAt("cat", 0, 16);
  palette_.AddNameAt("BIRD", 0, 32);
  palette_.SetSelected(2, 1);
  state_.m_Selection = {0, 3};
  state_.settings.PicStartIndex = 3;
  list_.run_index = {0, 1};

  // The trailing bytes and spaces are separators, which leaves one word, stored in capitals. The
  // call replaces the chips' check marks, drops the selection and the run index, and goes back to
  // the first item, because all of these belonged to the previous search.
  ApplySearchText(state_, list_, db_, palette_, "cat\xE3\x80\x80  ");
  EXPECT_TRUE(state_.m_Selection.empty());
  EXPECT_EQ(list_.filter_words, std::vector<std::string>{"CAT"});
  EXPECT_FALSE(list_.no_keywords);
  // Chips are checked by their names as the word is, byte for byte.
  EXPECT_EQ(palette_.IsSelected(0), 1);
  EXPECT_EQ(palette_.IsSelected(1), 0);
  EXPECT_EQ(palette_.IsSelected(2), 0);
  EXPECT_EQ(state_.settings.PicStartIndex, 0);
  EXPECT_TRUE(list_.run_index.empty());
  // The text alone does not reorder the records: it leaves a search pass pending, and the Rebuild
  // below puts the matches first.
  EXPECT_EQ(state_.m_SearchPass, 1);
  EXPECT_EQ(state_.m_TransitionPending, 1);

  ListOrders orders(state_, list_, nullptr);
  EXPECT_TRUE(orders.Rebuild(settings::kModeSearch, db_));
  // Two records match, b by its keyword and c by its title, both regardless of letter case. The
  // shown count marks where the matches end in the record order.
  EXPECT_EQ(state_.m_ShownCount, 2);
  const std::vector<std::string> paths = Paths();
  ASSERT_EQ(paths.size(), 4u);
  // Newest first among the matches, then the rest.
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 2),
            (std::vector<std::string>{"/p/c.jpg", "/p/b.jpg"}));
}

TEST_F(SearchCommands, NoKeywordsWordSelectsTheRecordsWithoutKeywords) {
  Picture("/p/a.jpg", 1, {"dog"});
  Picture("/p/b.jpg", 2);
  Picture("/p/c.jpg", 3, {"x"}, "__nokeywords__ day");
  struct Case {
    const char* text;
    std::vector<std::string> selected;
  };
  // The special word adds records without keywords to the ordinary matches, so b comes in beside
  // c. An empty text matches everything, and format or pattern characters are taken literally: as
  // a pattern, .* would match every record.
  const std::vector<Case> cases = {
      // The word is found in titles and paths as well.
      {"__NOKEYWORDS__", {"/p/b.jpg", "/p/c.jpg"}},
      // In small letters it is a plain word only.
      {"__nokeywords__", {"/p/c.jpg"}},
      {"", {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}},
      {"%s%n .* [", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ApplySearchText(state_, list_, db_, palette_, c.text);
    // Works from the filter that ApplySearchText has just stored, so the two calls have to come in
    // this order. No rebuild happens between the cases, and the records keep their places.
    SelectFilterMatches(state_, list_, db_);
    EXPECT_EQ(SelectedPaths(), c.selected);
  }
}

TEST_F(SearchCommands, CheckedChipsSelectTheirItemsAndBecomeTheFilter) {
  Picture("/p/a.jpg", 1, {"sea", "Dog"});
  Picture("/p/b.jpg", 2, {"dog"});
  Picture("/p/c.jpg", 3, {"Dog"});
  palette_.AddNameAt("Dog", 0, 0);
  palette_.SetSelected(0, 1);
  // Nothing is drawn in this test, so the visible items are filled in by hand.
  state_.m_VisibleItems = {0, 1, 2};
  state_.settings.PicStartIndex = 2;

  std::string shown;
  // With false the call just selects: the chip's name must match a keyword exactly, which leaves
  // out b with its small-letter dog, and neither the shown text nor the start index changes.
  EXPECT_TRUE(SelectByCheckedKeywords(state_, list_, db_, palette_, false, &shown));
  EXPECT_EQ(SelectedPaths(), (std::vector<std::string>{"/p/a.jpg", "/p/c.jpg"}));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(state_.settings.PicStartIndex, 2);

  // With true the checked names also become the filter, in capitals. The text for the search box
  // ends in a space after the last word.
  EXPECT_TRUE(SelectByCheckedKeywords(state_, list_, db_, palette_, true, &shown));
  EXPECT_EQ(shown, "DOG ");
  EXPECT_EQ(list_.filter_words, std::vector<std::string>{"DOG"});
  EXPECT_EQ(state_.m_SearchPass, 1);
  EXPECT_EQ(state_.settings.PicStartIndex, 0);
  // The filter matches keywords in any letter case.
  SelectFilterMatches(state_, list_, db_);
  EXPECT_EQ(SelectedPaths(), (std::vector<std::string>{"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));

  state_.settings.PictureDrawMode = settings::kModeSinglePicture;
  state_.m_Selection = {1};
  // The single-picture view refuses the command, and its selection stays as it was.
  EXPECT_FALSE(SelectByCheckedKeywords(state_, list_, db_, palette_, true, &shown));
  EXPECT_EQ(state_.m_Selection, std::vector<int>{1});
}

TEST_F(SearchCommands, ChipClickInTheSearchViewKeepsTheSelectionOnItsRecords) {
  Picture("/p/a.jpg", 1, {"dog"});
  Picture("/p/b.jpg", 2, {"sea"});
  Picture("/p/c.jpg", 3, {"dog", "sea"});
  palette_.AddNameAt("sea", 0, 0);
  palette_.AddNameAt("dog", 0, 16);
  palette_.SetSelected(1, 1);
  ListOrders orders(state_, list_, nullptr);
  state_.settings.PicStartIndex = 2;
  // a.jpg and c.jpg, wherever the search puts them.
  state_.m_Selection = {0, 2};
  // Unlike ApplySearchText, this call rebuilds the order itself, so no search pass is left
  // pending. It returns the text of the checked chips.
  EXPECT_EQ(SearchByCheckedChips(state_, list_, db_, palette_, orders), "DOG ");
  EXPECT_EQ(list_.filter_words, std::vector<std::string>{"DOG"});
  EXPECT_EQ(state_.settings.PicStartIndex, 0);
  EXPECT_EQ(state_.m_SearchPass, 0);
  EXPECT_EQ(state_.m_ShownCount, 2);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/c.jpg", "/p/a.jpg", "/p/b.jpg"}));
  // The selection follows its records: a and c were at 0 and 2 and are at 1 and 0 after the
  // search. Keeping the old indexes would have selected c and b.
  EXPECT_EQ(SelectedPaths(), (std::vector<std::string>{"/p/c.jpg", "/p/a.jpg"}));
  // No select mark may be left on a record once the selection has been carried over.
  for (const catalog::DbRecord& r : db_.Records()) EXPECT_EQ(r.m_SelectMark, 0);
}

// Pictures are passed over even when their path and keyword match, as milk.jpg does, and the note
// text is compared without regard to letter case.
TEST_F(SearchCommands, NoteSearchMovesTheCameraFromNoteToNote) {
  Note("__MORVU_FUSEN_1", 1, 5.0f, "Buy milk");
  Picture("/p/milk.jpg", 2, {"milk"});
  Note("__MORVU_FUSEN_2", 3, -2.0f, "no");
  Note("__MORVU_FUSEN_3", 4, 7.5f, "MILK again");
  state_.settings.PictureDrawMode = settings::kModeFreePlacement;
  state_.m_Camera.m_CenterX = kBaseDay + 0.5;

  // Forward from the camera: each find is the start of the next.
  std::vector<int> found;
  for (int i = 0; i < 3; ++i) {
    // The search looks strictly past the camera's time. From day 0.5 it finds record 0 on day 1,
    // then record 3 on day 4, and then wraps round to record 0. If the camera did not move to each
    // find, the next call would stop at the same note.
    const NoteFindResult r = FindNoteText(state_, db_, "milk", 1);
    ASSERT_TRUE(r.found);
    ASSERT_EQ(state_.m_Selection.size(), 1u);
    found.push_back(state_.m_Selection[0]);
    const catalog::DbRecord& note = db_.Records()[static_cast<std::size_t>(found.back())];
    EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, note.TimeKey());
    EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterY, note.m_OffsetY);
  }
  EXPECT_EQ(found, (std::vector<int>{0, 3, 0}));
  // Backward from the first note the walk wraps to the last one, and from
  // beyond the last record it starts at that record.
  for (double x : {1.0, 9.0}) {
    SCOPED_TRACE(x);
    state_.m_Camera.m_CenterX = kBaseDay + x;
    EXPECT_TRUE(FindNoteText(state_, db_, "milk", -1).found);
    EXPECT_EQ(state_.m_Selection, std::vector<int>{3});
  }
  // From day 3.5 the walk back passes the note of day 3, whose text does not match, and the
  // picture of day 2 before it reaches record 0.
  state_.m_Camera.m_CenterX = kBaseDay + 3.5;
  EXPECT_TRUE(FindNoteText(state_, db_, "milk", -1).found);
  EXPECT_EQ(state_.m_Selection, std::vector<int>{0});

  // A failed search empties the selection instead of keeping the last find, and the message
  // depends on the direction.
  const NoteFindResult forward = FindNoteText(state_, db_, "bread", 1);
  EXPECT_FALSE(forward.found);
  EXPECT_TRUE(state_.m_Selection.empty());
  EXPECT_EQ(forward.message, res::Msg(res::msg::kNoteNotFound));
  EXPECT_EQ(FindNoteText(state_, db_, "bread", -1).message,
            res::Msg(res::msg::kNoteNotFoundBackward));
}

TEST_F(SearchCommands, NoteSearchInAnEmptyCatalogueFindsNothing) {
  // There is no record to start the walk from, so the search has to end with the ordinary message
  // before it uses an index.
  const NoteFindResult r = FindNoteText(state_, db_, "milk", 1);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.message, res::Msg(res::msg::kNoteNotFound));
}

TEST_F(SearchCommands, KeptNoteTextIsTrimmedAndABlankOneSearchesNothing) {
  EXPECT_TRUE(KeepNoteSearchText(search_, "  milk \t"));
  EXPECT_EQ(search_.note_text, "milk");
  // A blank text replaces the kept one rather than leaving milk in place; the false result tells
  // the caller not to search.
  EXPECT_FALSE(KeepNoteSearchText(search_, "   "));
  EXPECT_TRUE(search_.note_text.empty());
}

TEST_F(SearchCommands, NewChipsGoBelowTheLowestUntilThePaneIsPressed) {
  EXPECT_EQ(NewChipTop(search_, palette_), 0.0);
  palette_.AddNameAt("a", 0, 40);
  palette_.AddNameAt("b", 30, 8);
  // The lowest chip counts, not the newest: with tops at 40 and 8 the new one goes to 40 + 16 =
  // 56.
  EXPECT_EQ(NewChipTop(search_, palette_), 56.0);
  search_.keyword_press_y = 10.0;
  // A press in the pane takes precedence over the chips, even where its height lies among them.
  EXPECT_EQ(NewChipTop(search_, palette_), 10.0);
}

}  // namespace
}  // namespace view
