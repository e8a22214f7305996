/*
 * Maps the current mouse mode to a cursor id with one stateless switch. The view mode matters for
 * mode 1 and for the fallback, where it is combined with the copy/move flag. Mouse modes without a
 * case get the arrow or the copy/move cursor.
 */
#include "view/cursor_rule.h"

#include "settings/view_mode.h"

namespace view {

CursorId CursorFor(const CursorInputs& in) {
  switch (in.mouse_mode) {
    case 1:
      return in.view_mode == settings::kModeFreePlacement ||
                     in.view_mode == settings::kModeSinglePicture
                 ? CursorId::kPanFree
                 : CursorId::kPanList;
    case 8:
    case 12:
      return CursorId::kPanList;
    case 3:
      return CursorId::kCross;
    case 5:
      return CursorId::kScale;
    case 6:
      return CursorId::kRotate;
    case 7:
      return CursorId::kDepth;
    case 9:
    case 11:
      return CursorId::kSizeWE;
    case 10:
      // Ctrl is consulted in this mode alone.
      return in.ctrl ? CursorId::kDragCopy : CursorId::kDragMove;
    case 17:
      return CursorId::kSmartMove;
    default:
      return in.copy_move && in.view_mode == settings::kModeFreePlacement ? CursorId::kCopyMoveMode
                                                                          : CursorId::kArrow;
  }
}

}  // namespace view
