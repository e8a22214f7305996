// The word search over the catalogue (keyword_search.h).
#include "catalog/keyword_search.h"

#include "catalog/keyword_palette.h"
#include "catalog/picture_db.h"
#include "platform/text.h"

namespace catalog {
namespace {

// The full-width Latin letters: lower case EF BD 81..9A, upper case EF BC A1..BA.

void AppendUpper(std::string& out, std::string_view text) {
  const std::size_t n = text.size();
  // Each replacement is as long as what it replaces, so the output has exactly the length of the
  // input. The result is appended to `out`, whose earlier content stays.
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
      out.push_back(static_cast<char>(c - 32));
    } else if (c == 0xEF && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0xBD &&
               static_cast<unsigned char>(text[i + 2]) >= 0x81 &&
               static_cast<unsigned char>(text[i + 2]) <= 0x9A) {
      out.push_back('\xEF');
      out.push_back('\xBC');
      // Lower and upper case differ in two bytes: EF BD 81 becomes EF BC A1, as 0x81 + 0x20 =
      // 0xA1. A sequence cut off by the end of the text fails the bounds test and is copied byte
      // by byte below.
      out.push_back(static_cast<char>(static_cast<unsigned char>(text[i + 2]) + 0x20));
      i += 2;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
}

// The upper-cased text in a buffer kept per thread, so the search pass does
// not allocate for every text it looks at.
std::string_view UpperInScratch(std::string_view text) {
  // The returned view points into this buffer, and the next call on the same thread overwrites it.
  // Finish with one view before asking for another.
  thread_local std::string scratch;
  scratch.clear();
  AppendUpper(scratch, text);
  return scratch;
}

// `upper_word` must already be upper-cased, since only `text` is converted here. An empty word
// would be found in every text.
bool ContainsUpper(std::string_view text, std::string_view upper_word) {
  return UpperInScratch(text).find(upper_word) != std::string_view::npos;
}

bool IsOnlyNoKeywordsWord(const std::vector<std::string>& words) {
  return words.size() == 1 && words[0] == kNoKeywordsWord;
}


}  // namespace

std::string SearchUpperCopy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUpper(out, text);
  return out;
}

std::string FullWidthBlanksToBlanks(std::string text) {
  for (std::size_t at = text.find(kFullWidthBlank); at != std::string::npos;
       at = text.find(kFullWidthBlank, at + 1)) {
    // Three bytes shrink to one, so the search resumes at `at + 1`, directly behind the new blank.
    text.replace(at, kFullWidthBlank.size(), " ");
  }
  return text;
}

SearchFilter BuildSearchFilter(std::string_view text) {
  SearchFilter filter;
  // Tested on the text as typed: a blank around the word or a lower-case spelling leaves the flag
  // off, though the split below may still yield the same word.
  filter.no_keywords = text == kNoKeywordsWord;
  const std::string upper = FullWidthBlanksToBlanks(SearchUpperCopy(text));
  std::size_t start = 0;
  // "CAT  DOG" gives CAT at 0..3, nothing at 4..4 and DOG at 5..8; `start` then becomes 9 and
  // passes the size, 8, which ends the loop.
  while (start <= upper.size()) {
    std::size_t end = upper.find(' ', start);
    if (end == std::string::npos) end = upper.size();
    if (end > start) filter.words.push_back(upper.substr(start, end - start));
    start = end + 1;
  }
  return filter;
}

bool TextHasAllFilterWords(const std::vector<std::string>& words, std::string_view text) {
  if (words.empty()) return true;
  const std::string_view upper = UpperInScratch(text);
  for (const std::string& word : words) {
    if (upper.find(word) == std::string_view::npos) return false;
  }
  return true;
}

// Different words may be found in different keywords: CAT and DOG match a record with the keywords
// "cat" and "dog".
bool HasAllFilterKeywords(const std::vector<std::string>& words,
                          const std::vector<std::string>& keywords) {
  for (const std::string& word : words) {
    if (word.empty()) return false;
    bool found = false;
    for (const std::string& keyword : keywords) {
      if (ContainsUpper(keyword, word)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

bool RecordMatchesFilter(SearchFilter& filter, const DbRecord& record) {
  if (!record.m_Keywords.empty()) {
    if (HasAllFilterKeywords(filter.words, record.m_Keywords)) return true;
  } else if (filter.no_keywords) {
    if (IsOnlyNoKeywordsWord(filter.words)) return true;
    // Reached when the words were replaced after the flag was set, as BuildFilterFromChips does.
    // This record and the later ones then go by path and title.
    filter.no_keywords = false;
  }
  // One of the two texts must hold all the words: CAT in the path and DOG in the title is no
  // match.
  return TextHasAllFilterWords(filter.words, record.m_Path) ||
         TextHasAllFilterWords(filter.words, record.m_Title);
}

int MarkSearchMatches(SearchFilter& filter, std::vector<DbRecord>& records) {
  int matched = 0;
  for (DbRecord& record : records) {
    record.m_Matched = RecordMatchesFilter(filter, record) ? 1 : 0;
    matched += record.m_Matched;
  }
  return matched;
}

int MarkSearchMatches(SearchFilter& filter, CPictureDb& db) {
  int matched = 0;
  const std::vector<DbRecord>& records = db.Records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const bool hit = RecordMatchesFilter(filter, records[i]);
    // Index i must name the same record throughout the pass, so sorting has to wait until the loop
    // is over.
    db.SetMatched(static_cast<int>(i), hit ? 1 : 0);
    matched += hit ? 1 : 0;
  }
  return matched;
}

// Leaves m_Matched alone, but can clear the filter's flag like the marking passes.
std::vector<int> ListFilterMatches(SearchFilter& filter, const std::vector<DbRecord>& records) {
  std::vector<int> out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (RecordMatchesFilter(filter, records[i])) out.push_back(static_cast<int>(i));
  }
  return out;
}

void CheckChipsOfFilter(CKeywordPalette& palette, const std::vector<std::string>& words) {
  palette.SetAllSelected(0);
  // A word without a chip is ignored, because FindByName gives -1 and SetSelected refuses it.
  for (const std::string& word : words) palette.SetSelectedByName(word, 1);
}

std::string BuildFilterFromChips(const CKeywordPalette& palette, SearchFilter& filter) {
  filter.words.clear();
  std::string shown;
  for (const KeywordPaletteItem& item : palette.Items()) {
    if (!item.m_Selected) continue;
    // A full-width blank inside a name does not split it here, unlike in BuildSearchFilter.
    std::string word(platform::TrimBlanks(SearchUpperCopy(item.m_Name)));
    if (word.empty()) continue;
    // The text has to take the word before the move below empties it. Checked chips "cat" and
    // "Dog" give "CAT DOG ".
    shown += word;
    shown += ' ';
    filter.words.push_back(std::move(word));
  }
  return shown;
}

std::vector<int> SelectByCheckedKeywords(const CKeywordPalette& palette,
                                         const std::vector<int>& visible,
                                         const std::vector<DbRecord>& records) {
  std::vector<int> out;
  for (const KeywordPaletteItem& item : palette.Items()) {
    if (!item.m_Selected) continue;
    for (int index : visible) {
      if (index < 0 || static_cast<std::size_t>(index) >= records.size()) continue;
      for (const std::string& keyword : records[static_cast<std::size_t>(index)].m_Keywords) {
        if (keyword == item.m_Name) {
          out.push_back(index);
          // Stops at the first equal keyword, so a repeated keyword does not list the record twice
          // for one chip.
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace catalog
