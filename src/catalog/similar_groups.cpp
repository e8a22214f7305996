// The similar-image grouping (similar_groups.h).
#include "catalog/similar_groups.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "catalog/colour_histogram.h"
#include "catalog/db_record.h"
#include "catalog/similarity_scale.h"
#include "catalog/picture_db.h"
#include "platform/dialogs.h"

namespace catalog {
namespace {

constexpr int kPollEvery = 10;

// The members of a leader among the open candidates after it, in index order.
class MemberSearch {
 public:
  virtual ~MemberSearch() = default;
  virtual std::vector<int> Members(int leader, const std::vector<std::uint8_t>& open) = 0;
};

// Through the source's scores: every candidate scored against the leader.
class ScoredSearch final : public MemberSearch {
 public:
  ScoredSearch(SimilarGroupSource& source, const std::vector<int>& candidates)
      : source_(source), candidates_(candidates) {}
  std::vector<int> Members(int leader, const std::vector<std::uint8_t>& open) override {
    source_.ScoreAgainst(leader, candidates_);
    std::vector<int> members;
    const std::int32_t own = source_.Score(leader);
    if (own >= SCORE_NOT_SIMILAR) return members;
    const double own_likeness = ScoreLikeness(own);
    for (int j = leader + 1; j < source_.Count(); ++j) {
      if (!open[static_cast<std::size_t>(j)]) continue;
      const std::int32_t s = source_.Score(j);
      if (s < SCORE_NOT_SIMILAR && own_likeness - ScoreLikeness(s) < kSimilarLikenessStep)
        members.push_back(j);
    }
    return members;
  }

 private:
  SimilarGroupSource& source_;
  const std::vector<int>& candidates_;
};

// Through the histograms, with the same test of the same distance, but only
// for the candidates that can be near: each histogram's distance to five
// pivot histograms, in quarters of the weighted L1 distance without its
// truncations, bounds the distance between two histograms from below
// (triangle inequality), and the truncations take less than one from each of
// the 48 terms. A pair whose pivot distances differ by more than the reach
// plus that slack cannot join.
class PivotSearch final : public MemberSearch {
 public:
  PivotSearch(const SimilarGroupSource& source, const std::vector<int>& candidates) {
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(source.Count()), 0);
    for (int c : candidates) {
      const ColourHistogram* h = source.Histogram(c);
      if (taken[static_cast<std::size_t>(c)] || h == nullptr || !h->IsComputed()) continue;
      taken[static_cast<std::size_t>(c)] = 1;
      entries_.push_back({c, h, {}});
    }
    if (entries_.empty()) return;
    // Pivots: the first histogram, then each time the one farthest from those
    // chosen, which spreads the candidates best.
    std::vector<const ColourHistogram*> pivots = {entries_.front().histogram};
    std::vector<std::int64_t> nearest(entries_.size(), INT64_MAX);
    for (int k = 0; k < kPivots; ++k) {
      std::size_t farthest = 0;
      for (std::size_t e = 0; e < entries_.size(); ++e) {
        const std::int64_t d = Quarters(*entries_[e].histogram, *pivots[static_cast<std::size_t>(k)]);
        entries_[e].pivot[static_cast<std::size_t>(k)] = d;
        nearest[e] = std::min(nearest[e], d);
        if (nearest[e] > nearest[farthest]) farthest = e;
      }
      if (k + 1 < kPivots) pivots.push_back(entries_[farthest].histogram);
    }
    position_.assign(static_cast<std::size_t>(source.Count()), -1);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      position_[static_cast<std::size_t>(entries_[e].index)] = static_cast<int>(e);
      cells_[CellOf(entries_[e])].push_back(entries_[e]);
    }
  }

  std::vector<int> Members(int leader, const std::vector<std::uint8_t>& open) override {
    std::vector<int> members;
    const int at = position_.empty() ? -1 : position_[static_cast<std::size_t>(leader)];
    if (at < 0) return members;  // no histogram: no group
    const Entry& lead = entries_[static_cast<std::size_t>(at)];
    const double own_likeness = ScoreLikeness(HistogramDistance(*lead.histogram, *lead.histogram));
    // The candidates within reach lie in the grid cells round the leader's:
    // each of its cells' coordinates, give or take one.
    std::array<std::int64_t, kPivots> cell{};
    for (int k = 0; k < kPivots; ++k) cell[static_cast<std::size_t>(k)] = Cell(lead, k) - 1;
    for (;;) {
      Visit(CellKey(cell), lead, leader, open, own_likeness, members);
      int k = 0;
      for (; k < kPivots; ++k) {
        auto& c = cell[static_cast<std::size_t>(k)];
        if (c < Cell(lead, k) + 1) {
          ++c;
          break;
        }
        c = Cell(lead, k) - 1;
      }
      if (k == kPivots) break;
    }
    std::sort(members.begin(), members.end());
    return members;
  }

