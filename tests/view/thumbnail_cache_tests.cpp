// Preloading and eviction around the visible items: the tick rule, the
// window of 125 records on either side, stopping for input, and the order in
// which far thumbnails are freed down to the cache limit.
#include "view/thumbnail_cache.h"

#include <gtest/gtest.h>

#include "atlas_fixture.h"

using atlastest::Decode;
using atlastest::FillCatalogue;

namespace {

// Stands in for the decoder. It logs each index in call order and attaches pixels through Decode,
// so a test can check which records were decoded, in what order, and that none came twice.
struct CountingSource : view::ThumbnailSource {
  std::vector<int> decoded;
  bool DecodeStored(catalog::CPictureDb& db, int index) override {
    decoded.push_back(index);
    Decode(db, index);
    return true;
  }
  bool DecodeLarge(catalog::CPictureDb&, int, int) override { return false; }
};

// Plays the window's side of the cache. Because of the short circuit, checks are counted only
// while input_after is not negative. With input_after = 10 the first ten checks answer no and the
// eleventh yes.
struct ScriptedHost : view::ThumbnailCacheHost {
  int input_after = -1;  // checks before input arrives; -1 never
  int checks = 0;
  int count_changes = 0;
  bool InputPending() override { return input_after >= 0 && ++checks > input_after; }
  void DecodedCountChanged() override { ++count_changes; }
};

// Both ends are included, so Range(875, 1145) holds 271 numbers.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// Collects the indices of records holding pixels. They come out in ascending order, so the result
// compares directly with a Range whatever order the decoding took.
std::vector<int> Decoded(const catalog::CPictureDb& db) {
  std::vector<int> v;
  for (int i = 0; i < db.GetRecordCount(); ++i)
    if (db.Records()[static_cast<std::size_t>(i)].m_Pixels != nullptr) v.push_back(i);
  return v;
}

}  // namespace

TEST(ThumbnailCache, FiveTicksPreloadTheSixthTrims) {
  int tick = 0;
  std::string seen;
  // The tick is passed by reference and carries the count from call to call. Twelve calls make two
  // full rounds, which shows that the counter starts again after a trim.
  for (int i = 0; i < 12; ++i) seen += view::AdvanceCacheTick(tick) == view::CacheTick::kPreload ? 'P' : 'T';
  EXPECT_EQ(seen, "PPPPPTPPPPPT");
  EXPECT_EQ(tick, 0);
}

TEST(ThumbnailCache, PreloadFillsTheWindowAroundTheVisibleItems) {
  // The window runs 125 records past the first and last visible item: 1000 - 125 = 875 and 1020 +
  // 125 = 1145. At either end it is cut to the catalogue's 0 to 4999.
  const struct {
    const char* name;
    std::vector<int> visible;
    int from, to;
  } kCases[] = {
      {"middle", Range(1000, 1020), 875, 1145},
      {"clipped at the start", {0, 5}, 0, 130},
      {"clipped at the end", {4990, 4999}, 4865, 4999},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    catalog::CPictureDb db;
    FillCatalogue(db, 5000, 2048);
    Decode(db, c.from + 1);  // already decoded: left alone
    CountingSource source;
    ScriptedHost host;
    EXPECT_TRUE(view::PreloadThumbnails(db, c.visible, source, host));
    EXPECT_EQ(Decoded(db), Range(c.from, c.to));
    // One record of the window was decoded beforehand, so the source sees one fewer than the
    // window holds: 270 of 271 in the middle case.
    EXPECT_EQ(source.decoded.size(), static_cast<std::size_t>(c.to - c.from));
    EXPECT_EQ(host.count_changes, c.to - c.from);
  }
}

TEST(ThumbnailCache, PreloadStopsForInputAndGoesOnNextTime) {
  catalog::CPictureDb db;
  FillCatalogue(db, 5000, 2048);
  CountingSource source;
  ScriptedHost host;
  host.input_after = 10;
  ASSERT_TRUE(view::PreloadThumbnails(db, Range(1000, 1020), source, host));
  // Eleven records are decoded although the eleventh check already reports input, so a check
  // follows a decode and even an interrupted call makes progress.
  EXPECT_EQ(source.decoded, Range(875, 885));
  host.input_after = -1;
  ASSERT_TRUE(view::PreloadThumbnails(db, Range(1000, 1020), source, host));
  EXPECT_EQ(Decoded(db), Range(875, 1145));
  EXPECT_EQ(source.decoded.size(), 271u);  // nothing decoded twice

  // With one visible item or none, preloading reports false.
  EXPECT_FALSE(view::PreloadThumbnails(db, {1000}, source, host));
  EXPECT_FALSE(view::PreloadThumbnails(db, {}, source, host));
}

TEST(ThumbnailCache, TrimFreesFromTheFarEndAndNeverNearTheScreen) {
  // Trimming goes on until the count is below the limit, not equal to it. From 1146 held with
  // limit 1000, records 0 to 146 go and 999 stay. The 99 records under a limit of 100 are left
  // alone and the result is false.
  const struct {
    const char* name;
    std::vector<int> decoded;
    int limit;
    bool result;
    std::vector<int> left;
  } kCases[] = {
      // 600 held, limit 500: from record 4999 down until 499 are left.
      {"far end first",
       [] {
         auto v = Range(0, 299);
         auto w = Range(4700, 4999);
         v.insert(v.end(), w.begin(), w.end());
         return v;
       }(),
       500, true,
       [] {
         auto v = Range(0, 299);
         auto w = Range(4700, 4898);
         v.insert(v.end(), w.begin(), w.end());
         return v;
       }()},
      // Nothing after the window: the start goes, from record 0 up.
      {"then from the start", Range(0, 1145), 1000, true, Range(147, 1145)},
      // Only the window is left; it stays even above the limit.
      {"window kept above the limit",
       [] {
         auto v = Range(0, 9);
         auto w = Range(875, 1145);
         v.insert(v.end(), w.begin(), w.end());
         return v;
       }(),
       100, true, Range(875, 1145)},
      {"below the limit", Range(0, 98), 100, false, Range(0, 98)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    catalog::CPictureDb db;
    FillCatalogue(db, 5000, 2048);
    for (int i : c.decoded) Decode(db, i);
    ScriptedHost host;
    EXPECT_EQ(view::TrimThumbnailCache(db, Range(1000, 1020), c.limit, host), c.result);
    EXPECT_EQ(Decoded(db), c.left);
    EXPECT_EQ(db.GetDecodedCount(), static_cast<int>(c.left.size()));
    // The host hears of each freed record separately: 600 - 499 = 101 calls in the first case.
    EXPECT_EQ(host.count_changes, static_cast<int>(c.decoded.size() - c.left.size()));
  }
  catalog::CPictureDb db;
  FillCatalogue(db, 10, 2048);
  for (int i = 0; i < 10; ++i) Decode(db, i);
  ScriptedHost host;
  // Ten thumbnails exceed the limit of 1, yet a single visible item makes trimming report false,
  // as it does for preloading.
  EXPECT_FALSE(view::TrimThumbnailCache(db, {3}, 1, host));
}
