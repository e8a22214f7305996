// The arranging commands of free placement.
#include "layouts/placement_edits.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <unordered_set>

#include "platform/local_time.h"
#include "platform/random.h"
#include "res/ids.h"

namespace layouts {

namespace {

// Rearranges the selected records by rewriting their offsets, scale, turn, tilt, depth and lock
// flag. Most commands are a small lambda run by EditUnlocked, which skips locked and unreadable
// records. The two column layouts keep loops of their own, because they need a certain order and
// carry a running position from one record to the next. Locking has its own loop too, as it must
// reach locked records.
constexpr double kHour = 1.0 / 24.0;  // an hour in days
// The time axis lies at y 0 and heights grow upward, so places below it are negative.
constexpr float kBelowAxis = -0.2f;

// Width over height of what a record shows; 1 when a side is unknown.
double Aspect(const catalog::DbRecord& r) {
  // Guards the division below against a zero height.
  if (r.m_Width == 0 || r.m_Height == 0) return 1.0;
  return static_cast<double>(r.m_Width) / r.m_Height;
}

}  // namespace

int PlacementGuardMessage(bool single_picture_view, bool selection_empty) {
  // The view is tested first, so its message wins when the selection is empty as well.
  if (single_picture_view) return res::msg::kPlacementNeedsFreeView;
  if (selection_empty) return res::msg::kNothingSelected;
  return 0;
}

bool GatherScatterSelection(const PlacementTarget& t, double f) {
  // Taken before any write, so all records move relative to the same point.
  const SelectionCenter c = GetSelectionCenter(t);
  return EditUnlocked(t, [&](int, catalog::DbRecord& r) {
    const double x = PlacedX(r);
    // Changing the offset shifts the placed x by the same amount: with the centre at 10, x at 12
    // and f 0.05, the record goes to 12.1.
    r.m_OffsetX = static_cast<float>(r.m_OffsetX + (x - c.x) * f);
    r.m_OffsetY = static_cast<float>(r.m_OffsetY + (r.m_OffsetY - c.y) * f);
    return true;
  });
}

bool AlignSelection(const PlacementTarget& t) {
  // Scale and bounds are measured before the loop overwrites them. Both include locked records,
  // which therefore shape the columns without taking a place in them.
  const double m = GetSelectionMeanScale(t);
  const SelectionBounds box = GetSelectionBounds(t);
  const double top = box.top;
  double bottom = box.bottom;
  // Heights that nearly agree make one column.
  if (std::abs(top - bottom) < kHour) bottom = top - 86400;

  struct Item {
    int index;
    catalog::DbRecord record;
  };
  std::vector<Item> items;
  std::unordered_set<int> seen;
  for (int index : t.selection) {
    Item it{index, {}};
    if (!seen.insert(index).second || !t.records.Get(index, it.record)) continue;
    if (it.record.IsLocked()) continue;  // takes no slot
    items.push_back(std::move(it));
  }
  // The stable sort leaves records of the same time in selection order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.record.m_Time < b.record.m_Time;
  });

  // A slot is m x T wide and three quarters of that high. With m 1 and T 2, columns lie 2 apart
  // and rows 1.5.
  const double step = 0.75 * m * t.scale_days;
  double x = box.left, y = top, s = 0;
  for (Item& it : items) {
    catalog::DbRecord& r = it.record;
    r.m_Rotation = 0;
    r.m_Tilt = 0;
    SetPlacedX(r, x + s);
    r.m_OffsetY = static_cast<float>(y);
    // Compensates for the aspect ratio so that pictures come out equally high. A 3:2 picture with
    // m 1 gets scale 1.125, and 1.125 x T / 1.5 is again 0.75 x T.
    r.m_Scale = static_cast<float>(Aspect(r) / (4.0 / 3.0) * m);
    // Tests the height just used, so the record that crosses the bottom still belongs to this
    // column. With top 0, bottom -2 and step 1.5, the rows are 0, -1.5 and -3.
    if (y < bottom) {
      s = 0;
      y = top;
      x += m * t.scale_days;
    } else {
      y -= step;
    }
    // Each further record in a column sits a thousandth of T to the right of the one above it.
    s += t.scale_days / 1000;
    t.records.Set(it.index, r);
  }
  return !items.empty();
}

