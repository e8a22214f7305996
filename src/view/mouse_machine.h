// The view's mouse: one state machine over the mouse mode. A button down
// picks by the client zone and what lies under the cursor which mode starts
// (pan, moving pictures on the time axis, the rubber band, a file drag, the
// pane edges and scrolls, the keyword chips, the scroll-bar thumbs); each move
// does what the mode says; the release ends it, or opens the main area's
// pop-up menu when the mouse did not move. The placement tools (scale, rotate,
// depth) and the smart move are started by their commands and stay after a
// drag until a click that does not move.
//
// Every event carries the buttons and keys held once it has happened (a
// release without its own button). The mouse is captured from a button down to its release; a
// release with no button left down, and a lost capture, always end the capture and any mode a
// button held, so no mode stays on without a button and no capture is kept.
// User-interface thread only.
#pragma once

#include "view/mouse_ports.h"
#include "view/view_state.h"

namespace view {

// Mouse modes (m_MouseMode); 4 is not used.
enum MouseMode : int {
  kMouseNone = 0,
  kMousePan = 1,
  kMouseMoveOnTimeAxis = 2,
  kMouseBand = 3,
  kMouseScale = 5,
  kMouseRotate = 6,
  kMouseDepth = 7,
  kMouseTreeScroll = 8,
  kMouseTreeWidth = 9,
  kMouseFileDrag = 10,
  kMouseKeywordWidth = 11,
  kMouseKeywordScroll = 12,
  kMouseKeywordDrag = 13,
  kMouseKeywordBand = 14,
  kMouseVerticalThumb = 15,
  kMouseTimeThumb = 16,
  kMouseSmartMove = 17,
};

// A press counts as a drag once the cursor is more than this many pixels from
// where the button went down, in x or in y.
inline constexpr int kDragThreshold = 7;

// Free space the pane edges keep for the main area.
inline constexpr int kMainAreaReserve = 100;

struct WorldXY {
  double x = 0.0;
  double y = 0.0;
};

// What the machine keeps between events.
struct MouseState {
  bool button_held = false;  // from a main-area press to its release
  bool captured = false;     // the capture asked of the window
  ClientPoint last{-1, -1};  // last point of a drag; a move while -1 is ignored
  ClientPoint down{-1, -1};  // where the last button went down
  bool moved = false;        // moved past the threshold since then
  WorldXY right_down_world;  // the world point of the last right press
  bool right_down = false;
  WorldXY band_start, band_end;                  // the rubber band, world units
  WorldXY drag_offset;                           // how far a file drag has carried the selection
  WorldXY keyword_band_start, keyword_band_end;  // pane pixels, with the pane's scroll
  int last_picked_item = -1;
  int dbl_click_item = -1;
  int popup_item = -1;  // the item of the last item menu
  ClientPoint popup_point{-1, -1};
};

class MouseMachine {
 public:
  MouseMachine(ViewState& state, IPicker& picker, ISceneOps& scene, IViewEffects& effects);

  void ButtonDown(MouseButton button, ClientPoint p, const MouseKeys& keys);
  void ButtonUp(MouseButton button, ClientPoint p, const MouseKeys& keys);
  void Move(ClientPoint p, const MouseKeys& keys);
  // A left double click (after its first press and release).
  void DoubleClick(ClientPoint p, const MouseKeys& keys);
  // One normalised wheel step (a multiple of 120, forward positive).
  void Wheel(int delta, ClientPoint p, const MouseKeys& keys);
  // A key went down or up: Ctrl switches the copy and move cursors of a file drag.
  void Key(const MouseKeys& keys);
  // The window lost the capture (a grab broken by the desktop or a pop-up):
  // the mode a button held ends without its release action.
  void CaptureLost();
  // Sets the cursor the mode asks for, when it is not the one set last.
  void RefreshCursor(const MouseKeys& keys);

  const MouseState& Mouse() const { return m_Mouse; }

 private:
  int ViewMode() const { return m_State.settings.PictureDrawMode; }
  int& Mode() { return m_State.m_MouseMode; }
  WorldXY WorldOf(ClientPoint p) const;
  bool InsideClient(ClientPoint p) const;
  void Capture(bool on);

  void MainAreaButtonDown(MouseButton button, ClientPoint p, const MouseKeys& keys);
  bool ScrollBarButtonDown(ClientPoint p);
  void SelectionButtonDown(ClientPoint p, const MouseKeys& keys);
  void StartDrag();
  void TreePaneButtonDown(MouseButton button, ClientPoint p);
  void KeywordPaneButtonDown(MouseButton button, ClientPoint p, const MouseKeys& keys);

  // False when the move ends the handler at once (a thumb that moved).
  bool MoveAction(int dx, int dy, ClientPoint p, const MouseKeys& keys);
  void PanMove(int dx, int dy);
  void MoveSelectionOnTimeAxis(int dx, int dy, bool one_axis);
  void FileDragMove(int dx, int dy, ClientPoint p);
  void PaneWidthMove(int dx);
  bool ThumbMove(ClientPoint p);

  void MainAreaButtonUp(ClientPoint p, const MouseKeys& keys);
  // True when the mode stays after the release.
  bool EndAction(int mode, ClientPoint p, const MouseKeys& keys);
  void EndBand(ClientPoint p, const MouseKeys& keys);
  void FileDrop(ClientPoint p, const MouseKeys& keys);
  void DropOnFolder(ClientPoint p, const MouseKeys& keys);
  void KeywordPaneButtonUp(int mode, ClientPoint p);
  void MainAreaPopup(ClientPoint p);
  void PanePopup(int menu, ClientPoint p);
  void RunChosen(int command);
  void EndButtonModeIfNoButton(const MouseKeys& keys);
  bool ReadRecord(int index, catalog::DbRecord& out);

  ViewState& m_State;
  IPicker& m_Picker;
  ISceneOps& m_Scene;
  IViewEffects& m_Effects;
  MouseState m_Mouse;
  CursorId m_Cursor = CursorId::kArrow;
  bool m_CursorSet = false;
};

}  // namespace view
