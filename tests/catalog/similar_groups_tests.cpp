// The similar-image grouping over a stub: candidates, leaders, the 7-point
// threshold, numbering by group size, the key of unlisted records, cancel.
#include "catalog/similar_groups.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include <gtest/gtest.h>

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