bool AlignSelectionToTime(const PlacementTarget& t) {
  return EditUnlocked(t, [](int, catalog::DbRecord& r) {
    r.m_OffsetX = 0;
    return true;
  });
}

bool AlignSelectionToTimeStaggered(const PlacementTarget& t) {
  // The loop walks the catalogue by index and uses this set only for membership, so neither
  // selection order nor repeated indices affect the stacking.
  std::unordered_set<int> selected(t.selection.begin(), t.selection.end());
  bool changed = false;
  // No day has this value, so the first record always opens a column.
  int previous_day = std::numeric_limits<int>::min();
  double column_end = -std::numeric_limits<double>::infinity();
  double y = kBelowAxis;
  catalog::DbRecord r;
  const int n = t.records.Count();
  for (int index = 0; index < n; ++index) {
    if (!selected.count(index) || !t.records.Get(index, r) || r.IsLocked()) continue;
    std::tm tm{};
    const int day = platform::ToLocalTime(r.m_Time, tm) ? tm.tm_mday : 0;
    const double m = Moment(r);
    // A column covers T from the moment of its first record. With T 0.1 and same-day moments
    // 10.00, 10.05 and 10.20, the heights are -0.2, -0.2625 and again -0.2, as 10.20 lies past
    // 10.10.
    if (day != previous_day || m > column_end) {
      column_end = m + t.scale_days;
      y = kBelowAxis;
    } else {
      y -= 0.625 * t.scale_days;
    }
    previous_day = day;
    r.m_OffsetX = 0;
    r.m_OffsetY = static_cast<float>(y);
    t.records.Set(index, r);
    changed = true;
  }
  return changed;
}

bool AlignSelectionOnAxis(const PlacementTarget& t) {
  return EditUnlocked(t, [](int, catalog::DbRecord& r) {
    r.m_OffsetY = kBelowAxis;
    return true;
  });
}

bool ResetSelectionScale(const PlacementTarget& t) {
  return EditUnlocked(t, [](int, catalog::DbRecord& r) {
    r.m_Scale = 1.0f;
    return true;
  });
}

bool ResetSelectionRotation(const PlacementTarget& t) {
  return EditUnlocked(t, [](int, catalog::DbRecord& r) {
    r.m_Rotation = 0;
    return true;
  });
}

bool ResetSelectionRotationAndScale(const PlacementTarget& t) {
  return EditUnlocked(t, [](int, catalog::DbRecord& r) {
    r.m_Scale = 1.0f;
    r.m_Rotation = 0;
    return true;
  });
}

bool ResetSelectionZ(const PlacementTarget& t) {
  return EditUnlocked(t, [](int, catalog::DbRecord& r) {
    r.m_Z = 0;
    return true;
  });
}

bool PlaceSelectionRandomly(const PlacementTarget& t) {
  return EditUnlocked(t, [](int, catalog::DbRecord& r) {
    r.m_OffsetX = static_cast<float>(r.m_OffsetX + RandomDouble(-kHour, kHour));
    r.m_OffsetY = static_cast<float>(r.m_OffsetY + RandomDouble(-kHour, kHour));
    // A height of -0.1 raised by 0.04 would be -0.06 and is put back to -0.1.
    r.m_OffsetY = std::min(r.m_OffsetY, -0.1f);
    return true;
  });
}

bool RotateSelectionRandomly(const PlacementTarget& t) {
  return EditUnlocked(t, [](int, catalog::DbRecord& r) {
    // Replaces the old turn instead of adding to it, so repeated calls stay within 30 degrees.
    r.m_Rotation = static_cast<float>(RandomDouble(-30, 30));
    return true;
  });
}

bool SetSelectionLocked(const PlacementTarget& t, bool locked) {
  bool changed = false;
  catalog::DbRecord r;
  // EditUnlocked would skip locked records, and then nothing could be unlocked.
  for (int index : t.selection) {
    if (!t.records.Get(index, r)) continue;
    const std::uint8_t flags = locked ? (r.m_Flags | catalog::kFlagLocked)
                                      : (r.m_Flags & ~catalog::kFlagLocked);
    // A record already in the wanted state is neither written nor reported as a change. The other
    // flag bits are kept either way.
    if (flags == r.m_Flags) continue;
    r.m_Flags = flags;
    t.records.Set(index, r);
    changed = true;
  }
  return changed;
}

}  // namespace layouts
