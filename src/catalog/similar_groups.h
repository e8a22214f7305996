// The grouping of the similar-image tool: the candidates (pictures only; the
// selection when it holds two or more records, else the whole catalogue),
// each remaining candidate in turn the leader of a group of the later
// candidates whose likeness lies within 7 points of its own, the groups by
// size, and their numbers written into the scores. It works through
// SimilarGroupSource so that it runs without a display and over a stub.
#pragma once

#include <cstdint>
#include <vector>

#include "catalog/db_record.h"

namespace platform {
class ProgressSink;
}

namespace catalog {

class CPictureDb;

// What the grouping needs of the catalogue.
class SimilarGroupSource {
 public:
  virtual ~SimilarGroupSource() = default;
  virtual int Count() const = 0;
  virtual std::uint8_t Kind(int index) const = 0;
  // Scores every candidate against the histogram of record `leader` (measure 0).
  virtual void ScoreAgainst(int leader, const std::vector<int>& candidates) = 0;
  virtual std::int32_t Score(int index) const = 0;
  virtual void SetScore(int index, std::int32_t score) = 0;
  // Marks the order for re-sorting and sorts by score.
  virtual void SortByScore() = 0;
  // The record's colour histogram, when the source holds every histogram in
  // memory: the grouping then measures the distances itself and compares a
  // leader only with the candidates that can lie within reach. Null (the
  // default): it scores through ScoreAgainst.
  virtual const ColourHistogram* Histogram(int index) const { return nullptr; }
};

class DbSimilarGroupSource final : public SimilarGroupSource {
 public:
  explicit DbSimilarGroupSource(CPictureDb& db) : db_(db) {}
  int Count() const override;
  std::uint8_t Kind(int index) const override;
  void ScoreAgainst(int leader, const std::vector<int>& candidates) override;
  std::int32_t Score(int index) const override;
  void SetScore(int index, std::int32_t score) override;
  void SortByScore() override;
  const ColourHistogram* Histogram(int index) const override;

 private:
  CPictureDb& db_;
};

struct SimilarGroup {
  int m_Leader = -1;
  std::vector<int> m_Members;  // the leader not included
};

enum class GroupingOutcome { kGrouped, kNoGroups, kCancelled };

struct GroupingResult {
  GroupingOutcome outcome = GroupingOutcome::kNoGroups;
  int groups = 0;  // groups with at least one member
};

// Likeness points within which a candidate joins a leader's group.
inline constexpr double kSimilarLikenessStep = 7.0;

// The candidates in the order they are taken.
std::vector<int> SimilarCandidates(const SimilarGroupSource& source, const std::vector<int>& selection);

// The grouping. `progress` (may be null) gets Progress(i, count) and its
// ShouldStop is asked after every tenth leader; a stop leaves the scores as
// the phase of grouping made them and returns kCancelled. With groups, every
// record's score is NotListedKey except the leaders and members, which get
// their group's number (largest group 0; groups of equal size in leader
// order), and the catalogue is sorted by score. A leader without a colour
// histogram (its score against itself is SCORE_NOT_SIMILAR) forms no group,
// and no candidate without one joins a group. Through a source that gives its
// histograms, a stop leaves the scores as they were before the grouping.
GroupingResult GroupSimilarImages(SimilarGroupSource& source, const std::vector<int>& selection,
                                  platform::ProgressSink* progress);

}  // namespace catalog
