// What the mouse machine asks and what it makes happen, as three interfaces:
// the picker (what lies under a client point), the scene (the work of the
// other parts of the view: scrolling, the placement tools, the panes, opening
// records) and the window's effects (repaint, capture, cursor, pop-up menus,
// message boxes, drags to the shell). The view window implements them; tests
// hand in fakes. Points are client points in device pixels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalog/db_record.h"
#include "layouts/gl_scroll_bar.h"
#include "view/cursor_rule.h"
#include "view/popup_states.h"

namespace view {

struct ClientPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ClientPoint&) const = default;
};

// The buttons and keys held at an event.
struct MouseKeys {
  bool left = false;
  bool right = false;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

enum class MouseButton { kLeft, kRight };

class IPicker {
 public:
  virtual ~IPicker() = default;
  // The record index of the nearest item under a w x h box round p; -1 for
  // none, -2 for an element that is no item.
  virtual int PickItem(ClientPoint p, int w, int h) = 0;
  // The names of every item in a w x h box centred on p; none when w or h <= 1.
  virtual std::vector<int> PickItemsInRect(ClientPoint p, int w, int h) = 0;
  // The folder tree under a 2 x 2 box: -1 nothing, -2 the pane's edge, n >= 0
  // node n / 2 (its expand marker when n is even, its text when odd).
  virtual int PickTree(ClientPoint p) = 0;
  virtual bool IsPlaylistNode(int node) = 0;
  // The keyword pane: -2 its edge, -1 the background, 3 x chip + part.
  virtual int PickKeywordPane(ClientPoint p) = 0;
  // Picks the calendar of free placement and acts on what it hit (its toggle,
  // a year, month or day); true when it hit.
  virtual bool PickCalendar(ClientPoint p) = 0;
  // The scroll-bar part under p: both bars in free placement, the vertical
  // bar in the list views (layouts/gl_scroll_bar.h numbers them); 0 for none.
  virtual int HitTestScrollBars(ClientPoint p) = 0;
};

// How a double-clicked record opens.
enum class OpenHow { kPicture, kAssociation, kNote, kShell };

class ISceneOps {
 public:
  virtual ~ISceneOps() = default;
  // The background loader has finished; until then buttons and moves do nothing.
  virtual bool LoaderDone() = 0;
  virtual bool GetRecord(int index, catalog::DbRecord& out) = 0;
  virtual void SetRecord(int index, const catalog::DbRecord& record) = 0;
  // The focus point the zoom drifts to: the world point of p, shown or not.
  virtual void SetFocusPoint(bool valid, ClientPoint p) = 0;
  virtual void UpdateVisibleItems() = 0;
  virtual void UpdateScrollRange() = 0;
  virtual void ScrollListByPixels(double dx, double dy) = 0;
  virtual void StepPage(int direction) = 0;  // -1 back, +1 forward
  virtual void StepDay(int seconds, int step) = 0;
  virtual void Zoom(int delta) = 0;
  // The window title for a pick: a picture's or file's caption, else empty.
  virtual void ShowTitleFor(int record) = 0;
  virtual void MarkKeywordsOfSelection() = 0;
  virtual void RebuildColourSimilarOrder() = 0;
  // Leaves the single-picture view for the mode it came from, shrinking.
  virtual void LeaveSinglePicture() = 0;
  virtual void EndSlideshow() = 0;
  virtual void OpenRecord(int record, OpenHow how) = 0;
  // The placement tools and the smart move (world steps for the last).
  virtual void ScaleSelection(int dx, int dy, const MouseKeys& keys) = 0;
  virtual void RotateSelection(int dx, int dy, const MouseKeys& keys) = 0;
  virtual void ChangeSelectionZ(int dx, int dy, const MouseKeys& keys) = 0;
  virtual void SmartMove(double dx, double dy, int item) = 0;
  // The scroll bars' thumb drags: the start kept in the bar, then each move;
  // the bar's new value when the thumb moved.
  virtual void BeginThumbDrag(bool vertical, ClientPoint p) = 0;
  virtual std::optional<double> DragThumb(bool vertical, ClientPoint p) = 0;
  virtual void SnapFirstRowToGroup() = 0;
  // The folder tree: a button on a node (element as PickTree gives it), a
  // double click, a file drag hovering over it, the node a drop selects.
  virtual void TreeNodeButtonDown(int element, MouseButton button) = 0;
  virtual void TreeDoubleClick(ClientPoint p) = 0;
  virtual void TreeDragHover(ClientPoint p) = 0;
  virtual void SelectTreeNode(int node) = 0;
  // The keyword pane: the work of a button down on it (checking chips, the
  // chip menu, adding and removing keywords), the checked chips dragged, and
  // the chips inside a band checked (or toggled), then the records selected.
  virtual void KeywordPaneButtonDown(int element, MouseButton button, const MouseKeys& keys) = 0;
  virtual void MoveCheckedChips(int dy) = 0;
  virtual void SelectKeywordsInBand(double x0, double y0, double x1, double y1, bool toggle) = 0;
  // The loupe of the single-picture view follows p; true when p is on the picture.
  virtual bool MoveLoupe(ClientPoint p) = 0;
};

// What a drop of the selection on a folder-tree node does.
enum class FolderDrop { kAddToPlaylist, kCopy, kMove };

class IViewEffects {
 public:
  virtual ~IViewEffects() = default;
  virtual void Invalidate() = 0;
  // Called only on a change (the machine keeps track).
  virtual void SetCapture(bool on) = 0;
  virtual void SetCursor(CursorId cursor) = 0;
  // Shows a pop-up menu at p; the chosen command id, 0 for none. The machine
  // runs the command itself after the menu has closed.
  virtual int ShowPopupMenu(const PopupMenuStates& states, ClientPoint p) = 0;
  virtual void RunCommand(int command) = 0;
  virtual void MessageBox(int message_id) = 0;
  virtual void RefreshStatus() = 0;
  // Hands the selection to the desktop as a file drag (after the capture ended).
  virtual void DragOutSelection() = 0;
  virtual void DropOnFolder(int node, FolderDrop how) = 0;
  // The mouse pointer lies on the program's own frame.
  virtual bool PointerOnMainWindow() = 0;
};

}  // namespace view
