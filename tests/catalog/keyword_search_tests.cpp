// The word search: the filter from a text, the word tests, the match rule with
// its no-keywords flag, the chips, and the note walk.
#include "catalog/keyword_search.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/keyword_palette.h"
#include "catalog/note_search.h"
#include "platform/temp_folder.h"
#include "tool_catalog_fixture.h"

namespace catalog {
namespace {

// Fills in path, keywords and title and leaves the other fields at their defaults. Called with a
// path alone, it gives the record without keywords that the __NOKEYWORDS__ cases look for.
DbRecord Rec(std::string path, std::vector<std::string> keywords = {}, std::string title = {}) {
  DbRecord r;
  r.m_Path = std::move(path);
  r.m_Keywords = std::move(keywords);
  r.m_Title = std::move(title);
  return r;
}

// The flag depends on the text as typed: __nokeywords__ gives the same upper-cased word but leaves
// the flag false. The full-width blank, bytes E3 80 80, splits words like a space, and full-width
// letters are upper-cased too, EF BD 81 to EF BC A1. Bytes that form no valid UTF-8 pass through
// unchanged, while an ASCII letter beside them is still upper-cased.
TEST(SearchFilter, SplitsUpperCasesAndReadsTheNoKeywordsWord) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> words;
    bool no_keywords;
  };
  // Some literals are cut in two after a hex escape. A C++ hex escape takes in all the hex digits
  // that follow it, so the d of dog or a plain b would otherwise become part of the escape.
  const std::vector<Case> cases = {
      {"full-width blank", "cat\xE3\x80\x80" "dog", {"CAT", "DOG"}, false},
      {"repeated blanks", "  a  b ", {"A", "B"}, false},
      {"only blanks", " \xE3\x80\x80 ", {}, false},
      {"empty", "", {}, false},
      {"no keywords", "__NOKEYWORDS__", {"__NOKEYWORDS__"}, true},
      {"no keywords in lower case", "__nokeywords__", {"__NOKEYWORDS__"}, false},
      {"full-width letters", "\xEF\xBD\x81" "b", {"\xEF\xBC\xA1" "B"}, false},
      {"pattern characters are text", "%s.*[a] \\d", {"%S.*[A]", "\\D"}, false},
      {"invalid UTF-8 kept as bytes", "\xFF\xEFq", {"\xFF\xEFQ"}, false},
      {"cut full-width letter at the end", "a\xEF\xBD", {"A\xEF\xBD"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchFilter f = BuildSearchFilter(c.text);
    EXPECT_EQ(f.words, c.words);
    EXPECT_EQ(f.no_keywords, c.no_keywords);
  }
}

TEST(SearchFilter, LongTextGivesItsWords) {
  std::string text;
  // The text ends in a blank, which must not add an empty last word: 2000 rounds of five bytes
  // give 10000 bytes and exactly 2000 words.
  for (int i = 0; i < 2000; ++i) text += "abcd ";
  ASSERT_EQ(text.size(), 10000u);
  const SearchFilter f = BuildSearchFilter(text);
  ASSERT_EQ(f.words.size(), 2000u);
  EXPECT_EQ(f.words.back(), "ABCD");
}

// A record matches when its keywords together cover all the words, or its path alone holds them
// all, or its title alone does. The three sources are not pooled: "sea trip" fails on keyword sea
// and path /trip/x.jpg, although each word occurs somewhere.
TEST(SearchMatch, RuleOverKeywordsPathAndTitle) {
  struct Case {
    const char* name;
    std::string text;
    DbRecord record;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"keyword substring in any keyword", "at",
       Rec("/p/x.jpg", {"dog", "Cat"}), true},
      {"all words needed, across keywords", "cat dog", Rec("/p/x.jpg", {"dog", "cat"}), true},
      {"one word missing", "cat bird", Rec("/p/x.jpg", {"dog", "cat"}), false},
      {"path holds all words", "trip 2004", Rec("/photos/Trip/2004/x.jpg", {"sea"}), true},
      {"title holds all words", "red door", Rec("/p/x.jpg", {}, "The red door"), true},
      {"words split over path and title do not match", "trip door",
       Rec("/trip/x.jpg", {}, "door"), false},
      {"keyword and path words are not mixed", "sea trip", Rec("/trip/x.jpg", {"sea"}), false},
      {"empty text matches", "", Rec("/p/x.jpg"), true},
      {"pattern characters are literal", ".*", Rec("/p/x.jpg", {"abc"}), false},
      {"printf characters are literal", "%d", Rec("/p/100%d.jpg"), true},
      {"no keywords finds a record without keywords", "__NOKEYWORDS__", Rec("/p/x.jpg"), true},
      {"no keywords skips a record with keywords", "__NOKEYWORDS__", Rec("/p/x.jpg", {"a"}), false},
      {"lower-case word is only a word", "__nokeywords__", Rec("/p/x.jpg"), false},
      {"invalid UTF-8 in the texts", "\xFF", Rec("/p/\xFF\xFE.jpg", {"\xC3"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Not const, because the match call may clear the no-keywords flag. Each case builds its own
    // filter, so a cleared flag cannot reach the next case.
    SearchFilter f = BuildSearchFilter(c.text);
    EXPECT_EQ(RecordMatchesFilter(f, c.record), c.matches);
  }
}

// A plain substring test would find the empty word in any keyword, so it has to be turned down
// explicitly. An empty word list is different: it asks for nothing and holds even for a record
// without keywords.
TEST(SearchMatch, EmptyWordInAKeywordListNeverCounts) {
  EXPECT_FALSE(HasAllFilterKeywords({""}, {"a"}));
  EXPECT_TRUE(HasAllFilterKeywords({}, {}));
  EXPECT_FALSE(HasAllFilterKeywords({"A"}, {}));
}

// Record 0 matches by its path and record 2 by CATS, which contains CAT. The return value is the
// number of matches, while the list holds their indices.
TEST(SearchMatch, PassMarksMatchesAndListsThemInRecordOrder) {
  std::vector<DbRecord> records = {Rec("/a/cat.jpg"), Rec("/b/x.jpg", {"dog"}),
                                   Rec("/c/y.jpg", {"CATS"}), Rec("/d/z.jpg", {}, "no")};
  SearchFilter f = BuildSearchFilter("cat");
  EXPECT_EQ(MarkSearchMatches(f, records), 2);
  EXPECT_EQ(records[0].m_Matched, 1);
  EXPECT_EQ(records[1].m_Matched, 0);
  EXPECT_EQ(records[2].m_Matched, 1);
  EXPECT_EQ(ListFilterMatches(f, records), (std::vector<int>{0, 2}));

  // A filter without words matches all four records, so the marks of 1 and 3, which the first pass
  // left at 0, are set now.
  SearchFilter all = BuildSearchFilter("");
  EXPECT_EQ(MarkSearchMatches(all, records), 4);
}

// A chip filter that follows the no-keywords search keeps the flag until the
// first record without keywords, which then clears it for good.
TEST(SearchMatch, NoKeywordsFlagClearsOnceTheWordsChange) {
  SearchFilter f = BuildSearchFilter("__NOKEYWORDS__");
  f.words = {"CAT"};
  EXPECT_FALSE(RecordMatchesFilter(f, Rec("/p/x.jpg")));
  EXPECT_FALSE(f.no_keywords);
  // Putting the original word back does not bring the flag back. The word is now searched as
  // ordinary text, which neither the path nor the empty keyword list contains.
  f.words = {"__NOKEYWORDS__"};
  EXPECT_FALSE(RecordMatchesFilter(f, Rec("/p/x.jpg")));
}

// The text has no blank, so it makes one word of 10000 letters. The path with 10001 letters A
// contains it; the three-letter keyword does not.
TEST(SearchMatch, ThousandsOfWordsAndLongTextsDoNotFail) {
  std::string text(10000, 'a');
  SearchFilter f = BuildSearchFilter(text);
  EXPECT_FALSE(RecordMatchesFilter(f, Rec("/p/a.jpg", {"aaa"})));
  EXPECT_TRUE(RecordMatchesFilter(f, Rec("/p/" + std::string(10001, 'A'))));
}

class CatalogueSearch : public tooltest::ToolCatalog {};

TEST_F(CatalogueSearch, PassWritesTheMatchBytesOfTheCatalogue) {
  Add("a.jpg", 1);
  Add("b.jpg", 2);
  Add("sub/kw1.jpg", 3);
  SearchFilter f = BuildSearchFilter("KW1");
  EXPECT_EQ(MarkSearchMatches(f, db_), 2);  // a keyword, then a path
  EXPECT_EQ(db_.Records()[0].m_Matched, 1);
  EXPECT_EQ(db_.Records()[1].m_Matched, 0);
  EXPECT_EQ(db_.Records()[2].m_Matched, 1);
}

// The palette is built from the folder's path, so folder_ must be declared first: members are
// constructed in declaration order and destroyed in reverse.
class ChipSearch : public ::testing::Test {
 protected:
  TempFolder folder_;
  CKeywordPalette palette_{folder_.path()};
};

// The words replace the former selection, so DOG, checked beforehand, ends up unchecked. Chip
// names are compared as they stand with the upper-cased word, which is why typing "cat" checks CAT
// and not the chip cat.
TEST_F(ChipSearch, ChecksOnlyChipsEqualToTheUpperCasedWords) {
  palette_.AddNameAt("CAT", 0, 0);
  palette_.AddNameAt("cat", 0, 16);
  palette_.AddNameAt("DOG", 0, 32);
  palette_.SetSelected(2, 1);
  CheckChipsOfFilter(palette_, BuildSearchFilter("cat").words);
  EXPECT_EQ(palette_.IsSelected(0), 1);
  EXPECT_EQ(palette_.IsSelected(1), 0);
  EXPECT_EQ(palette_.IsSelected(2), 0);
}

// The checked chips give upper-cased words in chip order, and the returned text has a blank after
// each word, the last one included.
TEST_F(ChipSearch, FilterAndSelectionFromCheckedChips) {
  palette_.AddNameAt("sea", 0, 0);
  palette_.AddNameAt("Dog", 0, 16);
  palette_.AddNameAt("cat", 0, 32);
  palette_.SetSelected(0, 1);
  palette_.SetSelected(1, 1);
  SearchFilter f;
  EXPECT_EQ(BuildFilterFromChips(palette_, f), "SEA DOG ");
  EXPECT_EQ(f.words, (std::vector<std::string>{"SEA", "DOG"}));

  // The outer order is that of the chips, the inner one that of the given indices. Chip sea yields
  // 0; chip Dog then walks 2, 0, 1 and yields 2 and 0, so the result is 0, 2, 0.
  const std::vector<DbRecord> records = {Rec("/a", {"sea", "Dog"}), Rec("/b", {"dog"}),
                                         Rec("/c", {"Dog"})};
  // Exact names: "dog" is not the chip "Dog"; a record with both keywords
  // comes once per chip; indices out of range are skipped.
  EXPECT_EQ(SelectByCheckedKeywords(palette_, {2, 0, 1, 7, -1}, records),
            (std::vector<int>{0, 2, 0}));
}

TEST(SearchBar, OnlyTypedChangesSearchWithTheIncrementalCheck) {
  EXPECT_TRUE(SearchOnTextChange(1, true));
  EXPECT_FALSE(SearchOnTextChange(1, false));
  EXPECT_FALSE(SearchOnTextChange(0, true));
}

// Notes at 1, 3 and 4 of six records; record 3 holds the word in lower case.
std::optional<std::string> SixRecords(int i) {
  // A record without a note answers nullopt. The notes are in mixed or lower case, so finding FIND
  // in them shows that the note text is upper-cased during the search while the search text is
  // taken as given.
  if (i == 1) return "first Note";
  if (i == 3) return "find me";
  if (i == 4) return "Find me too";
  return std::nullopt;
}

// Backward from 2 the walk goes down to 0, wraps to 5 and stops at 4, before it could reach 3.
// Forward from 5 it wraps to 0 and stops at 3.
TEST(NoteSearch, WalksEveryRecordOnceWrappingAtTheEnds) {
  struct Case {
    const char* name;
    int count;
    int start;
    int direction;
    std::string text;
    int found;
  };
  const std::vector<Case> cases = {
      {"forward from the start itself", 6, 3, 1, "FIND", 3},
      {"forward past the end", 6, 5, 1, "FIND", 3},
      {"backward", 6, 2, -1, "FIND", 4},
      {"backward from the first", 6, 0, -1, "NOTE", 1},
      {"nothing found", 6, 2, 1, "ABSENT", -1},
      {"empty catalogue", 0, 0, 1, "FIND", -1},
      {"start outside", 6, 6, 1, "FIND", -1},
      {"a text in lower case is not upper-cased here", 6, 0, 1, "find", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    // The callback checks each index it is asked for, and the call count is later held to the
    // number of records. For the empty catalogue that means it must not be called at all.
    const NoteSearchResult r = FindNoteFrom(c.count, c.start, c.direction, c.text, [&](int i) {
      ++calls;
      EXPECT_GE(i, 0);
      EXPECT_LT(i, c.count);
      return SixRecords(i);
    });
    EXPECT_EQ(r.found, c.found);
    EXPECT_FALSE(r.loop_error);
    EXPECT_LE(calls, c.count);
  }
}

}  // namespace
}  // namespace catalog
