/*
 * Turns cursor ids into wx cursors. A switch picks four system shapes, a table search finds a
 * compiled-in drawing with its hot spot, and an id that neither covers becomes the arrow. The
 * public look-up builds a cursor the first time an id is asked for and answers from a map
 * afterwards. The hot spot query reads the same table that cursor making does, so the two agree.
 */
#include "view/ui/view_cursors.h"

#include <wx/image.h>

#include <map>

#include "cursors/cursor_131.xpm"
#include "cursors/cursor_132.xpm"
#include "cursors/cursor_146.xpm"
#include "cursors/cursor_155.xpm"
#include "cursors/cursor_156.xpm"
#include "cursors/cursor_163.xpm"
#include "cursors/cursor_188.xpm"
#include "cursors/cursor_190.xpm"
#include "cursors/cursor_200.xpm"
#include "cursors/cursor_216.xpm"

namespace view::ui {
namespace {

using view::CursorId;

struct Drawing {
  CursorId id;
  const char* const* xpm;
  int hot_x, hot_y;
};

constexpr Drawing kDrawings[] = {
    {CursorId::kRotate, cursor_131_xpm, 16, 16},  {CursorId::kScale, cursor_132_xpm, 16, 16},
    {CursorId::kDepth, cursor_146_xpm, 9, 16},    {CursorId::kDragCopy, cursor_155_xpm, 1, 1},
    {CursorId::kDragMove, cursor_156_xpm, 1, 1},  {CursorId::kCopyMoveMode, cursor_163_xpm, 1, 1},
    {CursorId::kPanFree, cursor_188_xpm, 16, 16}, {CursorId::kPanList, cursor_190_xpm, 16, 16},
    {CursorId::kLoupe, cursor_200_xpm, 13, 13},   {CursorId::kSmartMove, cursor_216_xpm, 16, 16},
};

const Drawing* FindDrawing(CursorId id) {
  for (const Drawing& d : kDrawings) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

wxCursor MakeCursor(CursorId id) {
  switch (id) {
    case CursorId::kCross:
      return wxCursor(wxCURSOR_CROSS);
    case CursorId::kSizeWE:
      return wxCursor(wxCURSOR_SIZEWE);
    case CursorId::kWait:
      return wxCursor(wxCURSOR_WAIT);
    case CursorId::kNo:
      return wxCursor(wxCURSOR_NO_ENTRY);
    default:
      break;
  }
  const Drawing* d = FindDrawing(id);
  if (!d) return wxCursor(wxCURSOR_ARROW);
  wxImage image(d->xpm);
  if (!image.IsOk()) return wxCursor(wxCURSOR_ARROW);
  // wx takes the hot spot from these image options when it turns the image into a cursor, so both
  // must be set before the constructor below runs.
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, d->hot_x);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, d->hot_y);
  return wxCursor(image);
}

}  // namespace

const wxCursor& ViewCursor(CursorId id) {
  // Inserting into a std::map does not move its other entries, so references handed out earlier
  // stay valid. An arrow fallback is cached under its id too.
  static std::map<CursorId, wxCursor> cache;
  auto it = cache.find(id);
  if (it == cache.end()) it = cache.emplace(id, MakeCursor(id)).first;
  return it->second;
}

wxPoint CursorHotSpot(CursorId id) {
  const Drawing* d = FindDrawing(id);
  return d ? wxPoint(d->hot_x, d->hot_y) : wxPoint(0, 0);
}

}  // namespace view::ui
