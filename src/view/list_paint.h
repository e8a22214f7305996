// One paint of a list view before anything is drawn: the mode's order
// brought up to date (nothing happens while it is current), the rows in view
// laid out from the first shown record, and what the rest of the view reads
// of them kept in the state: the layout, the first shown record snapped to
// its row, the items on screen, the visible items the atlas keeps, the place
// a shrink transition heads for and the vertical scroll bar's range. The
// picking runs the same pass, so it hits what the paint drew.
#pragma once

#include <functional>
#include <vector>

#include "imaging/text_bitmap.h"
#include "layouts/gl_scroll_bar.h"
#include "layouts/list_draw.h"
#include "layouts/list_layout.h"
#include "view/paint_plan.h"

namespace catalog {
class CKeywordPalette;
class CPictureDb;
}

namespace view {

class CViewCamera;
class ListOrders;
struct ListViewState;
struct ViewState;

// The main area's visible rectangle and pixel size; an area without size
// gives pixel 0.
layouts::ListViewport ListViewportOf(const CViewCamera& camera);

// False, with the layout and the visible items emptied, while the view is
// busy (`may_sort` false) or the catalogue is empty.
bool LayOutListView(ViewState& state, ListViewState& list, catalog::CPictureDb& db,
                    ListOrders& orders, bool may_sort);

// The thumbnails of the visible items at the layout's detail level, or the
// base level where the large one does not fit the texture size. When the
// work has taken more than 200 ms (looked at every fifth item), `slow` is
// called once, for the wait cursor.
void EnsureListThumbnails(catalog::CPictureDb& db, const ListViewState& list, int texture_size,
                          const MsClock& clock, const std::function<void()>& slow);

// While the keyword pane is shown: a line from each cell whose record has
// keywords to the row of each of its keywords in the pane, strong for a
// selected record. The pane's marks then show the keywords in view (a
// keyword without a chip gets one). None while the pane is hidden.
std::vector<layouts::DrawLine> KeywordLinks(const ViewState& state, const ListViewState& list,
                                            const catalog::CPictureDb& db,
                                            catalog::CKeywordPalette& palette);

// The face of the group captions: the Japanese one in the folder view and
// for the kinds whose captions carry Japanese text, unless the interface is
// English.
CaptionFace ListCaptionFace(int mode, int divide_kind, bool english_ui);

// The list's scroll bar where the view lays it, from its range, highlighted
// while its thumb is dragged.
layouts::ScrollBarShapes ListScrollBarShapes(const ViewState& state, const ListViewState& list);
// The bar's placement: the camera's visible rectangle, where the bar lies on
// the screen whatever the camera's centre (the main area's projection draws
// and picks it).
layouts::BarPlacement ListBarPlacement(const CViewCamera& camera);

}  // namespace view
