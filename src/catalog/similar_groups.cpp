// The similar-image grouping (similar_groups.h).
#include "catalog/similar_groups.h"

#include <algorithm>

#include "catalog/colour_histogram.h"
#include "catalog/db_record.h"
#include "catalog/similarity_scale.h"
#include "catalog/picture_db.h"
#include "platform/dialogs.h"

namespace catalog {
namespace {

constexpr int kPollEvery = 10;

}  // namespace

int DbSimilarGroupSource::Count() const { return db_.GetRecordCount(); }
std::uint8_t DbSimilarGroupSource::Kind(int index) const {
  return db_.Records()[static_cast<std::size_t>(index)].m_Kind;
}
void DbSimilarGroupSource::ScoreAgainst(int leader, const std::vector<int>& candidates) {
  const ColourHistogram target = db_.GetHistogram(leader);
  db_.ScoreByColourSubset(target, nullptr, kMeasureHue, candidates);
}
std::int32_t DbSimilarGroupSource::Score(int index) const {
  return db_.Records()[static_cast<std::size_t>(index)].m_Score;
}
void DbSimilarGroupSource::SetScore(int index, std::int32_t score) { db_.SetScore(index, score); }
void DbSimilarGroupSource::SortByScore() {
  db_.MarkResort();
  db_.SortByScore();
}

std::vector<int> SimilarCandidates(const SimilarGroupSource& source, const std::vector<int>& selection) {
  std::vector<int> out;
  const int count = source.Count();
  if (selection.size() >= 2) {
    for (int index : selection) {
      if (index >= 0 && index < count && source.Kind(index) == kKindPicture) out.push_back(index);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      if (source.Kind(i) == kKindPicture) out.push_back(i);
    }
  }
  return out;
}

// Steps: candidates; leaders in index order with their groups; the groups by
// size; the numbers into the scores; the sort.
GroupingResult GroupSimilarImages(SimilarGroupSource& source, const std::vector<int>& selection,
                                  platform::ProgressSink* progress) {
  GroupingResult result;
  const int count = source.Count();
  const std::vector<int> candidates = SimilarCandidates(source, selection);
  std::vector<std::uint8_t> open(static_cast<std::size_t>(count), 0);
  for (int index : candidates) open[static_cast<std::size_t>(index)] = 1;

  std::vector<SimilarGroup> groups;
  int leaders = 0;
  for (int i = 0; i < count; ++i) {
    if (!open[static_cast<std::size_t>(i)]) continue;
    open[static_cast<std::size_t>(i)] = 0;
    source.ScoreAgainst(i, candidates);
    const std::int32_t own = source.Score(i);
    SimilarGroup group;
    group.m_Leader = i;
    if (own < SCORE_NOT_SIMILAR) {
      const double own_likeness = ScoreLikeness(own);
      for (int j = i + 1; j < count; ++j) {
        if (!open[static_cast<std::size_t>(j)]) continue;
        const std::int32_t s = source.Score(j);
        if (s < SCORE_NOT_SIMILAR && own_likeness - ScoreLikeness(s) < kSimilarLikenessStep) {
          group.m_Members.push_back(j);
          open[static_cast<std::size_t>(j)] = 0;
        }
      }
    }
    if (!group.m_Members.empty()) groups.push_back(std::move(group));
    if (++leaders % kPollEvery == 0 && progress != nullptr) {
      progress->Progress(i + 1, count);
      if (progress->ShouldStop()) {
        result.outcome = GroupingOutcome::kCancelled;
        return result;
      }
    }
  }

  std::stable_sort(groups.begin(), groups.end(), [](const SimilarGroup& a, const SimilarGroup& b) {
    return a.m_Members.size() > b.m_Members.size();
  });
  const std::int32_t not_listed = NotListedKey(count);
  for (int i = 0; i < count; ++i) source.SetScore(i, not_listed);
  for (std::size_t n = 0; n < groups.size(); ++n) {
    source.SetScore(groups[n].m_Leader, static_cast<std::int32_t>(n));
    for (int member : groups[n].m_Members) source.SetScore(member, static_cast<std::int32_t>(n));
  }
  source.SortByScore();
  result.groups = static_cast<int>(groups.size());
  result.outcome = groups.empty() ? GroupingOutcome::kNoGroups : GroupingOutcome::kGrouped;
  return result;
}

}  // namespace catalog
