// The list views' part of the view's draw passes: their thumbnails handed to
// the scene pass as shapes (the one layout of the paint, which the picking
// reads too), and a pass of their own for the rest: bands, captions in the
// face the separator kind's texts need, shadows, labels, the detail report
// the vertical scroll bar and the links to the keyword pane.
#pragma once

#include "view/ui/view_passes.h"

namespace catalog {
class CKeywordPalette;
}
namespace view {
class ListOrders;
struct ListViewState;
}  // namespace view

namespace view::ui {

// `list`, `orders` and `palette` must outlive the painter the options are
// plugged into.
ViewPassOptions ListPassOptions(view::ListViewState& list, view::ListOrders& orders,
                                catalog::CKeywordPalette& palette);

}  // namespace view::ui
