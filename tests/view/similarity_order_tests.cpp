// The order step of the similarity view over a stub catalogue: when the
// spectrum work runs, how the refined block and the records behind it are
// scored, and what a failing spectrum does. Also the spectrum of a real JPEG
// thumbnail and the likeness scale.
#include "view/similarity_order.h"

#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "imaging/kit_image.h"
#include "platform/dialogs.h"

namespace view {
namespace {

struct StubRecord {
  int id;
  std::int32_t score;
};

// Records carry an id; the spectrum of record id k is a flat grey picture of
// level levels[k] (none: the spectrum fails with `failure`).
class StubCatalogue final : public SimilarityCatalogue {
 public:
  std::vector<StubRecord> records;
  std::map<int, std::uint8_t> levels;
  FftOutcome failure = FftOutcome::kNotDecoded;
  bool current = false;
  int spectra = 0;
  int flushes = 0;

  int Count() const override { return static_cast<int>(records.size()); }
  std::int32_t Score(int i) const override { return records[static_cast<std::size_t>(i)].score; }
  void SetScore(int i, std::int32_t s) override { records[static_cast<std::size_t>(i)].score = s; }
  bool SortByScore() override {
    if (current) return false;
    std::stable_sort(records.begin(), records.end(),
                     [](const StubRecord& a, const StubRecord& b) { return a.score < b.score; });
    current = true;
    return true;
  }
  void MarkResort() override { current = false; }
  bool Flush() override { return ++flushes > 0; }
  FftOutcome Spectrum(int i, bool, KitImage& out) override {
    ++spectra;
    const auto it = levels.find(records[static_cast<std::size_t>(i)].id);
    if (it == levels.end()) return failure;
    out.Create(4, 4);
    out.Clear(it->second);
    return FftOutcome::kOk;
  }
  bool MakeHistogram(int, catalog::ColourHistogram&) override { return false; }
  bool ScoreByColour(const catalog::ColourHistogram&, platform::ProgressSink*, int) override {
    return false;
  }

