// One paint of a list view before drawing (see list_paint.h).
#include "view/list_paint.h"

#include <algorithm>

#include <cmath>

#include "catalog/keyword_palette.h"
#include "catalog/picture_db.h"
#include "layouts/divide_kinds.h"
#include "layouts/list_rows.h"
#include "settings/view_mode.h"
#include "view/catalogue_list_source.h"
#include "view/list_orders.h"
#include "view/list_view_state.h"
#include "view/mouse_machine.h"
#include "view/thumbnail_atlas.h"
#include "view/thumbnail_decoding.h"
#include "view/view_scroll_bars.h"
#include "view/view_state.h"

namespace view {
namespace {

using namespace settings;  // the view modes

// The order every paint asks for; each does nothing while it is current.
void BringOrderUpToDate(int mode, catalog::CPictureDb& db, ListOrders& orders) {
  // The folder sort gets a null progress sink here, so a paint passes it nowhere to report to. A
  // mode that meets none of these tests keeps the order the records have.
  if (mode == kModeDirectory)
    orders.ResortByPathAndGroup(db, nullptr);
  else if (mode == kModeFavourites)
    db.SortByOpenCount();
  else if (mode == kModeColourSimilar)
    orders.OrderByFftSimilarity(db);
  else if (layouts::UsesDivideKind(mode))
    orders.Rebuild(mode, db);
}


}  // namespace

layouts::ListViewport ListViewportOf(const CViewCamera& camera) {
  layouts::ListViewport v{camera.m_Left, camera.m_Right, camera.m_Top, camera.m_Bottom, 0};
  if (camera.HasMainArea()) v.pixel = camera.PixelsToWorld(1);
  return v;
}

bool LayOutListView(ViewState& state, ListViewState& list, catalog::CPictureDb& db,
                    ListOrders& orders, bool may_sort) {
  // Emptied before the checks, so that an early return leaves no cells or visible items of an
  // earlier paint for the picking or the atlas to use.
  state.m_VisibleItems.clear();
  list.layout = layouts::ListLayout{};
  ViewSettings& s = state.settings;
  const int mode = s.PictureDrawMode;
  if (!may_sort || state.m_Busy != 0 || db.GetRecordCount() == 0) {
    list.scroll_bar.m_Visible = false;
    return false;
  }
  // Must come before the source and the layout are made: a re-sort changes which record an index
  // stands for, and the rows have to be laid out over the final order.
  BringOrderUpToDate(mode, db, orders);
  const bool tinted = mode == kModeColourSimilar && state.m_SimilarGroups != 0;
  CatalogueListSource source(db, mode, s.ViewDivideMode, state.m_EnglishUI != 0);
  source.SetSelection(state.m_Selection);
  // The detail context points at the camera line cache in the list state, so lines read for one
  // paint are there for the next.
  source.SetDetailContext(DetailContext{mode, tinted, &list.exif_lines});
  layouts::ListLayoutInput in;
  in.mode = mode;
  in.view = ListViewportOf(state.m_Camera);
  in.thumb = s.m_ScaleDays;
  in.detail_report = s.m_DETAIL_REPORT != 0;
  in.detail_texture = s.m_DetailTexture != 0;
  in.similar_groups = tinted;
  in.start = s.PicStartIndex;
  in.first_row_offset = state.m_FirstRowOffset;
  // The input holds a pointer into the list state's run index, so nothing between here and
  // LayOutList may re-order the records or rebuild the index.
  if (layouts::IsGroupedListMode(mode)) in.run_index = &orders.RunIndex(db);
  list.layout = layouts::LayOutList(source, in);
  const layouts::ListLayout& layout = list.layout;
  // A negative start from the layout means there is none to take over, and the stored one is kept.
  // Otherwise the snapped start is saved before the scroll bars are updated from the state.
  if (layout.start >= 0) s.PicStartIndex = layout.start;
  state.m_ItemsOnScreen = layout.items_on_screen;
  state.m_VisibleItems = layout.visible_items;
  if (state.m_ShrinkTransition != 0) {
    // The target is the centre of the cell's picture. Its y is the top edge and world y grows
    // upwards, so half the height is subtracted: x 10, y 20, w 4, h 2 gives (12, 19). If the
    // record is not laid out, the earlier target stays.
    if (const layouts::ListCell* cell = layout.FindCell(state.m_ShrinkRecord)) {
      state.m_ShrinkTargetX = cell->picture.x + cell->picture.w / 2;
      state.m_ShrinkTargetY = cell->picture.y - cell->picture.h / 2;
    }
  }
  ViewScrollBars bars(list.scroll_bar);
  UpdateViewScrollBars(bars, state, db);
  return true;
}

// Works on the layout of the last LayOutListView, so that must have run first. `slow` has to hold
// a function, since it is called without a test.
void EnsureListThumbnails(catalog::CPictureDb& db, const ListViewState& list, int texture_size,
                          const MsClock& clock, const std::function<void()>& slow) {
  constexpr std::uint64_t kSlowMs = 200;
  constexpr std::size_t kLookEvery = 5;
  const int level = list.layout.metrics.detail_level;
  const int usable = LargeLevelFits(level, texture_size) ? level : catalog::kBaseTextureLevel;
  CatalogThumbnailSource source;
  const std::uint64_t start = clock();
  bool told = false;
  const std::vector<int>& items = list.layout.visible_items;
  for (std::size_t k = 0; k < items.size(); ++k) {
    // The clock is read before items 0, 5, 10 and so on, until `slow` has been called. If 200 ms
    // pass during item 2, the call comes before item 5; time spent after the last look goes
    // unnoticed, so a view of five items or fewer is in practice never reported.
    if (!told && k % kLookEvery == 0 && clock() - start > kSlowMs) {
      told = true;
      slow();
    }
    EnsureThumbnail(db, items[k], usable, source);
  }
}

std::vector<layouts::DrawLine> KeywordLinks(const ViewState& state, const ListViewState& list,
                                            const catalog::CPictureDb& db,
                                            catalog::CKeywordPalette& palette) {
  std::vector<layouts::DrawLine> links;
  // Returning before ClearMarks leaves the palette's marks as they were while the pane is hidden.
  if ((state.settings.m_PaneMode & kPaneKeyword) == 0) return links;
  // The old marks go before the loop, because MapNames sets them anew for the keywords it meets.
  palette.ClearMarks();
  const CViewCamera& camera = state.m_Camera;
  const layouts::ListMetrics& m = list.layout.metrics;
  constexpr double kLinkZ = -5, kLinkWidth = 0.5;
  std::vector<int> rows;
  const std::vector<catalog::DbRecord>& records = db.Records();
  for (const layouts::ListCell& cell : list.layout.cells) {
    // The cells carry record indexes of an earlier layout pass, so each is checked before it
    // indexes the records directly.
    if (!db.IsValidIndex(cell.record)) continue;
    const catalog::DbRecord& r = records[static_cast<std::size_t>(cell.record)];
    if (r.m_Keywords.empty() || !palette.MapNames(r.m_Keywords, rows)) continue;
    const layouts::Rgba colour{0, 0, 1, cell.selected ? 1.0 : 0.25};
    for (const int centre : rows) {
      // Row centres are pane pixels, so the pane's scroll is taken off before the change to world
      // units. Truncation puts the end on a whole pixel: centre 120 with scroll 30.5 gives 89.5,
      // so 89.
      const double y = camera.ScreenToWorldY(std::trunc(centre - camera.m_KeywordScrollY));
      // Starts half a column pitch right of and below the cell's corner and ends at the right edge
      // of the visible area.
      links.push_back(layouts::DrawLine{cell.x + m.column_pitch / 2, cell.y - m.column_pitch / 2,
                                        camera.m_Right, y, kLinkZ, kLinkWidth, colour});
    }
  }
  return links;
}

CaptionFace ListCaptionFace(int mode, int divide_kind, bool english_ui) {
  using namespace layouts;
  // The folder view counts as Japanese whatever the separator kind; in the other modes the kind
  // alone decides. CaptionFaceFor takes the opposite sense, hence the negation.
  const bool japanese = mode == kModeDirectory || divide_kind == kDivideDay ||
                        divide_kind == kDivideWeek || divide_kind == kDivideHour ||
                        divide_kind == kDivideRating || divide_kind == kDivideFolder;
  return CaptionFaceFor(english_ui, !japanese);
}

layouts::BarPlacement ListBarPlacement(const CViewCamera& camera) {
  const layouts::ListViewport v = ListViewportOf(camera);
  return layouts::BarPlacement{v.left, v.right, v.top, v.bottom, v.pixel};
}

layouts::ScrollBarShapes ListScrollBarShapes(const ViewState& state, const ListViewState& list) {
  // The rectangle comes from ListBarPlacement, so anything that picks the bar through the same
  // function meets it where it is drawn. The thumb follows the range set by the last
  // LayOutListView.
  const layouts::BarPlacement p = ListBarPlacement(state.m_Camera);
  const layouts::BarRect r = layouts::ListBarRect(p, false);
  return list.scroll_bar.Shapes(r.x0, r.x1, r.y0, r.y1, p.pixel,
                                state.m_MouseMode == kMouseVerticalThumb);
}

}  // namespace view
