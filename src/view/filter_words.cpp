// The word tests of the search (see filter_words.h).
#include "view/filter_words.h"

#include <algorithm>

#include "catalog/db_record.h"

namespace view {
namespace {

// Only the ASCII letters a to z change, whatever the locale, so the bytes of multi-byte UTF-8
// letters pass through untouched. Filter words must already be upper case, since only the searched
// side comes through here.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool IsNoKeywordsFilter(const std::vector<std::string>& words) {
  return words.size() == 1 && words.front() == kNoKeywordsWord;
}

}  // namespace

bool TextHasAllFilterWords(const std::vector<std::string>& words, const std::string& text) {
  const std::string upper = Upper(text);
  return std::all_of(words.begin(), words.end(), [&upper](const std::string& w) {
    return upper.find(w) != std::string::npos;
  });
}

// The words may be spread over several keywords: "SEA" and "SUN" match {"Seaside", "Sunset"}. An
// empty word fails here, though find() would accept it in any text.
bool HasAllFilterKeywords(const std::vector<std::string>& words,
                          const std::vector<std::string>& keywords) {
  if (keywords.empty()) return false;
  std::vector<std::string> upper;
  upper.reserve(keywords.size());
  for (const std::string& k : keywords) upper.push_back(Upper(k));
  return std::all_of(words.begin(), words.end(), [&upper](const std::string& w) {
    return !w.empty() && std::any_of(upper.begin(), upper.end(), [&w](const std::string& k) {
      return k.find(w) != std::string::npos;
    });
  });
}

bool RecordMatchesFilter(const std::vector<std::string>& words, bool& no_keywords,
                         const catalog::DbRecord& record) {
  if (words.empty()) return true;
  // All words must be in the path or all in the title; one in each is not enough.
  const bool in_text =
      TextHasAllFilterWords(words, record.m_Path) || TextHasAllFilterWords(words, record.m_Title);
  if (!record.m_Keywords.empty()) return HasAllFilterKeywords(words, record.m_Keywords) || in_text;
  if (no_keywords && IsNoKeywordsFilter(words)) return true;
  // The flag belongs to the caller, so once cleared it stays cleared for the records tested after
  // this one. Records with keywords have returned above and never change it.
  if (!IsNoKeywordsFilter(words)) no_keywords = false;
  return in_text;
}

}  // namespace view
