// The mouse edits of free placement.
#include "layouts/placement_drag.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace layouts {

namespace {

// Turns the pixel steps of a mouse drag into changes of rotation, tilt, scale, depth and place.
// The selection edits hand a lambda to EditUnlocked, which stores a record only when the lambda
// answers true. The group edits take the selection centre once, before the first write, since each
// write would shift it. SmartMove goes to the record interface directly and so makes its own
// checks for locked records and notes.
constexpr double kScalePerPixel = 0.05;
constexpr double kPushFactor = 1.5;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

void TiltBy(catalog::DbRecord& r, int dx) {
  // The sum is clamped as an int before it is narrowed, so a long drag cannot wrap round: a tilt
  // of 80 with dx 10 stops at 85.
  r.m_Tilt = static_cast<std::int16_t>(std::clamp(r.m_Tilt + dx, -kTiltLimit, kTiltLimit));
}

// Distinct readable indices of the selection.
int SelectedCount(const PlacementTarget& t) {
  // The set drops repeated indices, so a selection of {4, 4} counts as one and is edited alone.
  std::unordered_set<int> seen(t.selection.begin(), t.selection.end());
  return static_cast<int>(seen.size());
}

bool Alone(const PlacementTarget& t, const DragKeys& keys) {
  return keys.ctrl || SelectedCount(t) < 2;
}

}  // namespace

int SnapRotation(double degrees) {
  // Converting NaN or an infinity to int is undefined, so both are answered before the cast.
  if (!std::isfinite(degrees)) return 0;
  // The remainder is taken before the cast so that large turns fit an int. It keeps the sign:
  // -10.5 becomes -10, and the next line lifts it to 350.
  int d = static_cast<int>(std::fmod(std::trunc(degrees), 360.0));
  if (d < 0) d += 360;
  if (d > 350) return 0;
  // 99 becomes 90 and 100 stays 100. The stretch just below 360 is handled above, because 355 is
  // far from 0 in plain subtraction.
  for (int right : {0, 90, 180, 270})
    if (std::abs(d - right) <= 9) return right;
  return d;
}

bool RotateSelection(const PlacementTarget& t, int dx, const DragKeys& keys) {
  if (Alone(t, keys)) {
    return EditUnlocked(t, [&](int, catalog::DbRecord& r) {
      if (r.IsNote()) return false;
      if (keys.alt) {
        TiltBy(r, dx);
        return true;
      }
      r.m_Rotation = static_cast<float>(r.m_Rotation + dx);
      if (keys.shift) r.m_Rotation = static_cast<float>(SnapRotation(r.m_Rotation));
      return true;
    });
  }
  // Locked records count towards this centre although they do not turn, so a locked item shifts
  // the pivot of the others.
  const SelectionCenter c = GetSelectionCenter(t);
  const double cs = std::cos(Radians(dx)), sn = std::sin(Radians(dx));
  return EditUnlocked(t, [&](int, catalog::DbRecord& r) {
    if (r.IsNote()) return false;
    if (keys.alt) {
      TiltBy(r, dx);
      return true;
    }
    r.m_Rotation = static_cast<float>(r.m_Rotation + dx);
    // Both distances are taken before either coordinate is written, as each new coordinate needs
    // both old ones. With the centre at (0, 0) and dx 90, a record at (1, 0) goes to (0, 1).
    const double h = PlacedX(r) - c.x, v = r.m_OffsetY - c.y;
    r.m_OffsetY = static_cast<float>(sn * h + cs * v + c.y);
    SetPlacedX(r, cs * h - sn * v + c.x);
    return true;
  });
}

