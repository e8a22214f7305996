// What the placement edits of free placement work on: the records reached
// through a small access interface (the catalogue in the program, a fake in
// tests), the selection in its order and the thumbnail size, plus the
// queries over the selection the edits share. Locked records count in the
// queries but are never written by an edit other than unlocking.
#pragma once

#include <functional>
#include <vector>

#include "catalog/db_record.h"

namespace layouts {

class IPlacementRecords {
 public:
  virtual ~IPlacementRecords() = default;
  virtual int Count() const = 0;
  // False for an index out of range or a record that cannot be read.
  virtual bool Get(int index, catalog::DbRecord& out) const = 0;
  // Stores the record's placement at once, so a save keeps it.
  virtual void Set(int index, const catalog::DbRecord& record) = 0;
};

struct PlacementTarget {
  IPlacementRecords& records;
  const std::vector<int>& selection;  // record indices in selection order
  double scale_days = 0;              // the thumbnail size T in days
};

// The moment of a record on the time axis and its placed x, in days.
double Moment(const catalog::DbRecord& r);
double PlacedX(const catalog::DbRecord& r);
// Moves the placed x by changing the offset from the moment.
void SetPlacedX(catalog::DbRecord& r, double x);

struct SelectionCenter {
  double x = 0, y = 0;
};
struct SelectionBounds {
  double left = 0, right = 0, top = 0, bottom = 0;
};

// Over every selected record that can be read, locked ones included.
SelectionCenter GetSelectionCenter(const PlacementTarget& t);  // (0, 0) when none
double GetSelectionMeanScale(const PlacementTarget& t);        // 1 when none
SelectionBounds GetSelectionBounds(const PlacementTarget& t);  // all 0 when none

// Runs edit on every selected record that can be read and is not locked
// (each index once, in selection order) and writes those for which edit
// returns true. True when any record was written.
bool EditUnlocked(const PlacementTarget& t,
                  const std::function<bool(int index, catalog::DbRecord& r)>& edit);

}  // namespace layouts