 private:
  static constexpr int kPivots = 5;
  // Within reach: a distance of at most 6854 (6854 x 200 / 195840 < 7); the
  // truncations take up to 48 more; in quarters, with room to spare.
  static constexpr std::int32_t kReach = 6854;
  static constexpr std::int64_t kReachQuarters = 4 * (kReach + 48) + 64;

  struct Entry {
    int index;
    const ColourHistogram* histogram;
    std::array<std::int64_t, kPivots> pivot;
  };

  // Four times the untruncated weighted distance of measure 0.
  static std::int64_t Quarters(const ColourHistogram& a, const ColourHistogram& b) {
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < a.m_Counts.size(); ++k) {
      const int d = std::abs(static_cast<std::int16_t>(a.m_Counts[k]) -
                             static_cast<std::int16_t>(b.m_Counts[k]));
      sum += d * (k < 16 ? 6 : 3);
    }
    return sum;
  }

  // The grid over the pivot distances, cells one reach wide.
  static std::int64_t Cell(const Entry& e, int k) {
    return e.pivot[static_cast<std::size_t>(k)] / kReachQuarters;
  }
  static std::int64_t CellKey(const std::array<std::int64_t, kPivots>& cell) {
    std::int64_t key = 0;
    for (std::int64_t c : cell) key = key * 256 + (c + 1);
    return key;
  }
  std::int64_t CellOf(const Entry& e) const {
    std::array<std::int64_t, kPivots> cell{};
    for (int k = 0; k < kPivots; ++k) cell[static_cast<std::size_t>(k)] = Cell(e, k);
    return CellKey(cell);
  }

  // The open candidates after the leader in one cell that join it; placed
  // ones leave the cell, since leaders go in index order.
  void Visit(std::int64_t key, const Entry& lead, int leader, const std::vector<std::uint8_t>& open,
             double own_likeness, std::vector<int>& members) {
    const auto found = cells_.find(key);
    if (found == cells_.end()) return;
    std::vector<Entry>& in_cell = found->second;
    for (std::size_t n = 0; n < in_cell.size();) {
      const Entry& e = in_cell[n];
      if (!open[static_cast<std::size_t>(e.index)]) {
        in_cell[n] = in_cell.back();
        in_cell.pop_back();
        continue;
      }
      ++n;
      if (e.index <= leader) continue;
      bool near = true;
      for (int k = 0; k < kPivots && near; ++k)
        near = std::abs(e.pivot[static_cast<std::size_t>(k)] - lead.pivot[static_cast<std::size_t>(k)]) <=
               kReachQuarters;
      if (!near) continue;
      const std::int32_t s = HistogramDistanceWithin(*lead.histogram, *e.histogram, kReach);
      if (own_likeness - ScoreLikeness(s) < kSimilarLikenessStep) members.push_back(e.index);
    }
  }

  std::vector<Entry> entries_;
  // Copies of the entries by cell, so that a cell is read in one run.
  std::unordered_map<std::int64_t, std::vector<Entry>> cells_;
  std::vector<int> position_;  // record index -> entry, -1 without histogram
};

// The histograms search when the source gives every candidate's pointer.
bool SourceGivesHistograms(const SimilarGroupSource& source, const std::vector<int>& candidates) {
  for (int c : candidates)
    if (source.Histogram(c) == nullptr) return false;
  return true;
}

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
const ColourHistogram* DbSimilarGroupSource::Histogram(int index) const {
  return &db_.Records()[static_cast<std::size_t>(index)].m_Histogram;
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

  std::unique_ptr<MemberSearch> search;
  if (!candidates.empty() && SourceGivesHistograms(source, candidates))
    search = std::make_unique<PivotSearch>(source, candidates);
  else
    search = std::make_unique<ScoredSearch>(source, candidates);

  std::vector<SimilarGroup> groups;
  int leaders = 0;
  for (int i = 0; i < count; ++i) {
    if (!open[static_cast<std::size_t>(i)]) continue;
    open[static_cast<std::size_t>(i)] = 0;
    SimilarGroup group;
    group.m_Leader = i;
    group.m_Members = search->Members(i, open);
    for (int j : group.m_Members) open[static_cast<std::size_t>(j)] = 0;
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
