// The rules by which clicks and the rubber band change the selection: the
// selection is the view state's ordered vector of record indices, each once,
// in the order selected. Every rule builds one membership table over it first,
// so a Shift range or a band of many thousand items costs linear time, and
// removals are applied in one pass at the end.
#pragma once

#include <unordered_map>
#include <vector>

namespace view {

// An editing session over the selection: membership in constant time,
// appends at the end, removals marked and swept out when it ends.
class SelectionEdit {
 public:
  explicit SelectionEdit(std::vector<int>& selection);
  ~SelectionEdit();
  SelectionEdit(const SelectionEdit&) = delete;
  SelectionEdit& operator=(const SelectionEdit&) = delete;

  bool Contains(int item) const { return m_Where.count(item) != 0; }
  // Nothing when already selected.
  void Append(int item);
  // Nothing when not selected.
  void Remove(int item);
  void Toggle(int item);
  int Count() const { return static_cast<int>(m_Where.size()); }

 private:
  std::vector<int>& m_Selection;
  std::unordered_map<int, std::size_t> m_Where;  // item -> its place in m_Selection
  std::vector<bool> m_Removed;                   // by place
  bool m_AnyRemoved = false;
};

// The keys held at a click.
struct ClickKeys {
  bool ctrl = false;
  bool shift = false;
};

// A left click on an item (a record index). True when a drag of the
// selection starts; false when the click only deselected the item.
//  - Ctrl: an unselected item is appended (drag), a selected one removed.
//  - Shift: a selected item is removed; for an unselected one the range from
//    it to the selected index farthest from it is appended (ShiftRange).
//  - Neither: an unselected item becomes the whole selection; a selected one
//    keeps the selection, so a group can be dragged.
bool ApplyItemClick(std::vector<int>& selection, int item, ClickKeys keys);

// Shift on an unselected item: with nothing selected the item alone is
// appended; otherwise the selected index s farthest from it (of equal
// distances the one selected first) gives the range min(item, s) ..
// max(item, s), whose unselected indices are appended in ascending order.
void AppendShiftRange(std::vector<int>& selection, int item);

// The rubber band's hits, in hit order: each toggles with `toggle` (Ctrl or
// Shift held), else each unselected one is appended. Names below 0 are not
// items and are passed over.
void ApplyBandHits(std::vector<int>& selection, const std::vector<int>& hits, bool toggle);

}  // namespace view