bool ScaleSelection(const PlacementTarget& t, int dx, const DragKeys& keys) {
  // A step of 20 pixels adds 1.0 to the scale. It is added, not multiplied, so small and large
  // records grow by the same amount.
  const double change = dx * kScalePerPixel;
  const bool alone = Alone(t, keys);
  const SelectionCenter c = alone ? SelectionCenter{} : GetSelectionCenter(t);
  return EditUnlocked(t, [&](int, catalog::DbRecord& r) {
    r.m_Scale = static_cast<float>(std::clamp(static_cast<double>(r.m_Scale) + change, kScaleMin, kScaleMax));
    if (!alone) {
      // The places spread by the same fraction: with a change of 0.05, a record 2 units from the
      // centre ends 2.1 units away.
      const double x = PlacedX(r), y = r.m_OffsetY;
      SetPlacedX(r, x + (x - c.x) * change);
      r.m_OffsetY = static_cast<float>(y + (y - c.y) * change);
    }
    return true;
  });
}

bool ChangeSelectionZ(const PlacementTarget& t, int dy) {
  return EditUnlocked(t, [&](int, catalog::DbRecord& r) {
    r.m_Z = static_cast<float>(std::clamp(static_cast<double>(r.m_Z) + dy, -kDepthLimit, kDepthLimit));
    return true;
  });
}

bool IsOverlapping(const catalog::DbRecord& a, const catalog::DbRecord& b) {
  if (a.IsLocked() || b.IsLocked() || a.IsNote() || b.IsNote()) return false;
  const float dx = static_cast<float>(PlacedX(a)) - static_cast<float>(PlacedX(b));
  const float dy = a.m_OffsetY - b.m_OffsetY;
  // Two records of scale 1 overlap when they are less than 0.19 world units apart. The thumbnail
  // size plays no part in the test.
  return std::sqrt(dx * dx + dy * dy) < (a.m_Scale + b.m_Scale) * 0.095f;
}

// Depth first, as a chain of pushes: a pushed item pushes what it lands on
// before its pusher goes on to the next item. An explicit stack keeps a long
// chain off the call stack; `taken` marks the items already moved or refused,
// so the list is never changed while it is walked.
bool SmartMove(IPlacementRecords& records, const std::vector<int>& items, double dx,
               double dy, int record, bool push) {
  std::vector<char> taken(items.size(), 0);
  // Marks the first free slot that holds the record and fails when there is none.
  auto take = [&](int rec) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!taken[i] && items[i] == rec) {
        taken[i] = 1;
        return true;
      }
    return false;
  };
  // Reads the record afresh, moves it and stores it. The caller gets the moved copy back in r for
  // the overlap tests that follow.
  auto move = [&](int rec, double mx, double my, catalog::DbRecord& r) {
    if (!records.Get(rec, r) || r.IsLocked() || r.IsNote()) return false;
    const float y = static_cast<float>(r.m_OffsetY + my);
    const float x = static_cast<float>(r.m_OffsetX + mx);
    // The push grows by half at every link: never store an endless offset.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    r.m_OffsetY = y;
    r.m_OffsetX = x;
    records.Set(rec, r);
    return true;
  };

  // The dragged record is marked first so that no chain of pushes can come back and push it again.
  if (push && !take(record)) return false;
  catalog::DbRecord moved;
  if (!move(record, dx, dy, moved)) return false;
  if (!push) return true;

  // Holds a pusher as it stands after its move, the step it moved by, and the slot at which its
  // search resumes once the items it pushed are done.
  struct Frame {
    catalog::DbRecord record;
    double dx, dy;
    std::size_t next;
  };
  std::vector<Frame> stack{{moved, dx, dy, 0}};
  catalog::DbRecord other;
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next >= items.size()) {
      stack.pop_back();
      continue;
    }
    const std::size_t i = f.next++;
    if (taken[i] || !records.Get(items[i], other) || !IsOverlapping(f.record, other)) continue;
    // Marked before the move is tried, so an item that refuses is not tried again by another
    // pusher. Since each push uses up a slot, the loop must end.
    taken[i] = 1;
    // A drag of 0.2 pushes its neighbour by 0.3 and the next by 0.45. The step is copied out of
    // the frame because push_back may reallocate the stack and leave f dangling.
    const double px = f.dx * kPushFactor, py = f.dy * kPushFactor;
    catalog::DbRecord pushed;
    if (move(items[i], px, py, pushed)) stack.push_back({pushed, px, py, 0});
  }
  return true;
}

}  // namespace layouts
