// The view's cursors as wx cursors: the system shapes by name and the
// program's own drawings (resources/cursors, compiled in), made once on first
// use and kept for the run. UI thread only.
#pragma once

#include <wx/cursor.h>

#include "view/cursor_rule.h"

namespace view::ui {

// The cursor of an id; the arrow for an id without a drawing.
const wxCursor& ViewCursor(view::CursorId id);

// The hot spot of a resource cursor in its 32 x 32 drawing; (0, 0) for others.
wxPoint CursorHotSpot(view::CursorId id);

}  // namespace view::ui
