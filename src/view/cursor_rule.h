// Which cursor the view shows: by the mouse mode, the view mode, Ctrl (while
// files are dragged, copy or move) and the copy/move mode. The program's own
// cursors carry their resource numbers; the system ones have names of their
// own. The edge turns an id into a cursor (view/ui/view_cursors.h).
#pragma once

namespace view {

enum class CursorId : int {
  kArrow = 0,
  kCross = 1,
  kSizeWE = 2,
  kWait = 3,
  kNo = 4,
  // The program's own cursors.
  kRotate = 131,
  kScale = 132,
  kDepth = 146,
  kDragCopy = 155,
  kDragMove = 156,
  kCopyMoveMode = 163,
  kPanFree = 188,
  kPanList = 190,
  kLoupe = 200,
  kSmartMove = 216,
};

// The resource cursors, for the loader and its check.
inline constexpr CursorId kResourceCursors[] = {
    CursorId::kRotate,   CursorId::kScale,        CursorId::kDepth,   CursorId::kDragCopy,
    CursorId::kDragMove, CursorId::kCopyMoveMode, CursorId::kPanFree, CursorId::kPanList,
    CursorId::kLoupe,    CursorId::kSmartMove};

struct CursorInputs {
  int mouse_mode = 0;
  int view_mode = 0;
  bool ctrl = false;       // Ctrl is held now
  bool copy_move = false;  // the copy/move mode is on
};

CursorId CursorFor(const CursorInputs& in);

}  // namespace view
