// The similar-image grouping over a stub: candidates, leaders, the 7-point
// threshold, numbering by group size, the key of unlisted records, cancel.
#include "catalog/similar_groups.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/colour_histogram.h"
#include "catalog/db_record.h"
#include "catalog/similarity_scale.h"
#include "platform/dialogs.h"

namespace catalog {
namespace {

// Record i has a value; its score against leader l is |v_i - v_l|. A value
// below 0 means "no histogram": its score is SCORE_NOT_SIMILAR.
class StubSource final : public SimilarGroupSource {
 public:
  std::vector<int> values;
  std::vector<std::uint8_t> kinds;
  std::vector<std::int32_t> scores;
  int scorings = 0;
  bool sorted = false;

  explicit StubSource(std::vector<int> v) : values(std::move(v)) {
    kinds.assign(values.size(), kKindPicture);
    scores.assign(values.size(), 0);
  }
  int Count() const override { return static_cast<int>(values.size()); }
  std::uint8_t Kind(int i) const override { return kinds[static_cast<std::size_t>(i)]; }
  void ScoreAgainst(int leader, const std::vector<int>& candidates) override {
    ++scorings;
    const int lv = values[static_cast<std::size_t>(leader)];
    for (int c : candidates) {
      const int v = values[static_cast<std::size_t>(c)];
      scores[static_cast<std::size_t>(c)] = (v < 0 || lv < 0) ? SCORE_NOT_SIMILAR : std::abs(v - lv);
    }
  }
  std::int32_t Score(int i) const override { return scores[static_cast<std::size_t>(i)]; }
  void SetScore(int i, std::int32_t s) override { scores[static_cast<std::size_t>(i)] = s; }
  void SortByScore() override { sorted = true; }
};

class StopAfter final : public platform::ProgressSink {
 public:
  explicit StopAfter(int polls) : left_(polls) {}
  bool ShouldStop() override { return --left_ < 0; }
  int polled() const { return polled_; }
  void Progress(std::int64_t, std::int64_t) override { ++polled_; }

 private:
  int left_;
  int polled_ = 0;
};

TEST(SimilarityScale, LikenessRunsFromHundredToMinusHundred) {
  EXPECT_DOUBLE_EQ(ScoreLikeness(0), 100.0);
  EXPECT_DOUBLE_EQ(ScoreLikeness(SCORE_NOT_SIMILAR), -100.0);
  EXPECT_DOUBLE_EQ(ScoreLikeness(SCORE_NOT_SIMILAR / 2), 0.0);
  EXPECT_EQ(NotListedKey(10), 195841);
  EXPECT_EQ(NotListedKey(195840), 195841);
  EXPECT_EQ(NotListedKey(200000), 200001);
}

TEST(SimilarGroups, CandidatesArePicturesOfTheSelectionOrOfAll) {
  StubSource src({0, 0, 0, 0, 0});
  src.kinds[1] = kKindNote;
  src.kinds[3] = kKindOtherFile;
  struct Case {
    const char* name;
    std::vector<int> selection;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"nothing selected", {}, {0, 2, 4}},
      {"one selected", {2}, {0, 2, 4}},
      {"two or more: selection order", {4, 1, 0, 9, -1}, {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SimilarCandidates(src, c.selection), c.expected);
  }
}

TEST(SimilarGroups, ThresholdLeadersAndNumberingBySize) {
  // 6854 is just within 7 points (6854 x 200 / 195840 = 6.9996), 6855 not.
  StubSource src({0, 6854, 6855, 100000, 100010, 100020, 50000});
  const GroupingResult r = GroupSimilarImages(src, {}, nullptr);
  EXPECT_EQ(r.outcome, GroupingOutcome::kGrouped);
  EXPECT_EQ(r.groups, 2);
  // Leader 3 has two members, so it is group 0; leader 0 with one member is 1.
  // Record 2 led a group of nobody (6855 and 50000 are further than 7 points
  // apart), and 6 too: both are unlisted.
  EXPECT_EQ(src.scores, (std::vector<std::int32_t>{1, 1, 195841, 0, 0, 0, 195841}));
  EXPECT_TRUE(src.sorted);
}

TEST(SimilarGroups, ARecordJoinsOneGroupAndEqualSizesKeepLeaderOrder) {
  // 1 is within reach of both 0 and 2, but joins 0, the earlier leader.
  StubSource src({0, 5000, 10000, 100000, 101000});
  GroupSimilarImages(src, {}, nullptr);
  EXPECT_EQ(src.scores, (std::vector<std::int32_t>{0, 0, 195841, 1, 1}));
}

// A picture whose thumbnail gave no histogram would otherwise, as leader,
// take every remaining picture into one group of "duplicates".
TEST(SimilarGroups, RecordsWithoutHistogramNeitherLeadNorJoin) {
  StubSource src({-1, 0, 10, -1, 200000});
  const GroupingResult r = GroupSimilarImages(src, {}, nullptr);
  EXPECT_EQ(r.groups, 1);
  EXPECT_EQ(src.scores, (std::vector<std::int32_t>{195841, 0, 0, 195841, 195841}));
}

TEST(SimilarGroups, NoGroupsAndEmptyCatalogue) {
  StubSource apart({0, 100000});
  EXPECT_EQ(GroupSimilarImages(apart, {}, nullptr).outcome, GroupingOutcome::kNoGroups);
  EXPECT_EQ(apart.scores, (std::vector<std::int32_t>{195841, 195841}));
  StubSource empty({});
  EXPECT_EQ(GroupSimilarImages(empty, {}, nullptr).outcome, GroupingOutcome::kNoGroups);
}

TEST(SimilarGroups, StopIsAskedEveryTenLeadersAndLeavesTheScores) {
  std::vector<int> values;
  for (int i = 0; i < 35; ++i) values.push_back(i * 10000);  // nobody groups
  StubSource src(values);
  StopAfter stop(1);
  const GroupingResult r = GroupSimilarImages(src, {}, &stop);
  EXPECT_EQ(r.outcome, GroupingOutcome::kCancelled);
  EXPECT_EQ(src.scorings, 20);
  EXPECT_EQ(stop.polled(), 2);
  EXPECT_FALSE(src.sorted);
  EXPECT_NE(src.scores[0], 195841);  // not renumbered
}

}  // namespace
}  // namespace catalog

