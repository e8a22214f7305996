// The word search over the catalogue: the filter built from a search text or
// from the checked chips, the word tests over keywords, paths and titles, the
// match rule of one record, the search pass that marks the matches, and the
// selections made from the filter and the chips. Letters are compared after
// SearchUpperCopy; any byte sequence (invalid UTF-8 included) is plain text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/db_record.h"

namespace catalog {

class CKeywordPalette;
class CPictureDb;

// The full-width blank (U+3000), which separates words like a blank.
inline constexpr std::string_view kFullWidthBlank = "\xE3\x80\x80";

// Every full-width blank replaced by one blank.
std::string FullWidthBlanksToBlanks(std::string text);

// The search text that finds the records without keywords.
inline constexpr char kNoKeywordsWord[] = "__NOKEYWORDS__";

struct SearchFilter {
  std::vector<std::string> words;  // upper-case, never empty, no blank at either end
  // Set when the search text was exactly "__NOKEYWORDS__"; the match rule
  // clears it for good at the first record without keywords once the words
  // are anything else.
  bool no_keywords = false;
};

// ASCII letters and the full-width Latin letters (U+FF41..U+FF5A) to upper
// case; every other byte is kept, so the result is defined for any input.
std::string SearchUpperCopy(std::string_view text);

// The filter of a search text: the flag from the text as typed, then the
// upper-cased text with every full-width blank (U+3000) read as a blank, split
// at blanks without empty words.
SearchFilter BuildSearchFilter(std::string_view text);

// Every word occurs in the upper-cased text; true for no words.
bool TextHasAllFilterWords(const std::vector<std::string>& words, std::string_view text);
// Every non-empty word occurs in at least one upper-cased keyword; true for no
// words. An empty word in the list never counts, so such a list fails.
bool HasAllFilterKeywords(const std::vector<std::string>& words,
                          const std::vector<std::string>& keywords);

// The match rule of one record (keywords, else the flag's own rule, then path
// or title). May clear filter.no_keywords as described above.
bool RecordMatchesFilter(SearchFilter& filter, const DbRecord& record);

// Writes m_Matched (1 or 0) of every record and returns the number matched.
// An empty filter matches every record. The caller sorts matched first.
int MarkSearchMatches(SearchFilter& filter, std::vector<DbRecord>& records);
// The same over the catalogue (the search pass of the search view); the caller
// then sorts with CPictureDb::SortMatchedFirst.
int MarkSearchMatches(SearchFilter& filter, CPictureDb& db);

// The indices of every matching record in record order.
std::vector<int> ListFilterMatches(SearchFilter& filter, const std::vector<DbRecord>& records);

// Unchecks every chip, then checks each chip whose name equals a word byte for
// byte (so a chip "cat" stays unchecked for the word "CAT").
void CheckChipsOfFilter(CKeywordPalette& palette, const std::vector<std::string>& words);

// The filter from the checked chips in palette order (names upper-cased and
// trimmed, empty ones left out) and the text shown for it in the search bar:
// each word followed by one blank. The flag of `filter` is left as it was.
std::string BuildFilterFromChips(const CKeywordPalette& palette, SearchFilter& filter);

// For each checked chip in palette order and each visible record in its order:
// the record when one of its keywords equals the chip's name exactly (a record
// carrying two checked keywords comes twice). Indices outside `records` are
// skipped.
std::vector<int> SelectByCheckedKeywords(const CKeywordPalette& palette,
                                         const std::vector<int>& visible,
                                         const std::vector<DbRecord>& records);

// Whether a change of the search edit starts a search: only a change the user
// typed, with the incremental check on. Texts the program puts into the edit
// (the placeholder cleared, the chips' words) never start one.
inline bool SearchOnTextChange(int incremental_check, bool typed_by_user) {
  return incremental_check == 1 && typed_by_user;
}

}  // namespace catalog
