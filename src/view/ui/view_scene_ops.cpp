// The scene's side of the mouse machine (see view_scene_ops.h).
#include "view/ui/view_scene_ops.h"

#include <cmath>
#include <vector>

#include "layouts/keyword_pane_layout.h"
#include "layouts/list_rows.h"
#include "layouts/placement_drag.h"
#include "res/ids.h"
#include "settings/view_mode.h"
#include "view/list_scroll.h"
#include "view/list_orders.h"
#include "view/navigation.h"
#include "view/placement_commands.h"
#include "view/ui/gl_item_picker.h"
#include "view/ui/keyword_pane_clicks.h"
#include "view/ui/list_commands.h"
#include "view/ui/picture_view.h"
#include "view/ui/view_passes.h"

namespace view::ui {
namespace {

layouts::DragKeys DragKeysOf(const view::MouseKeys& keys) {
  return {keys.ctrl, keys.shift, keys.alt};
}

// The context's callback refers to the view, so build it afresh for a call rather than store it.
KeywordPaneContext KeywordContext(CPictureView& view) {
  return {view.State(), view.Db(), view.KeywordPalette(),
          [&view](const std::string& text) { view.SetStatusText(text); }};
}

}  // namespace

ViewSceneOps::ViewSceneOps(CPictureView& view, GlItemPicker& picker, view::ViewScrollBars& bars)
    : m_View(view), m_Picker(picker), m_Bars(bars) {}

// With no hook set the loader counts as finished, so a view without one is not blocked.
bool ViewSceneOps::LoaderDone() { return !m_Hooks.loader_done || m_Hooks.loader_done(); }

bool ViewSceneOps::GetRecord(int index, catalog::DbRecord& out) {
  return m_View.Db().GetRecord(index, out);
}

void ViewSceneOps::SetRecord(int index, const catalog::DbRecord& record) {
  m_View.Db().SetRecord(index, record);
}

// Recalc comes first so that the conversion to world coordinates uses the camera's present values.
// The point is stored even when `valid` is false; m_FocusValid tells Zoom whether it may be used.
void ViewSceneOps::SetFocusPoint(bool valid, view::ClientPoint p) {
  view::CViewCamera& camera = m_View.State().m_Camera;
  camera.Recalc();
  m_Focus = {camera.ScreenToWorldX(p.x), camera.ScreenToWorldY(p.y)};
  m_View.State().m_FocusValid = valid ? 1 : 0;
}

// Outside free placement the list is left as it is, since the list modes fill it through their own
// shapes. The last context field lets the catalogue be sorted only while the view is not busy.
void ViewSceneOps::UpdateVisibleItems() {
  if (m_View.Settings().PictureDrawMode != settings::kModeFreePlacement) return;
  if (m_View.Canvas() == nullptr) return;
  DrawContext context{m_View.State(), m_View.Db(), m_View.Canvas()->Gl(), !m_View.IsBusy()};
  view::ui::UpdateVisibleItems(context);
}

void ViewSceneOps::UpdateScrollRange() {
  view::UpdateViewScrollBars(m_Bars, m_View.State(), m_View.Db());
}

void ViewSceneOps::ScrollListByPixels(double, double dy) {
  view::ViewState& state = m_View.State();
  if (!settings::IsListMode(state.settings.PictureDrawMode)) return;
  view::ListOrders orders(state, m_View.ListState(), nullptr);
  view::NavigationContext context{state, m_View.ListState(), m_View.Db(), orders};
  // Horizontal movement is ignored. std::round sends halves away from zero, so 2.5 becomes 3 and
  // -2.5 becomes -3, and both directions scroll alike.
  view::ScrollListPixels(context, std::round(dy));
}

// A negative direction pages up; zero counts as down. The visible items are refreshed before the
// scroll range, after the page has moved.
void ViewSceneOps::StepPage(int direction) {
  if (direction < 0) {
    PageUp(m_View);
  } else {
    PageDown(m_View);
  }
  UpdateVisibleItems();
  UpdateScrollRange();
}

void ViewSceneOps::StepDay(int seconds, int step) {
  StepDayBy(m_View, seconds, step);
  UpdateVisibleItems();
  UpdateScrollRange();
}

// Collects what the zoom may drift towards (the single selected item or the focus point), lets
// ZoomStep work on the camera and first row, and then brings the view into line. A step that
// changes nothing returns before any refresh or repaint.
void ViewSceneOps::Zoom(int delta) {
  view::ViewState& state = m_View.State();
  view::ZoomContext context;
  context.mode = state.settings.PictureDrawMode;
  context.single_zoom_base = state.m_SingleZoomBase;
  view::ZoomDrift& drift = context.drift;
  drift.selection_count = static_cast<int>(state.m_Selection.size());
  catalog::DbRecord record;
  if (drift.selection_count == 1 && m_View.Db().GetRecord(state.m_Selection.front(), record))
    drift.selected_item = {record.TimeKey(), record.m_OffsetY};
  else if (drift.selection_count == 1)
    drift.selection_count = 0;
  drift.focus_valid = state.m_FocusValid != 0;
  drift.focus = m_Focus;
  drift.scale_days = state.settings.m_ScaleDays;
  const view::ZoomStepResult result =
      view::ZoomStep(state.m_Camera, state.m_FirstRowOffset, context, delta);
  if (!result.changed) return;
  if (result.rebuild_visible_items) UpdateVisibleItems();
  m_View.SyncZoomSlider();
  UpdateScrollRange();
  m_View.Refresh(false);
}

void ViewSceneOps::ShowTitleFor(int record) {
  if (record >= 0) {
    m_View.ShowImageCaption(record);
  } else {
    m_View.SetFrameTitle(std::string());
  }
}

void ViewSceneOps::MarkKeywordsOfSelection() {
  KeywordPaneContext context = KeywordContext(m_View);
  view::ui::MarkKeywordsOfSelection(context);
}

void ViewSceneOps::RebuildColourSimilarOrder() {
  if (m_Hooks.rebuild_colour_similar_order) m_Hooks.rebuild_colour_similar_order();
}

// A hook replaces the built-in way entirely. Otherwise the record is noted before SetViewMode, and
// the transition flag is up just for the length of that call, so code run by the mode change can
// tell this exit from an ordinary switch.
void ViewSceneOps::LeaveSinglePicture() {
  if (m_Hooks.leave_single_picture) {
    m_Hooks.leave_single_picture();
    return;
  }
  view::ViewState& state = m_View.State();
  state.m_ShrinkTransition = 1;
  state.m_ShrinkRecord = state.m_CurrentRecord;
  m_View.SetViewMode(state.m_ReturnMode);
  state.m_ShrinkTransition = 0;
}

// Like the other hook calls here without a fallback, this does nothing while its hook is unset.
void ViewSceneOps::EndSlideshow() {
  if (m_Hooks.end_slideshow) m_Hooks.end_slideshow();
}

void ViewSceneOps::OpenRecord(int record, view::OpenHow how) {
  if (m_Hooks.open_record) m_Hooks.open_record(record, how);
}

// Horizontal movement alone sets the amount, as in RotateSelection; ChangeSelectionZ goes by the
// vertical movement and ignores the keys.
void ViewSceneOps::ScaleSelection(int dx, int, const view::MouseKeys& keys) {
  view::CataloguePlacementRecords records(m_View.Db());
  layouts::ScaleSelection({records, m_View.State().m_Selection, m_View.Settings().m_ScaleDays}, dx,
                          DragKeysOf(keys));
}

void ViewSceneOps::RotateSelection(int dx, int, const view::MouseKeys& keys) {
  view::CataloguePlacementRecords records(m_View.Db());
  layouts::RotateSelection({records, m_View.State().m_Selection, m_View.Settings().m_ScaleDays},
                           dx, DragKeysOf(keys));
}

void ViewSceneOps::ChangeSelectionZ(int, int dy, const view::MouseKeys&) {
  view::CataloguePlacementRecords records(m_View.Db());
  layouts::ChangeSelectionZ({records, m_View.State().m_Selection, m_View.Settings().m_ScaleDays},
                            dy);
}

void ViewSceneOps::SmartMove(double dx, double dy, int item) {
  view::CataloguePlacementRecords records(m_View.Db());
  // The items in view are the ones a moved thumbnail may push.
  const std::vector<int> items = m_View.State().m_VisibleItems;
  layouts::SmartMove(records, items, dx, dy, item);
}

void ViewSceneOps::BeginThumbDrag(bool vertical, view::ClientPoint p) {
  view::PressThumb(m_Bars, vertical, p);
}

std::optional<double> ViewSceneOps::DragThumb(bool vertical, view::ClientPoint p) {
  return view::DragThumb(m_Bars, m_View.State().m_Camera, vertical, p);
}

void ViewSceneOps::SnapFirstRowToGroup() {
  view::ViewState& state = m_View.State();
  view::ListOrders orders(state, m_View.ListState(), nullptr);
  view::NavigationContext context{state, m_View.ListState(), m_View.Db(), orders};
  view::SnapListStartToGroup(context);
}

void ViewSceneOps::TreeNodeButtonDown(int element, view::MouseButton button) {
  if (m_Hooks.tree_node_button_down) m_Hooks.tree_node_button_down(element, button);
}

void ViewSceneOps::TreeDoubleClick(view::ClientPoint p) {
  if (m_Hooks.tree_double_click) m_Hooks.tree_double_click(p);
}

void ViewSceneOps::TreeDragHover(view::ClientPoint p) {
  if (m_Hooks.tree_drag_hover) m_Hooks.tree_drag_hover(p);
}

void ViewSceneOps::SelectTreeNode(int node) {
  if (m_Hooks.select_tree_node) m_Hooks.select_tree_node(node);
}

// Applies the click to the palette and selection first, then updates search, caption, count and
// picture, and opens the menu last, so the menu appears over the new state.
void ViewSceneOps::KeywordPaneButtonDown(int element, view::MouseButton button,
                                         const view::MouseKeys& keys) {
  KeywordPaneContext context = KeywordContext(m_View);
  const KeywordClick click =
      view::ui::KeywordPaneButtonDown(context, element, button == view::MouseButton::kLeft, keys.ctrl);
  // Stored before the menu opens, so it already names the clicked chip when a chosen command runs.
  m_ClickedChip = click.chip;
  // In the search view a click on a chip's name searches by the checked chips.
  if (button == view::MouseButton::kLeft && element >= 0 && element % 3 == layouts::kPickBar)
    m_View.SearchByCheckedChips();
  if (click.caption_record >= 0) m_View.ShowImageCaption(click.caption_record);
  m_View.UpdateCountStatus();
  m_View.Refresh(false);
  if (click.chip_menu && m_Effects != nullptr) {
    // Refresh merely marks the window for repainting; Update paints it now, before the menu takes
    // over the thread.
    m_View.Update();
    view::PopupMenuStates states;
    states.menu = res::menu::kKeywordPane;
    states.submenu = 0;
    const int chosen = m_Effects->ShowPopupMenu(states, m_MenuPoint);
    // 0 means the menu was closed without a choice.
    if (chosen != 0) m_Effects->RunCommand(chosen);
  }
}

void ViewSceneOps::MoveCheckedChips(int dy) { view::ui::MoveCheckedChips(m_View.KeywordPalette(), dy); }

void ViewSceneOps::SelectKeywordsInBand(double x0, double y0, double x1, double y1, bool toggle) {
  // The band's corners are pane pixels with the pane's scroll; the pick
  // box is in client pixels.
  const view::CViewCamera& camera = m_View.State().m_Camera;
  // The picker wants a centre and a size, so the corners are averaged and the scroll taken off.
  // Corners at x 120 and 40 with a scroll of 10 give a centre of 70 and a width of 80; fabs makes
  // the drag's direction irrelevant.
  const double cx = (x0 + x1) / 2 - camera.m_KeywordScrollX;
  const double cy = (y0 + y1) / 2 - camera.m_KeywordScrollY;
  const double w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
  std::vector<int> hits;
  // A band no more than one pixel wide or high picks nothing, but CheckChipsInBand still runs with
  // the empty list, so it also hears of a band that has shrunk away.
  if (w > 1 && h > 1) hits = m_Picker.PickKeywordPaneBox(cx, cy, w, h);
  KeywordPaneContext context = KeywordContext(m_View);
  CheckChipsInBand(context, hits, toggle);
  m_View.UpdateCountStatus();
}

// Returns false when no hook is set, and otherwise passes on the hook's own answer.
bool ViewSceneOps::MoveLoupe(view::ClientPoint p) {
  return m_Hooks.move_loupe && m_Hooks.move_loupe(p);
}

}  // namespace view::ui