namespace catalog {
namespace {

// Real histograms: scored through ScoreAgainst, or, with `give`, handed out
// so that the grouping measures them itself.
class HistogramSource final : public SimilarGroupSource {
 public:
  HistogramSource(std::vector<ColourHistogram> h, bool give) : histograms(std::move(h)), give_(give) {
    scores.assign(histograms.size(), -7);
  }
  int Count() const override { return static_cast<int>(histograms.size()); }
  std::uint8_t Kind(int) const override { return kKindPicture; }
  void ScoreAgainst(int leader, const std::vector<int>& candidates) override {
    const ColourHistogram& target = histograms[static_cast<std::size_t>(leader)];
    for (int c : candidates) {
      const ColourHistogram& h = histograms[static_cast<std::size_t>(c)];
      scores[static_cast<std::size_t>(c)] =
          target.IsComputed() && h.IsComputed() ? HistogramDistance(target, h) : SCORE_NOT_SIMILAR;
    }
  }
  std::int32_t Score(int i) const override { return scores[static_cast<std::size_t>(i)]; }
  void SetScore(int i, std::int32_t s) override { scores[static_cast<std::size_t>(i)] = s; }
  void SortByScore() override {}
  const ColourHistogram* Histogram(int i) const override {
    return give_ ? &histograms[static_cast<std::size_t>(i)] : nullptr;
  }
  std::vector<ColourHistogram> histograms;
  std::vector<std::int32_t> scores;

 private:
  bool give_;
};

// Pictures of a few colours each, and near copies whose distance to their
// original lies round the 7-point reach (6854): moves of 2100 to 2500 pixels
// between hue bins, with a little more in saturation and lightness.
std::vector<ColourHistogram> NearCopies(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<ColourHistogram> out;
  for (int i = 0; i < count; ++i) {
    ColourHistogram h;
    if (i % 17 == 5) {  // no histogram
      out.push_back(h);
      continue;
    }
    if (i > 0 && rng() % 3 == 0 && out[rng() % out.size()].IsComputed()) {
      h = out[rng() % out.size()];
      if (!h.IsComputed()) h = out[static_cast<std::size_t>(i - 1)];
      if (h.IsComputed()) {
        for (int group = 0; group < 3; ++group) {
          const int budget = group == 0 ? 2100 + static_cast<int>(rng() % 400) : static_cast<int>(rng() % 40);
          for (int moved = 0; moved < budget;) {
            const int from = group * 16 + static_cast<int>(rng() % 16);
            const int to = group * 16 + static_cast<int>(rng() % 16);
            const int n = std::min<int>({h.m_Counts[static_cast<std::size_t>(from)], budget - moved,
                                         1 + static_cast<int>(rng() % 600)});
            if (n <= 0 || from == to) { ++moved; continue; }
            h.m_Counts[static_cast<std::size_t>(from)] = static_cast<std::uint16_t>(h.m_Counts[static_cast<std::size_t>(from)] - n);
            h.m_Counts[static_cast<std::size_t>(to)] = static_cast<std::uint16_t>(h.m_Counts[static_cast<std::size_t>(to)] + n);
            moved += n;
          }
        }
        out.push_back(h);
        continue;
      }
    }
    for (int group = 0; group < 3; ++group) {
      for (int k = 0; k < 16; ++k) h.m_Counts[static_cast<std::size_t>(group * 16 + k)] = 0;
      int left = 16384;
      while (left > 0) {
        const int n = std::min(left, 1 + static_cast<int>(rng() % 9000));
        h.m_Counts[static_cast<std::size_t>(group * 16 + static_cast<int>(rng() % 16))] += static_cast<std::uint16_t>(n);
        left -= n;
      }
    }
    out.push_back(h);
  }
  return out;
}

// The grouping that measures histograms itself compares fewer pairs; it must
// find exactly the groups that scoring every candidate finds.
TEST(SimilarGroups, MeasuringHistogramsFindsTheGroupsScoringFinds) {
  int pairs_near_reach = 0;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    const std::vector<ColourHistogram> histograms = NearCopies(seed, 400);
    for (const std::vector<int>& selection : {std::vector<int>{}, std::vector<int>{399, 3, 7, 3, 100, 250, 5}}) {
      HistogramSource scored(histograms, false);
      HistogramSource measured(histograms, true);
      const GroupingResult a = GroupSimilarImages(scored, selection, nullptr);
      const GroupingResult b = GroupSimilarImages(measured, selection, nullptr);
      EXPECT_EQ(a.groups, b.groups);
      EXPECT_EQ(scored.scores, measured.scores);
    }
    for (std::size_t i = 0; i < histograms.size(); ++i)
      for (std::size_t j = i + 1; j < histograms.size(); ++j)
        if (histograms[i].IsComputed() && histograms[j].IsComputed()) {
          const int d = HistogramDistance(histograms[i], histograms[j]);
          pairs_near_reach += d >= 6700 && d <= 7000;
        }
  }
  // The fixture does test the edge of the reach.
  EXPECT_GT(pairs_near_reach, 20);
}

}  // namespace
}  // namespace catalog
