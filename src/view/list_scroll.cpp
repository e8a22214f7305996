// The scrolling of a list view (see list_scroll.h).
#include "view/list_scroll.h"

#include "catalog/picture_db.h"
#include "layouts/gl_scroll_bar.h"
#include "layouts/list_rows.h"
#include "view/catalogue_list_source.h"
#include "view/list_orders.h"
#include "view/list_view_state.h"
#include "view/mouse_ports.h"
#include "view/navigation.h"
#include "view/view_state.h"

namespace view {
namespace {

// Runs `step` over the first shown record and its offset.
template <typename Step>
void WithScroll(NavigationContext& c, Step step) {
  // Copies the first shown record and its offset into a ListScroll, lets `step` change it and
  // writes both back together, since the offset means something only relative to its start. The
  // source and run index must stay unchanged until `step` returns.
  ViewSettings& s = c.state.settings;
  CatalogueListSource source(c.db, s.PictureDrawMode, s.ViewDivideMode, c.state.m_EnglishUI != 0);
  const std::vector<int>& run = c.orders.RunIndex(c.db);
  const layouts::ListRowsContext rows{source, run, s.PictureDrawMode, s.m_DETAIL_REPORT != 0,
                                      c.list.ItemsPerRow()};
  layouts::ListScroll scroll{s.PicStartIndex, c.state.m_FirstRowOffset};
  step(scroll, rows);
  s.PicStartIndex = scroll.start;
  c.state.m_FirstRowOffset = scroll.offset;
}

}  // namespace

void ScrollListRowsBy(NavigationContext& c, int rows) {
  WithScroll(c, [rows](layouts::ListScroll& scroll, const layouts::ListRowsContext& context) {
    layouts::ScrollListRows(scroll, context, rows);
  });
}

void ScrollListPixels(NavigationContext& c, double pixels) {
  const CViewCamera& camera = c.state.m_Camera;
  // Without a main area there is no scale from pixels to world units, so the delta is dropped.
  if (!camera.HasMainArea()) return;
  const double pixel = camera.PixelsToWorld(1);
  // The distance from one row to the next in world units: a thumbnail size of 100 with a gap of 8
  // gives 108.
  const double pitch = c.state.settings.m_ScaleDays + c.list.RowGap();
  WithScroll(c, [&](layouts::ListScroll& scroll, const layouts::ListRowsContext& context) {
    // The cast cuts towards zero, so 2.7 scrolls by 2 and -0.6 not at all; the lost fraction is
    // not carried to the next call.
    layouts::ScrollListByPixels(scroll, context, static_cast<int>(pixels), pixel, pitch);
  });
}

void SnapListStartToGroup(NavigationContext& c) {
  ViewSettings& s = c.state.settings;
  // An empty catalogue has no row to snap to, and leaving here also avoids building a run index
  // for it.
  if (!layouts::IsGroupedListMode(s.PictureDrawMode) || c.db.GetRecordCount() == 0) return;
  const std::vector<int>& run = c.orders.RunIndex(c.db);
  // Only the start moves; the sub-row offset is left as it is. The row width is that of the last
  // paint's layout, so a paint must have come before.
  s.PicStartIndex = layouts::SnapFirstRowToGroup(run, c.list.ItemsPerRow(), s.PicStartIndex);
}

}  // namespace view