  std::vector<int> Ids() const {
    std::vector<int> out;
    for (const StubRecord& r : records) out.push_back(r.id);
    return out;
  }
};

// Records 0..count-1 with colour score 100 * id, shuffled.
StubCatalogue Catalogue(int count) {
  StubCatalogue cat;
  for (int i = count - 1; i >= 0; --i) cat.records.push_back({i, 100 * i});
  return cat;
}

TEST(SpectrumOrder, NoSpectrumWorkWithoutTheFlagOrWhenTheOrderIsCurrent) {
  platform::ScriptedResponder boxes;
  StubCatalogue cat = Catalogue(5);
  EXPECT_FALSE(OrderByFftSimilarity(cat, false, false, 0, nullptr).refined);
  EXPECT_EQ(cat.Ids(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(OrderByFftSimilarity(cat, true, false, 0, nullptr).refined);  // already current
  EXPECT_EQ(cat.spectra, 0);
  StubCatalogue empty;
  EXPECT_FALSE(OrderByFftSimilarity(empty, true, false, 0, nullptr).refined);
  EXPECT_TRUE(boxes.messages.empty());
}

// Every spectrum equal to the reference's: the refined block scores 0 and the
// later records follow it raised by the old score of the last refined record.
TEST(SpectrumOrder, RefinesTheFirstBlockAndKeepsTheRestBehindIt) {
  platform::ScriptedResponder boxes;
  StubCatalogue cat = Catalogue(70);
  for (int id = 0; id < 70; ++id) cat.levels[id] = 128;
  const FftOrderResult r = OrderByFftSimilarity(cat, true, false, 10, nullptr);
  EXPECT_TRUE(r.refined);
  EXPECT_EQ(r.failures, 0);
  EXPECT_EQ(cat.spectra, 60);  // at least 60 records, the reference reused
  EXPECT_EQ(cat.flushes, 1);
  ASSERT_EQ(cat.Count(), 70);
  for (int j = 0; j < 60; ++j) EXPECT_EQ(cat.records[static_cast<std::size_t>(j)].score, 0);
  for (int j = 60; j < 70; ++j) {
    EXPECT_EQ(cat.records[static_cast<std::size_t>(j)].id, j);
    EXPECT_EQ(cat.records[static_cast<std::size_t>(j)].score, 100 * j + 5900);
  }
  EXPECT_TRUE(boxes.messages.empty());
}

TEST(SpectrumOrder, DistanceIsTheGreySumOverThe341Divisor) {
  platform::ScriptedResponder boxes;
  StubCatalogue cat = Catalogue(3);
  // The stub's spectra are the flat 4x4 pictures themselves: record 1 differs
  // from the reference by 16 x 127 = 2032, so 2032 / 341 = 5; record 2 by 0.
  cat.levels = {{0, 128}, {1, 255}, {2, 128}};
  ASSERT_TRUE(OrderByFftSimilarity(cat, true, false, 0, nullptr).refined);
  EXPECT_EQ(cat.Ids(), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(cat.records[2].score, 5);
}

// A record whose spectrum fails is placed behind the refined ones instead of
// jumping ahead of the reference with score 0.
TEST(SpectrumOrder, FailedSpectrumGoesBehindTheRefinedRecords) {
  platform::ScriptedResponder boxes;
  StubCatalogue cat = Catalogue(4);
  cat.levels = {{0, 128}, {2, 128}, {3, 128}};
  const FftOrderResult r = OrderByFftSimilarity(cat, true, false, 0, nullptr);
  EXPECT_EQ(r.failures, 1);
  EXPECT_EQ(cat.Ids(), (std::vector<int>{0, 2, 3, 1}));
  EXPECT_EQ(boxes.messages.size(), 1u);

  // A note fails without a box.
  platform::ScriptedResponder quiet;
  StubCatalogue notes = Catalogue(2);
  notes.levels = {{0, 128}};
  notes.failure = FftOutcome::kNotAPicture;
  EXPECT_EQ(OrderByFftSimilarity(notes, true, false, 0, nullptr).failures, 1);
  EXPECT_TRUE(quiet.messages.empty());
}

TEST(SpectrumOrder, NoReferenceSpectrumLeavesTheColourOrder) {
  platform::ScriptedResponder boxes;
  StubCatalogue cat = Catalogue(3);
  EXPECT_FALSE(OrderByFftSimilarity(cat, true, false, 0, nullptr).refined);
  EXPECT_EQ(cat.Ids(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(cat.records[1].score, 100);
  EXPECT_EQ(boxes.messages.size(), 1u);
}

TEST(SpectrumImage, JpegThumbnailGivesA128SquareSpectrumAndBadBytesFail) {
  KitImage thumb;
  ASSERT_TRUE(thumb.Create(128, 128));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) thumb.SetPixelColor(x, y, KitRgb(x * 2, y * 2, 90));
  std::vector<std::uint8_t> jpeg;
  ASSERT_TRUE(thumb.Encode(jpeg, codecs::kTypeJpeg));
  for (bool edge : {false, true}) {
    SCOPED_TRACE(edge ? "edge" : "plain");
    KitImage out;
    EXPECT_EQ(MakeFftImageFromThumbnail(jpeg.data(), jpeg.size(), edge, out), FftOutcome::kOk);
    EXPECT_EQ(out.GetWidth(), 128);
    EXPECT_EQ(out.GetHeight(), 128);
  }
  KitImage out;
  const std::uint8_t junk[] = {0xFF, 0xD8, 0x00, 0x01};
  EXPECT_EQ(MakeFftImageFromThumbnail(junk, sizeof junk, false, out), FftOutcome::kNotDecoded);
  EXPECT_EQ(MakeFftImageFromThumbnail(nullptr, 0, false, out), FftOutcome::kNotDecoded);
}

}  // namespace
}  // namespace view
