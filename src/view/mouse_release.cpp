// The mouse machine's releases (the end of each mode, the file drop, the
// pop-up menus), its double click, wheel, keys and a lost capture.
#include <algorithm>
#include <cstdlib>

#include "res/ids.h"
#include "settings/view_mode.h"
#include "view/mouse_machine.h"
#include "view/selection.h"

namespace view {
namespace {

// The modes that outlast their button: the placement tools and the smart move.
bool StaysWithoutButton(int mode) {
  // kMouseNone counts as staying, so the callers that find nothing running skip the status refresh
  // and the repaint.
  return mode == kMouseNone || mode == kMouseScale || mode == kMouseRotate || mode == kMouseDepth ||
         mode == kMouseSmartMove;
}

}  // namespace

// A left release is routed by mode first: the modes listed in the switch end the same way wherever
// the pointer is, and the rest go by the zone under it. A right release takes the main-area path
// in every mode. While the loader runs no action is carried out, but the capture and a button's
// mode are still dropped, so nothing hangs on afterwards.
void MouseMachine::ButtonUp(MouseButton button, ClientPoint p, const MouseKeys& keys) {
  if (!m_Scene.LoaderDone()) {
    EndButtonModeIfNoButton(keys);
    return;
  }
  if (button == MouseButton::kRight) {
    MainAreaButtonUp(p, keys);
  } else {
    switch (Mode()) {
      case kMousePan:
      case kMouseMoveOnTimeAxis:
      case kMouseBand:
      case kMouseScale:
      case kMouseRotate:
      case kMouseDepth:
      case kMouseKeywordBand:
      case kMouseVerticalThumb:
      case kMouseTimeThumb:
      case kMouseSmartMove:
        MainAreaButtonUp(p, keys);
        break;
      case kMouseTreeWidth:
      case kMouseKeywordWidth:
        Capture(false);
        m_Mouse.button_held = false;
        Mode() = kMouseNone;
        m_Effects.Invalidate();
        break;
      case kMouseFileDrag:
        FileDrop(p, keys);
        break;
      default: {
        const int zone = m_State.m_Camera.HitZone(p.x, p.y);
        // Only the capture ends here; the mode stays set until EndButtonModeIfNoButton clears it
        // below.
        if (IsTreePaneZone(zone)) {
          Capture(false);
        } else if (IsKeywordPaneZone(zone)) {
          KeywordPaneButtonUp(Mode(), p);
        } else if (zone == kZoneMain) {
          MainAreaButtonUp(p, keys);
        }
        break;
      }
    }
  }
  EndButtonModeIfNoButton(keys);
  // Last, because the cursor depends on the mode, which any branch above may have changed.
  RefreshCursor(keys);
}

// With no button left down nothing may stay captured, and no mode a button
// started may stay on: a release over the top or bottom strip, or one of a
// keyword drag over a pane, would otherwise keep both until the next press,
// holding off the timers meanwhile.
void MouseMachine::EndButtonModeIfNoButton(const MouseKeys& keys) {
  if (keys.left || keys.right) return;
  Capture(false);
  m_Mouse.button_held = false;
  // A running tool keeps its mode with no button down, so its next move carries on without a new
  // press.
  if (!StaysWithoutButton(Mode())) {
    Mode() = kMouseNone;
    m_Effects.RefreshStatus();
    m_Effects.Invalidate();
  }
}

// The capture ends before EndAction, which may open a menu or end the slideshow. A true result
// from EndAction means the mode lives on, so neither the mode nor the status is touched.
void MouseMachine::MainAreaButtonUp(ClientPoint p, const MouseKeys& keys) {
  Capture(false);
  m_Mouse.button_held = false;
  if (EndAction(Mode(), p, keys)) return;
  Mode() = kMouseNone;
  m_Effects.RefreshStatus();
}

// Finishes the work of a mode and answers whether that mode stays on. It does not write the mode
// itself; MainAreaButtonUp does that from the answer.
bool MouseMachine::EndAction(int mode, ClientPoint p, const MouseKeys& keys) {
  switch (mode) {
    case kMousePan:
      // A press that moved was a pan and needs nothing more. One that did not move is a click: it
      // ends a running slideshow, or otherwise opens the menu.
      if (m_Mouse.moved) return false;
      if (m_State.m_SlideshowRunning) {
        m_Scene.EndSlideshow();
      } else {
        MainAreaPopup(p);
      }
      return false;
    case kMouseBand:
      EndBand(p, keys);
      return false;
    case kMouseScale:
    case kMouseRotate:
    case kMouseDepth:
    case kMouseSmartMove:
      // After a drag the tool stays ready for the next one; a click without movement leaves the
      // tool.
      return m_Mouse.moved;
    case kMouseTreeScroll:
      if (!m_Mouse.moved) PanePopup(res::menu::kFolderTree, p);
      return false;
    // ButtonUp sends a left release to FileDrop, so on this path the drag ends without a drop.
    case kMouseFileDrag:
      m_Effects.Invalidate();
      return false;
    case kMouseKeywordScroll:
      KeywordPaneButtonUp(mode, p);
      return false;
    case kMouseKeywordBand: {
      const WorldXY& a = m_Mouse.keyword_band_start;
      const WorldXY& b = m_Mouse.keyword_band_end;
      // The corners go over as drawn, in world units and unsorted, so the start may lie right of
      // or below the end.
      m_Scene.SelectKeywordsInBand(a.x, a.y, b.x, b.y, keys.ctrl || keys.shift);
      m_Effects.Invalidate();
      return false;
    }
    case kMouseTreeWidth:
    case kMouseKeywordWidth:
    case kMouseVerticalThumb:
    case kMouseTimeThumb:
      m_Effects.Invalidate();
      return false;
    default:
      return false;
  }
}

// The band is kept in world units, while the picker wants a pixel box given by centre and size. A
// band from (300, 200) to (100, 260) on screen becomes centre (200, 230), width 200, height 60,
// whichever corner came first.
void MouseMachine::EndBand(ClientPoint p, const MouseKeys& keys) {
  const CViewCamera& cam = m_State.m_Camera;
  const int x0 = cam.WorldToScreenX(m_Mouse.band_start.x);
  const int y0 = cam.WorldToScreenY(m_Mouse.band_start.y);
  const int x1 = cam.WorldToScreenX(m_Mouse.band_end.x);
  const int y1 = cam.WorldToScreenY(m_Mouse.band_end.y);
  const int w = std::abs(x1 - x0);
  const int h = std::abs(y1 - y0);
  m_Scene.SetFocusPoint(true, p);
  std::vector<int> hits;
  // A band no more than one pixel wide or high skips the pick, but its empty hit list still goes
  // to ApplyBandHits.
  if (w > 1 && h > 1) hits = m_Picker.PickItemsInRect({(x0 + x1) / 2, (y0 + y1) / 2}, w, h);
  ApplyBandHits(m_State.m_Selection, hits, keys.ctrl || keys.shift);
  // Must follow SetFocusPoint above: with exactly one item selected the focus point just set is
  // dropped again.
  if (m_State.m_Selection.size() == 1) m_State.m_FocusValid = 0;
  m_Scene.MarkKeywordsOfSelection();
  m_Effects.Invalidate();
}

// Message boxes come after the capture has ended: a modal box must not open
// with the mouse held by the view.
void MouseMachine::FileDrop(ClientPoint p, const MouseKeys& keys) {
  Capture(false);
  m_Mouse.button_held = false;
  if (!InsideClient(p)) {
    // Asked before the message box opens, since the pointer can move while the box is up.
    const bool on_frame = m_Effects.PointerOnMainWindow();
    Mode() = kMouseNone;
    m_Effects.Invalidate();
    m_Effects.MessageBox(on_frame ? res::msg::kDropOnFrame : res::msg::kDropNotSupported);
    return;
  }
  const int zone = m_State.m_Camera.HitZone(p.x, p.y);
  if (IsTreePaneZone(zone)) {
    DropOnFolder(p, keys);
  } else if (IsKeywordPaneZone(zone)) {
    m_Effects.MessageBox(res::msg::kDropOnKeywordPane);
    Mode() = kMouseNone;
    m_Effects.Invalidate();
  } else {
    Mode() = kMouseNone;
    m_Effects.Invalidate();
  }
}

void MouseMachine::DropOnFolder(ClientPoint p, const MouseKeys& keys) {
  const int e = m_Picker.PickTree(p);
  Mode() = kMouseNone;
  // Only a node's text row takes a drop: not the background, the edge or an
  // expand marker.
  if (e < 0 || e % 2 == 0) {
    m_Effects.MessageBox(res::msg::kNothingDone);
    m_Effects.RefreshStatus();
  } else {
    // The element is odd here: 7 gives node 3 by its text, while 6, the marker of the same node,
    // was turned away above.
    const int node = e / 2;
    m_Scene.SelectTreeNode(node);
    // A playlist node wins over Ctrl: dropping there adds to the playlist with or without the key.
    // Ctrl only decides between copy and move on the other nodes.
    const FolderDrop how = m_Picker.IsPlaylistNode(node) ? FolderDrop::kAddToPlaylist
                           : keys.ctrl                   ? FolderDrop::kCopy
                                                         : FolderDrop::kMove;
    m_Effects.DropOnFolder(node, how);
  }
  m_Effects.Invalidate();
}

// Leaves the mode alone. Through EndAction the caller resets it; straight from ButtonUp,
// EndButtonModeIfNoButton does.
void MouseMachine::KeywordPaneButtonUp(int mode, ClientPoint p) {
  Capture(false);
  if (mode == kMouseKeywordScroll && !m_Mouse.moved) PanePopup(res::menu::kKeywordPane, p);
}

void MouseMachine::MainAreaPopup(ClientPoint p) {
  const int mode = ViewMode();
  // The single-picture view takes its current record without a pick, so a click beside the picture
  // counts as one on it.
  const int item =
      mode == settings::kModeSinglePicture ? m_State.m_CurrentRecord : m_Picker.PickItem(p, 2, 2);
  // An element that is no item gets no menu at all, not even the background one.
  if (item == -2) return;
  catalog::DbRecord record;
  if (item < 0 || !ReadRecord(item, record)) {
    // Stored before the menu opens, so a command chosen from it can read where the click was.
    m_Mouse.popup_point = p;
    const ViewSettings& s = m_State.settings;
    RunChosen(m_Effects.ShowPopupMenu(
        BackgroundMenuStates({mode, s.m_DETAIL_REPORT != 0, s.ViewDivideMode}), p));
    return;
  }
  const PopupMenuStates states =
      ItemMenuStates(mode, static_cast<int>(m_State.m_Selection.size()), record.m_Flags);
  const bool captioned =
      record.m_Kind == catalog::kKindPicture || record.m_Kind == catalog::kKindOtherFile;
  m_Scene.ShowTitleFor(captioned ? item : -1);
  std::vector<int>& selection = m_State.m_Selection;
  // A click on a selected item keeps the whole selection, so the command can act on all of it; any
  // other item replaces it. With 4 and 7 selected, clicking 7 keeps both, clicking 9 leaves only
  // 9.
  if (std::find(selection.begin(), selection.end(), item) == selection.end()) {
    selection.assign(1, item);
  }
  // Asked for before the menu, because ShowPopupMenu returns only once the menu has closed.
  m_Effects.Invalidate();
  m_Effects.RefreshStatus();
  const int chosen = m_Effects.ShowPopupMenu(states, p);
  // The item is known before its command runs.
  m_Mouse.popup_item = item;
  RunChosen(chosen);
}

void MouseMachine::PanePopup(int menu, ClientPoint p) {
  PopupMenuStates states;
  states.menu = menu;
  states.submenu = 1;
  RunChosen(m_Effects.ShowPopupMenu(states, p));
}

void MouseMachine::RunChosen(int command) {
  if (command != 0) m_Effects.RunCommand(command);
}

// ---- double click, wheel, keys, capture ----

void MouseMachine::DoubleClick(ClientPoint p, const MouseKeys& keys) {
  CViewCamera& cam = m_State.m_Camera;
  const int zone = cam.HitZone(p.x, p.y);
  if (IsTreePaneZone(zone)) {
    m_Scene.TreeDoubleClick(p);
    return;
  }
  // The loader test comes after the tree pane, so the tree takes double clicks while records are
  // still loading.
  if (IsKeywordPaneZone(zone) || !m_Scene.LoaderDone()) return;
  const int mode = ViewMode();
  if (mode == settings::kModeSinglePicture || m_Picker.HitTestScrollBars(p) != 0) return;
  const int e = m_Picker.PickItem(p, 3, 3);
  // Stored whatever the pick gave, including -1 and -2.
  m_Mouse.dbl_click_item = e;
  if (e == -1) {
    if (mode == settings::kModeFreePlacement && Mode() == kMouseNone && m_Picker.PickCalendar(p)) {
      m_Picker.PickCalendar(p);
      m_Scene.SetFocusPoint(false, p);
      return;
    }
    // The camera is brought up to date first, so that WorldOf converts the point with current
    // values; the second Recalc applies the new centre.
    cam.Recalc();
    const WorldXY w = WorldOf(p);
    cam.m_CenterX = w.x;
    cam.m_CenterY = w.y;
    cam.Recalc();
    if (mode == settings::kModeFreePlacement) m_Scene.UpdateVisibleItems();
    m_Scene.SetFocusPoint(true, p);
    m_Effects.Invalidate();
    m_Scene.UpdateScrollRange();
    return;
  }
  catalog::DbRecord record;
  if (!ReadRecord(e, record)) return;
  switch (record.m_Kind) {
    case catalog::kKindPicture:
      // Shift matters for pictures only; notes and other files open one way each.
      m_Scene.OpenRecord(e, keys.shift ? OpenHow::kAssociation : OpenHow::kPicture);
      break;
    case catalog::kKindNote:
      m_Scene.OpenRecord(e, OpenHow::kNote);
      break;
    case catalog::kKindOtherFile:
      m_Scene.OpenRecord(e, OpenHow::kShell);
      break;
    default:
      break;
  }
}

void MouseMachine::Wheel(int delta, ClientPoint p, const MouseKeys& keys) {
  if (delta == 0) return;
  CViewCamera& cam = m_State.m_Camera;
  const int zone = cam.HitZone(p.x, p.y);
  if (IsTreePaneZone(zone)) {
    // One wheel notch is 120, so it moves the pane by 15; turning up lowers the offset.
    cam.m_TreeScrollY -= delta / 8;
    m_Effects.Invalidate();
    return;
  }
  if (IsKeywordPaneZone(zone)) {
    cam.m_KeywordScrollY -= delta / 8;
    m_Effects.Invalidate();
    return;
  }
  if (zone != kZoneMain) return;
  ViewSettings& s = m_State.settings;
  // Whole notches: 240 gives 2 and -120 gives -1. Zoom gets the raw delta instead.
  const int n = delta / 120;
  if (ViewMode() != settings::kModeSinglePicture) {
    // Scrolling needs a list mode, the setting at 1 and no Alt; failing one of these, the wheel
    // zooms.
    if (settings::IsListMode(ViewMode()) && !keys.alt && s.m_WHEEL_SCROLL == 1) {
      // Each notch scrolls by half of m_ScaleDays, converted to pixels, so the distance follows
      // the zoom.
      m_Scene.ScrollListByPixels(0.0, cam.WorldToPixels(n * s.m_ScaleDays) * 0.5);
      m_Effects.Invalidate();
    } else {
      m_Scene.Zoom(delta);
    }
  } else if (s.bLoupeActive) {
    if (keys.ctrl) {
      // The two loupe values run in opposite directions: a notch up takes a LoupeScale of 1.0 to
      // 0.95, but a LoupeZoom of 0.05 to 0.053. The clamps keep both above zero.
      s.LoupeScale = std::clamp(s.LoupeScale - n * 0.05, 0.1, 4.0);
    } else {
      s.LoupeZoom = std::clamp(s.LoupeZoom + n * 0.003, 0.0001, 0.2);
    }
    m_Effects.Invalidate();
  } else if (s.m_WHEEL_NEXTPREV == 0) {
    m_Scene.Zoom(delta);
  } else if (delta <= 0) {
    // Zero was turned away at the top, so this is a turn down, which goes forward. One event makes
    // one step, however large its delta.
    m_Scene.StepDay(86400, 1);
  } else {
    m_Scene.StepDay(-86400, -1);
  }
}

void MouseMachine::Key(const MouseKeys& keys) {
  // Ctrl switches a folder drop between copy and move, so the cursor is refreshed when a key
  // changes during the drag.
  if (Mode() == kMouseFileDrag) RefreshCursor(keys);
}

// The capture is already gone, so the flag is cleared directly rather than through Capture. The
// action is dropped, not finished: no band is applied and no file drop happens. Tools outlive the
// loss.
void MouseMachine::CaptureLost() {
  m_Mouse.captured = false;
  m_Mouse.button_held = false;
  if (!StaysWithoutButton(Mode())) {
    Mode() = kMouseNone;
    m_Effects.RefreshStatus();
    m_Effects.Invalidate();
  }
  // No key state comes with this event, so the cursor is chosen as if nothing were held.
  RefreshCursor({});
}

}  // namespace view
