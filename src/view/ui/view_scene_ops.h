// The scene's side of the mouse machine over the view window: records, the
// focus point the zoom drifts to, the visible items, the scroll bars and
// their thumbs, list scrolling, page and day steps, zoom, window titles, the
// keyword pane's clicks and drags, and the placement drags of free
// placement. What other parts of the view own (the single-picture view, the
// folder tree, the colour order, the slideshow) comes in as hooks with a
// safe default. UI thread only.
#pragma once

#include <functional>

#include "view/mouse_ports.h"
#include "view/view_scroll_bars.h"
#include "view/zoom_rules.h"

class CPictureView;

namespace view::ui {

class GlItemPicker;

struct SceneHooks {
  // The background loader has finished (default: always).
  std::function<bool()> loader_done;
  // Opens a record by its kind (default: nothing).
  std::function<void(int record, view::OpenHow how)> open_record;
  // Leaves the single-picture view (default: the return to the list mode,
  // shrinking toward the picture shown).
  std::function<void()> leave_single_picture;
  // The loupe follows p; true when p is on the picture (default: false).
  std::function<bool(view::ClientPoint p)> move_loupe;
  std::function<void()> end_slideshow;
  // The folder tree (default: nothing).
  std::function<void(int element, view::MouseButton button)> tree_node_button_down;
  std::function<void(view::ClientPoint p)> tree_double_click;
  std::function<void(view::ClientPoint p)> tree_drag_hover;
  std::function<void(int node)> select_tree_node;
  std::function<void()> rebuild_colour_similar_order;
};

class ViewSceneOps : public view::ISceneOps {
 public:
  ViewSceneOps(CPictureView& view, GlItemPicker& picker, view::ViewScrollBars& bars);

  SceneHooks& Hooks() { return m_Hooks; }
  // The window's effects, for the keyword chips' menu (may stay null).
  void SetEffects(view::IViewEffects* effects) { m_Effects = effects; }
  // The chip of the last button on the keyword pane, -1 for none.
  int ClickedChip() const { return m_ClickedChip; }
  const view::WorldPoint& FocusPoint() const { return m_Focus; }
  // Where the button that is being handled went down (the chip menu opens there).
  void SetPressPoint(view::ClientPoint p) { m_MenuPoint = p; }

  bool LoaderDone() override;
  bool GetRecord(int index, catalog::DbRecord& out) override;
  void SetRecord(int index, const catalog::DbRecord& record) override;
  void SetFocusPoint(bool valid, view::ClientPoint p) override;
  void UpdateVisibleItems() override;
  void UpdateScrollRange() override;
  void ScrollListByPixels(double dx, double dy) override;
  void StepPage(int direction) override;
  void StepDay(int seconds, int step) override;
  void Zoom(int delta) override;
  void ShowTitleFor(int record) override;
  void MarkKeywordsOfSelection() override;
  void RebuildColourSimilarOrder() override;
  void LeaveSinglePicture() override;
  void EndSlideshow() override;
  void OpenRecord(int record, view::OpenHow how) override;
  void ScaleSelection(int dx, int dy, const view::MouseKeys& keys) override;
  void RotateSelection(int dx, int dy, const view::MouseKeys& keys) override;
  void ChangeSelectionZ(int dx, int dy, const view::MouseKeys& keys) override;
  void SmartMove(double dx, double dy, int item) override;
  void BeginThumbDrag(bool vertical, view::ClientPoint p) override;
  std::optional<double> DragThumb(bool vertical, view::ClientPoint p) override;
  void SnapFirstRowToGroup() override;
  void TreeNodeButtonDown(int element, view::MouseButton button) override;
  void TreeDoubleClick(view::ClientPoint p) override;
  void TreeDragHover(view::ClientPoint p) override;
  void SelectTreeNode(int node) override;
  void KeywordPaneButtonDown(int element, view::MouseButton button,
                             const view::MouseKeys& keys) override;
  void MoveCheckedChips(int dy) override;
  void SelectKeywordsInBand(double x0, double y0, double x1, double y1, bool toggle) override;
  bool MoveLoupe(view::ClientPoint p) override;

 private:
  CPictureView& m_View;
  GlItemPicker& m_Picker;
  view::ViewScrollBars& m_Bars;
  view::IViewEffects* m_Effects = nullptr;
  SceneHooks m_Hooks;
  view::WorldPoint m_Focus;
  int m_ClickedChip = -1;
  view::ClientPoint m_MenuPoint;
};

}  // namespace view::ui
