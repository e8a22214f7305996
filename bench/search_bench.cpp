// The word search over 1,000,000 in-memory records: paths of 40 to 60 bytes
// over 1000 folders, keywords on a third of the records, titles on 5%. Timed:
// the search pass of the search view (MarkSearchMatches) for one word, one
// word in lower case, two words and the no-keywords search, each against a
// bare scan of the same texts (a case-sensitive find in every keyword, path
// and title, no upper-casing). The target is under 0.3 s per pass on one core.
//
//   search_bench            1,000,000 records
//   search_bench N          N records
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_timing.h"
#include "catalog/keyword_search.h"

namespace {

std::vector<catalog::DbRecord> MakeRecords(int count) {
  std::mt19937 rng(42);
  const char* const words[] = {"sea", "mountain", "family", "cat", "dog", "trip", "garden", "snow"};
  std::vector<catalog::DbRecord> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    catalog::DbRecord& r = records[static_cast<std::size_t>(i)];
    r.m_Path = "/home/user/Pictures/" + std::to_string(2000 + rng() % 25) + "/folder_" +
               std::to_string(rng() % 1000) + "/IMG_" + std::to_string(i) + ".jpg";
    if (i % 3 == 0) {
      r.m_Keywords = {words[rng() % 8], words[rng() % 8]};
    }
    if (i % 20 == 0) r.m_Title = "A day at the " + std::string(words[rng() % 8]);
  }
  return records;
}

// The same texts looked at once each, without upper-casing.
int BareScan(const std::vector<catalog::DbRecord>& records, std::string_view word) {
  int hits = 0;
  for (const catalog::DbRecord& r : records) {
    bool hit = false;
    for (const std::string& k : r.m_Keywords) hit = hit || k.find(word) != std::string::npos;
    hit = hit || r.m_Path.find(word) != std::string::npos || r.m_Title.find(word) != std::string::npos;
    hits += hit ? 1 : 0;
  }
  return hits;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::vector<catalog::DbRecord> records = MakeRecords(count);
  std::printf("%d records\n", count);
  std::printf("%-22s %10s %10s %8s %9s\n", "search", "pass ms", "bare ms", "ratio", "matched");
  const char* const texts[] = {"CAT", "cat", "sea 2004", "__NOKEYWORDS__"};
  int worst_ms = 0;
  for (const char* text : texts) {
    int matched = 0;
    const double pass = benchtiming::MedianMs(5, [&] {
      catalog::SearchFilter filter = catalog::BuildSearchFilter(text);
      matched = catalog::MarkSearchMatches(filter, records);
    });
    const std::string first = catalog::BuildSearchFilter(text).words.front();
    volatile int sink = 0;
    const double bare = benchtiming::MedianMs(5, [&] { sink = BareScan(records, first); });
    std::printf("%-22s %10.1f %10.1f %8.2f %9d\n", text, pass, bare, pass / bare, matched);
    worst_ms = std::max(worst_ms, static_cast<int>(pass));
  }
  std::printf("slowest pass %d ms (target under 300 ms): %s\n", worst_ms,
              worst_ms < 300 ? "met" : "NOT MET");
  return 0;
}
