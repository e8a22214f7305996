// The selection commands of free placement (select all, invert), the buttons
// of the placement bar and the placement commands' states, as pure rules:
// what the selection becomes or the message to show instead, which operation
// a bar button runs, when a command is enabled or checked; and the catalogue
// as the placement edits reach it.
#pragma once

#include <functional>
#include <vector>

#include "catalog/picture_db.h"
#include "layouts/placement_records.h"
#include "shell/command_router.h"

namespace view {

struct SelectionChange {
  int message = 0;  // shown instead of a change when not 0
  std::vector<int> selection;
};

// Every record not selected, in index order; in the single-picture view or
// with nothing selected the message to show instead.
SelectionChange InvertSelection(int mode, const std::vector<int>& selection, int record_count);
// Every record, or in the search and playlist views those matched; the
// colour-similarity view only shows a message.
SelectionChange SelectAll(int mode, int record_count, const std::function<bool(int)>& matched);

enum class PlacementButton {
  kNone,
  kCopyMoveMode,
  kDepthMode,
  kScaleMode,
  kRotateMode,
  kAlign,
  kAlignToTime,
  kAlignToTimeStaggered,
  kAlignOnAxis,
  kPlaceRandomly,
  kRotateRandomly,
  kGather,
  kScatter,
};

// The operation of placement-bar button 0..11; kNone for any other.
PlacementButton PlacementButtonOperation(int button);

}  // namespace view

namespace view {

// The catalogue's records as the placement edits reach them: every edit is
// written into the record at once, so the catalogue's next save keeps it.
class CataloguePlacementRecords : public layouts::IPlacementRecords {
 public:
  explicit CataloguePlacementRecords(catalog::CPictureDb& db) : m_Db(db) {}
  int Count() const override { return m_Db.GetRecordCount(); }
  bool Get(int index, catalog::DbRecord& out) const override { return m_Db.GetRecord(index, out); }
  void Set(int index, const catalog::DbRecord& record) override { m_Db.SetRecord(index, record); }

 private:
  catalog::CPictureDb& m_Db;
};

// The mouse edit mode a mode command switches (5 scale, 6 rotate, 7 depth);
// 0 for an id that switches none.
int PlacementMouseModeOf(int command_id);

// The state of a placement command: enabled in free placement with a
// selection; the bar's three mode buttons also checked while their mouse
// mode is on.
shell::CommandUi PlacementCommandUi(int command_id, int view_mode, int selection_count,
                                    int mouse_mode);

}  // namespace view
