// The word tests of the search: every filter word (upper case, never empty)
// found as a substring of a text, or of at least one of a record's keywords,
// after upper-casing; and the search pass that marks the records that match.
#pragma once

#include <string>
#include <vector>

namespace catalog {
class DbRecord;
}

namespace view {

inline constexpr char kNoKeywordsWord[] = "__NOKEYWORDS__";

bool TextHasAllFilterWords(const std::vector<std::string>& words, const std::string& text);
// A record without keywords has none of them.
bool HasAllFilterKeywords(const std::vector<std::string>& words,
                          const std::vector<std::string>& keywords);

// Whether the record matches the filter; an empty filter matches every
// record. A record without keywords matches the one word "__NOKEYWORDS__"
// while `no_keywords` is set; `no_keywords` is cleared when the filter is not
// exactly that word.
bool RecordMatchesFilter(const std::vector<std::string>& words, bool& no_keywords,
                         const catalog::DbRecord& record);

}  // namespace view
