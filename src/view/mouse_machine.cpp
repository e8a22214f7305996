/*
 * Turns button presses and mouse moves into panning, selecting, dragging and resizing. A press is
 * sorted by client zone and by what the picker finds there, which settles the mode kept in
 * m_State.m_MouseMode and the start points kept in m_Mouse. Move then takes the distance from the
 * last point and MoveAction applies it according to that mode, so a press has to come before any
 * drag. Records and lists are changed through the scene port, the camera and settings directly in
 * the view state, and the window is reached through the effects port. While the loader is at work,
 * presses start no mode and moves are ignored.
 */
#include "view/mouse_machine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "settings/view_mode.h"
#include "view/selection.h"

namespace view {

// The four objects are held by reference and must outlive the machine.
MouseMachine::MouseMachine(ViewState& state, IPicker& picker, ISceneOps& scene,
                           IViewEffects& effects)
    : m_State(state), m_Picker(picker), m_Scene(scene), m_Effects(effects) {}

// The conversion uses the camera as it stands, so the same pixel gives another world point after a
// pan or zoom.
WorldXY MouseMachine::WorldOf(ClientPoint p) const {
  const CViewCamera& cam = m_State.m_Camera;
  return {cam.ScreenToWorldX(p.x), cam.ScreenToWorldY(p.y)};
}

// The right and bottom limits are outside: in a client area 800 wide, x may be 0 to 799.
// FileDragMove uses this to notice that a drag has left the window.
bool MouseMachine::InsideClient(ClientPoint p) const {
  const CViewCamera& cam = m_State.m_Camera;
  return p.x >= 0 && p.y >= 0 && p.x < cam.m_ClientW && p.y < cam.m_ClientH;
}

void MouseMachine::Capture(bool on) {
  if (m_Mouse.captured == on) return;
  // The flag changes before the window is told, so a notification arriving during SetCapture
  // already sees the new state.
  m_Mouse.captured = on;
  m_Effects.SetCapture(on);
}

// The picker answers "nothing here" with negative codes. They stop at the first test and never
// reach the catalogue, and `out` is then left untouched.
bool MouseMachine::ReadRecord(int index, catalog::DbRecord& out) {
  return index >= 0 && m_Scene.GetRecord(index, out);
}

void MouseMachine::RefreshCursor(const MouseKeys& keys) {
  // The loupe sets its own cursor while it follows the mouse.
  if (ViewMode() == settings::kModeSinglePicture && m_State.settings.bLoupeActive &&
      Mode() == kMouseNone) {
    return;
  }
  const CursorId c = CursorFor({Mode(), ViewMode(), keys.ctrl, m_State.m_CopyMoveMode != 0});
  // m_CursorSet makes the first call go through even if it asks for the arrow, the value m_Cursor
  // starts with.
  if (m_CursorSet && c == m_Cursor) return;
  m_Cursor = c;
  m_CursorSet = true;
  m_Effects.SetCursor(c);
}

// ---- button down ----

void MouseMachine::ButtonDown(MouseButton button, ClientPoint p, const MouseKeys& keys) {
  // While the credits run, a press only asks them to stop; it is not recorded and starts no mode.
  if (m_State.m_CreditsRunning) {
    m_State.m_StopCredits = 1;
    return;
  }
  m_Mouse.moved = false;
  m_Mouse.down = p;
  if (!m_Scene.LoaderDone()) return;
  m_State.m_LastOpSeconds = -1.0;
  Capture(true);
  // Every drag measures from here, whichever part starts it.
  m_Mouse.last = p;
  const int zone = m_State.m_Camera.HitZone(p.x, p.y);
  if (IsTreePaneZone(zone)) {
    TreePaneButtonDown(button, p);
  } else if (IsKeywordPaneZone(zone)) {
    KeywordPaneButtonDown(button, p, keys);
  } else {
    MainAreaButtonDown(button, p, keys);
  }
  // This holds for the panes too, not only the main area. The camera is recalculated first so that
  // the world point fits its present values.
  if (button == MouseButton::kRight) {
    m_State.m_Camera.Recalc();
    m_Mouse.right_down_world = WorldOf(p);
    m_Mouse.right_down = true;
  }
  // Comes last, because the handlers above may have changed the mode the cursor depends on.
  RefreshCursor(keys);
}

// Codes from 0 up are tree nodes and -2 is the pane's edge. A left press on the edge starts
// resizing and one on empty space does nothing, while a right press on either starts scrolling.
void MouseMachine::TreePaneButtonDown(MouseButton button, ClientPoint p) {
  const int e = m_Picker.PickTree(p);
  if (button == MouseButton::kLeft) {
    if (e == -2) {
      Mode() = kMouseTreeWidth;
    } else if (e >= 0) {
      m_Scene.TreeNodeButtonDown(e, button);
    }
  } else if (e < 0) {
    Mode() = kMouseTreeScroll;
  } else {
    m_Scene.TreeNodeButtonDown(e, button);
  }
}

void MouseMachine::KeywordPaneButtonDown(MouseButton button, ClientPoint p, const MouseKeys& keys) {
  const int e = m_Picker.PickKeywordPane(p);
  const CViewCamera& cam = m_State.m_Camera;
  if (button == MouseButton::kLeft) {
    if (e == -2) {
      Mode() = kMouseKeywordWidth;
    } else if (e == -1) {
      Mode() = kMouseKeywordBand;
      // The scroll is added so that the band sticks to the pane's content: x 20 with a scroll of
      // 150 is stored as 170.
      m_Mouse.keyword_band_start = {p.x + cam.m_KeywordScrollX, p.y + cam.m_KeywordScrollY};
      // The codes from 0 up repeat in threes, and only remainder 1 can be dragged: 7 starts a
      // drag, 6 and 8 do not. The negative codes have been dealt with before this test.
      m_Mouse.keyword_band_end = m_Mouse.keyword_band_start;
    } else if (e % 3 == 1) {
      Mode() = kMouseKeywordDrag;
    } else {
      Mode() = kMouseNone;
    }
  } else if (e == -1) {
    Mode() = kMouseKeywordScroll;
  }
  // The edge belongs to the resize alone; empty space (-1) is still passed on to the scene.
  if (e != -2) m_Scene.KeywordPaneButtonDown(e, button, keys);
  m_Effects.Invalidate();
}

void MouseMachine::MainAreaButtonDown(MouseButton button, ClientPoint p, const MouseKeys& keys) {
  // A left press here only closes the picture, so it must return before a mode is started or
  // button_held is set.
  if (ViewMode() == settings::kModeSinglePicture && button == MouseButton::kLeft) {
    m_Scene.LeaveSinglePicture();
    return;
  }
  m_Mouse.button_held = true;
  if (button == MouseButton::kRight) {
    Mode() = kMousePan;
    m_State.m_FocusValid = 0;
    return;
  }
  // A running placement tool keeps its mode and its selection: the press reaches neither the
  // scroll bars nor the item picking.
  if (Mode() == kMouseScale || Mode() == kMouseRotate || Mode() == kMouseDepth) return;
  // The bars are tried before the items, so a press on a bar does not change the selection.
  if (ScrollBarButtonDown(p)) return;
  SelectionButtonDown(p, keys);
}

// True means the press was used up. False lets the caller go on to pick an item at the same point.
bool MouseMachine::ScrollBarButtonDown(ClientPoint p) {
  const int mode = ViewMode();
  const bool list = settings::IsListMode(mode);
  if (!list && mode != settings::kModeFreePlacement) return false;
  const int part = m_Picker.HitTestScrollBars(p);
  CViewCamera& cam = m_State.m_Camera;
  switch (part) {
    case layouts::kPickTimeTrackBefore:
    case layouts::kPickTimeTrackAfter:
      if (list) return false;
      m_Scene.StepPage(part == layouts::kPickTimeTrackBefore ? -1 : 1);
      return true;
    case layouts::kPickTimeThumb:
      if (list) return false;
      Mode() = kMouseTimeThumb;
      m_Scene.BeginThumbDrag(false, p);
      return true;
    // In a list the scene turns the page. In free placement the camera moves by nine tenths of the
    // visible height, 9 units for a view 10 units high, so a tenth of the old view stays in sight.
    case layouts::kPickListTrackAbove:
    case layouts::kPickListTrackBelow:
      if (list) {
        m_Scene.StepPage(part == layouts::kPickListTrackAbove ? -1 : 1);
        return true;
      }
      // The page step is a camera change like any other: the items coming
      // into view are rebuilt, so they are drawn and can be picked at once.
      cam.m_CenterY += (part == layouts::kPickListTrackAbove ? 0.9 : -0.9) * (cam.m_Top - cam.m_Bottom);
      cam.Recalc();
      m_Scene.UpdateVisibleItems();
      m_Scene.UpdateScrollRange();
      m_Effects.Invalidate();
      return true;
    // Lists and free placement share this thumb; ThumbMove tells them apart when it applies the
    // value.
    case layouts::kPickListThumb:
      Mode() = kMouseVerticalThumb;
      m_Scene.BeginThumbDrag(true, p);
      return true;
    default:
      return false;
  }
}

void MouseMachine::SelectionButtonDown(ClientPoint p, const MouseKeys& keys) {
  const int e = m_Picker.PickItem(p, 3, 3);
  // Kept for the smart move, whose later moves act on this item.
  m_Mouse.last_picked_item = e;
  m_Mouse.dbl_click_item = -1;
  m_Scene.SetFocusPoint(true, p);
  catalog::DbRecord record;
  const bool readable = ReadRecord(e, record);
  const bool captioned = readable && (record.m_Kind == catalog::kKindPicture ||
                                      record.m_Kind == catalog::kKindOtherFile);
  m_Scene.ShowTitleFor(captioned ? e : -1);
  // In the smart move a press only chooses the item; the selection stays as it is.
  if (Mode() == kMouseSmartMove) return;
  std::vector<int>& selection = m_State.m_Selection;
  if (e == -1) {
    // A press on the calendar takes back the focus point set above and starts no band, so the
    // selection survives.
    if (ViewMode() == settings::kModeFreePlacement && Mode() == kMouseNone &&
        m_Picker.PickCalendar(p)) {
      m_Scene.SetFocusPoint(false, p);
    } else {
      Mode() = kMouseBand;
      // Both corners start at the same point, so the band has no area until the mouse moves.
      m_Mouse.band_start = m_Mouse.band_end = WorldOf(p);
      if (!keys.ctrl) selection.clear();
    }
  } else if (readable) {
    // ApplyItemClick changes the selection and answers whether a drag may start from this item. An
    // item whose record cannot be read gets neither.
    if (ApplyItemClick(selection, e, {keys.ctrl, keys.shift})) {
      StartDrag();
    } else {
      Mode() = kMouseNone;
    }
    // With exactly one item selected, the focus point set at the top is dropped again.
    if (selection.size() == 1) m_State.m_FocusValid = 0;
  }
  if (ViewMode() == settings::kModeColourSimilar && keys.right) m_Scene.RebuildColourSimilarOrder();
  // Runs after all changes to the selection above, so the keywords match its final contents.
  m_Scene.MarkKeywordsOfSelection();
  m_Effects.RefreshStatus();
  m_Effects.Invalidate();
  m_Scene.UpdateScrollRange();
}

// Only free placement outside the copy/move mode shifts pictures in time; everything else drags
// files. The offset is cleared so that a new file drag does not begin where the last one ended.
void MouseMachine::StartDrag() {
  if (ViewMode() != settings::kModeFreePlacement || m_State.m_CopyMoveMode) {
    Mode() = kMouseFileDrag;
    m_Mouse.drag_offset = {};
  } else {
    Mode() = kMouseMoveOnTimeAxis;
  }
}

// ---- move ----

void MouseMachine::Move(ClientPoint p, const MouseKeys& keys) {
  if (!m_Scene.LoaderDone()) return;
  if (ViewMode() == settings::kModeSinglePicture && m_State.settings.bLoupeActive) {
    const bool on_picture = m_Scene.MoveLoupe(p);
    const CursorId c = on_picture ? CursorId::kLoupe : CursorId::kArrow;
    // RefreshCursor stays out of the loupe's way, so the cursor is compared and recorded here in
    // the same two fields.
    if (!m_CursorSet || c != m_Cursor) {
      m_Cursor = c;
      m_CursorSet = true;
      m_Effects.SetCursor(c);
    }
    m_Effects.Invalidate();
  }
  const int mode = Mode();
  // The left button drives every mode, the right one only panning and the two pane scrolls. A band
  // is therefore not stretched while the right button alone is held.
  const bool acts = keys.left || (keys.right && (mode == kMousePan || mode == kMouseTreeScroll ||
                                                 mode == kMouseKeywordScroll));
  if (acts && m_Mouse.last.x != -1 && m_Mouse.last.y != -1) {
    const int dx = p.x - m_Mouse.last.x;
    const int dy = p.y - m_Mouse.last.y;
    // Moved on before the action, so each stretch of the way is applied once.
    m_Mouse.last = p;
    if (dx == 0 && dy == 0) return;
    if (!MoveAction(dx, dy, p, keys)) return;
  }
  if (!m_Mouse.moved) RefreshCursor(keys);
  // From 100, a move to 107 still counts as a click and 108 as a drag. Once set, `moved` stays set
  // until the next press, even if the mouse comes back.
  if (std::abs(p.x - m_Mouse.down.x) > kDragThreshold ||
      std::abs(p.y - m_Mouse.down.y) > kDragThreshold) {
    m_Mouse.moved = true;
  }
}

bool MouseMachine::MoveAction(int dx, int dy, ClientPoint p, const MouseKeys& keys) {
  CViewCamera& cam = m_State.m_Camera;
  switch (Mode()) {
    case kMousePan:
      PanMove(dx, dy);
      break;
    case kMouseMoveOnTimeAxis:
      MoveSelectionOnTimeAxis(dx, dy, keys.shift);
      break;
    case kMouseBand: {
      m_Mouse.band_end = WorldOf(p);
      // The start is kept in world units and turned back into pixels here, so it stays on its spot
      // if the camera has changed. The focus goes to the middle: from 100 to 300 gives 200.
      const int sx = cam.WorldToScreenX(m_Mouse.band_start.x);
      const int sy = cam.WorldToScreenY(m_Mouse.band_start.y);
      m_Scene.SetFocusPoint(true, {(p.x + sx) / 2, (p.y + sy) / 2});
      m_Effects.Invalidate();
      break;
    }
    case kMouseScale:
      m_Scene.ScaleSelection(dx, dy, keys);
      m_Effects.Invalidate();
      break;
    case kMouseRotate:
      m_Scene.RotateSelection(dx, dy, keys);
      m_Effects.Invalidate();
      break;
    case kMouseDepth:
      m_Scene.ChangeSelectionZ(dx, dy, keys);
      m_Effects.Invalidate();
      break;
    case kMouseTreeScroll:
      // Subtracted so that the content follows the mouse: 10 pixels down lowers the scroll by 10.
      cam.m_TreeScrollY -= dy;
      m_Effects.Invalidate();
      break;
    case kMouseTreeWidth:
    case kMouseKeywordWidth:
      PaneWidthMove(dx);
      break;
    case kMouseFileDrag:
      FileDragMove(dx, dy, p);
      break;
    case kMouseKeywordScroll:
      cam.m_KeywordScrollY -= dy;
      m_Effects.Invalidate();
      break;
    case kMouseKeywordDrag:
      m_Scene.MoveCheckedChips(dy);
      m_Effects.Invalidate();
      break;
    case kMouseKeywordBand:
      m_Mouse.keyword_band_end = {p.x + cam.m_KeywordScrollX, p.y + cam.m_KeywordScrollY};
      m_Effects.Invalidate();
      break;
    case kMouseVerticalThumb:
    case kMouseTimeThumb:
      return ThumbMove(p);
    case kMouseSmartMove:
      if (m_Mouse.last_picked_item != -1) {
        m_Scene.UpdateVisibleItems();
        // The y step is negated because screen y grows downwards and world y upwards.
        m_Scene.SmartMove(cam.PixelsToWorld(dx), -cam.PixelsToWorld(dy), m_Mouse.last_picked_item);
        m_Effects.Invalidate();
      }
      break;
    default:
      break;
  }
  return true;
}

void MouseMachine::PanMove(int dx, int dy) {
  CViewCamera& cam = m_State.m_Camera;
  const int mode = ViewMode();
  if (mode == settings::kModeFreePlacement || mode == settings::kModeSinglePicture) {
    // The centre moves against the mouse in x, so the picture moves with it; in y the sign is the
    // other way round because the screen axis points down.
    cam.m_CenterX -= cam.PixelsToWorld(dx);
    cam.m_CenterY += cam.PixelsToWorld(dy);
    cam.Recalc();
  } else {
    m_Scene.ScrollListByPixels(dx, dy);
  }
  if (mode == settings::kModeFreePlacement) m_Scene.UpdateVisibleItems();
  m_Effects.Invalidate();
  m_Scene.UpdateScrollRange();
}

namespace {

std::int32_t AddSecondsHeld(std::int32_t time, std::int64_t seconds) {
  // The sum is made in 64 bits and then limited, so it cannot wrap round: 2147483600 plus 100
  // becomes 2147483647.
  const std::int64_t t = static_cast<std::int64_t>(time) + seconds;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      t, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void MouseMachine::MoveSelectionOnTimeAxis(int dx, int dy, bool one_axis) {
  const CViewCamera& cam = m_State.m_Camera;
  double step_x = cam.PixelsToWorld(dx);
  double step_y = -cam.PixelsToWorld(dy);
  // The larger step wins and a tie keeps x, so 5 pixels right and 5 down moves along the time axis
  // only. The choice is made anew for each move, not once for the whole drag.
  if (one_axis) {
    if (std::fabs(step_x) >= std::fabs(step_y)) {
      step_y = 0.0;
    } else {
      step_x = 0.0;
    }
  }
  catalog::DbRecord record;
  for (int index : m_State.m_Selection) {
    // Locked and unreadable records stay behind while the rest of the selection moves.
    if (!ReadRecord(index, record) || (record.m_Flags & catalog::kFlagLocked)) continue;
    record.m_OffsetX = static_cast<float>(record.m_OffsetX + step_x);
    record.m_OffsetY = static_cast<float>(record.m_OffsetY + step_y);
    if (record.m_Kind == catalog::kKindNote) {
      // A sticky note keeps its place as its time.
      record.m_Time = AddSecondsHeld(record.m_Time, DaysToSeconds(record.m_OffsetX));
      // Cleared once it is part of the time; otherwise the next move would add it again.
      record.m_OffsetX = 0.0f;
    }
    m_Scene.SetRecord(index, record);
  }
  m_Effects.Invalidate();
}

void MouseMachine::FileDragMove(int dx, int dy, ClientPoint p) {
  const CViewCamera& cam = m_State.m_Camera;
  if (InsideClient(p)) {
    // Only the offset grows during the drag; the records are not written.
    m_Mouse.drag_offset.x += cam.PixelsToWorld(dx);
    m_Mouse.drag_offset.y -= cam.PixelsToWorld(dy);
    if (IsTreePaneZone(cam.HitZone(p.x, p.y))) m_Scene.TreeDragHover(p);
  } else {
    // Out of the window the desktop's drag takes over; the mode ends here.
    Capture(false);
    m_Mouse.button_held = false;
    Mode() = kMouseNone;
    m_Effects.DragOutSelection();
  }
  m_Effects.Invalidate();
}

void MouseMachine::PaneWidthMove(int dx) {
  ViewSettings& s = m_State.settings;
  const int client_w = m_State.m_Camera.m_ClientW;
  if (Mode() == kMouseTreeWidth) {
    const int w = s.windowPoint1_x + dx;
    // The test uses the width before clamping, and a step that fails it is ignored. With a client
    // area of 1000 and the other pane at 300, 599 passes and 600 does not.
    if (w + s.windowPoint2_x + kMainAreaReserve < client_w) {
      s.windowPoint1_x = std::clamp(w, kMinPaneWidth, kMaxTreePaneWidth);
    }
  } else {
    // This pane's edge is on its left side, so a move to the right makes it narrower.
    const int w = s.windowPoint2_x - dx;
    if (s.windowPoint1_x + w + kMainAreaReserve < client_w) {
      s.windowPoint2_x = std::clamp(w, kMinPaneWidth, kMaxKeywordPaneWidth);
    }
  }
  m_State.m_Camera.SetPaneMargins(s.m_PaneMode, s.windowPoint1_x, s.windowPoint2_x);
  m_Effects.Invalidate();
}

bool MouseMachine::ThumbMove(ClientPoint p) {
  const bool vertical = Mode() == kMouseVerticalThumb;
  const std::optional<double> value = m_Scene.DragThumb(vertical, p);
  // Without a value nothing has changed, and Move goes on as for any other mode.
  if (!value) return true;
  CViewCamera& cam = m_State.m_Camera;
  if (!vertical) {
    // The value is in seconds and the camera counts days: 129600 becomes 1.5.
    cam.m_CenterX = *value / 86400.0;
    cam.Recalc();
    m_Scene.UpdateVisibleItems();
    m_Effects.Invalidate();
    return true;
  }
  if (settings::IsListMode(ViewMode())) {
    // A NaN would pass through std::clamp unchanged, and converting it to int is undefined, so any
    // value that is not finite becomes 0.
    const double index = std::isfinite(*value) ? *value : 0.0;
    m_State.settings.PicStartIndex = static_cast<int>(
        std::clamp(index, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    m_State.m_FirstRowOffset = 0.0;
    m_Scene.SnapFirstRowToGroup();
  } else if (cam.m_Zoom != 0.0) {
    cam.m_CenterY = -(0.5 / cam.m_Zoom + *value);
    cam.Recalc();
    m_Scene.UpdateVisibleItems();
  }
  m_Effects.Invalidate();
  // False makes Move return at once, before the cursor and the drag threshold are looked at.
  return false;
}

}  // namespace view
