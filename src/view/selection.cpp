/*
 * Turns clicks, Shift ranges and band hits into changes of one vector owned by the caller. Most of
 * these rules work through a SelectionEdit, which puts appends into the vector at once but takes
 * removed items out only in its destructor. While an edit lives, the vector may still hold removed
 * items, so its result may be read only after the edit's scope has ended, and nothing else may
 * change the vector meanwhile.
 */
#include "view/selection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace view {

SelectionEdit::SelectionEdit(std::vector<int>& selection) : m_Selection(selection) {
  m_Where.reserve(selection.size() * 2 + 16);
  for (std::size_t i = 0; i < selection.size(); ++i) m_Where.emplace(selection[i], i);
  m_Removed.assign(selection.size(), false);
}

SelectionEdit::~SelectionEdit() {
  if (!m_AnyRemoved) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < m_Selection.size(); ++i) {
    if (i < m_Removed.size() && m_Removed[i]) continue;
    m_Selection[out++] = m_Selection[i];
  }
  m_Selection.resize(out);
}

void SelectionEdit::Append(int item) {
  if (!m_Where.emplace(item, m_Selection.size()).second) return;
  m_Selection.push_back(item);
  m_Removed.push_back(false);
}

void SelectionEdit::Remove(int item) {
  const auto it = m_Where.find(item);
  if (it == m_Where.end()) return;
  // Places stay valid because nothing shifts before the destructor. Toggling 5 twice in {5, 7}
  // gives {5, 7, 5} with the first place marked, and the sweep leaves {7, 5}.
  m_Removed[it->second] = true;
  m_AnyRemoved = true;
  m_Where.erase(it);
}

void SelectionEdit::Toggle(int item) {
  if (Contains(item)) {
    Remove(item);
  } else {
    Append(item);
  }
}

bool ApplyItemClick(std::vector<int>& selection, int item, ClickKeys keys) {
  if (keys.ctrl || keys.shift) {
    // The inner scope sweeps the removal before AppendShiftRange builds its own edit.
    bool selected = false;
    {
      SelectionEdit edit(selection);
      selected = edit.Contains(item);
      if (selected) {
        edit.Remove(item);
      } else if (keys.ctrl) {
        edit.Append(item);
      }
    }
    if (selected) return false;
    if (!keys.ctrl) AppendShiftRange(selection, item);
    return true;
  }
  if (std::find(selection.begin(), selection.end(), item) == selection.end()) {
    selection.assign(1, item);
  }
  return true;
}

void AppendShiftRange(std::vector<int>& selection, int item) {
  if (selection.empty()) {
    selection.push_back(item);
    return;
  }
  int farthest = selection.front();
  // Starting at -1 lets the first entry win even at distance 0.
  std::int64_t distance = -1;
  for (int s : selection) {
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(s) - item);
    if (d > distance) {
      distance = d;
      farthest = s;
    }
  }
  const int low = std::min(item, farthest);
  const int high = std::max(item, farthest);
  SelectionEdit edit(selection);
  for (std::int64_t i = low; i <= high; ++i) edit.Append(static_cast<int>(i));
}

void ApplyBandHits(std::vector<int>& selection, const std::vector<int>& hits, bool toggle) {
  SelectionEdit edit(selection);
  for (int hit : hits) {
    if (hit < 0) continue;
    if (toggle) {
      edit.Toggle(hit);
    } else {
      edit.Append(hit);
    }
  }
}

}  // namespace view
