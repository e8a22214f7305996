// The shared queries and the edit loop of the placement edits.
#include "layouts/placement_records.h"

#include <algorithm>
#include <unordered_set>

namespace layouts {

// Holds the arithmetic of placed positions and the loops over the selection that the edits share.
// A place along the axis is stored as an offset in days from the record's moment, which is m_Time
// in seconds over 86400, so 129600 gives 1.5. The queries count locked records and repeated
// indices, while EditUnlocked skips both and does the writing.
double Moment(const catalog::DbRecord& r) { return r.m_Time / 86400.0; }

double PlacedX(const catalog::DbRecord& r) { return r.TimeKey(); }

void SetPlacedX(catalog::DbRecord& r, double x) {
  // Subtracts in double and narrows only the difference, since a float would lose precision on a
  // large day number.
  r.m_OffsetX = static_cast<float>(x - Moment(r));
}

namespace {

// Calls f on every readable selected record.
template <typename F>
int ForEachSelected(const PlacementTarget& t, F f) {
  int n = 0;
  catalog::DbRecord r;
  for (int index : t.selection) {
    if (!t.records.Get(index, r)) continue;
    f(r);
    ++n;
  }
  return n;
}

}  // namespace

SelectionCenter GetSelectionCenter(const PlacementTarget& t) {
  SelectionCenter c;
  const int n = ForEachSelected(t, [&](const catalog::DbRecord& r) {
    c.x += PlacedX(r);
    c.y += r.m_OffsetY;
  });
  if (n == 0) return {};
  c.x /= n;
  c.y /= n;
  return c;
}

double GetSelectionMeanScale(const PlacementTarget& t) {
  double sum = 0;
  const int n = ForEachSelected(t, [&](const catalog::DbRecord& r) { sum += r.m_Scale; });
  return n == 0 ? 1.0 : sum / n;
}

SelectionBounds GetSelectionBounds(const PlacementTarget& t) {
  SelectionBounds b;
  bool first = true;
  ForEachSelected(t, [&](const catalog::DbRecord& r) {
    const double x = PlacedX(r), y = r.m_OffsetY;
    if (first) {
      // The first record seeds the box; starting from zeros would pull the origin into it.
      b = {x, x, y, y};
      first = false;
      return;
    }
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::max(b.top, y);
    b.bottom = std::min(b.bottom, y);
  });
  return b;
}

bool EditUnlocked(const PlacementTarget& t,
                  const std::function<bool(int index, catalog::DbRecord& r)>& edit) {
  bool changed = false;
  std::unordered_set<int> seen;
  catalog::DbRecord r;
  for (int index : t.selection) {
    if (!seen.insert(index).second) continue;
    if (!t.records.Get(index, r) || r.IsLocked()) continue;
    // The edit works on a copy, so whatever it changed before answering false is dropped.
    if (!edit(index, r)) continue;
    t.records.Set(index, r);
    changed = true;
  }
  return changed;
}

}  // namespace layouts
