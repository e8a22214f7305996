// The canvas's mouse and keys into the view's mouse machine (see view_mouse.h).
#include "view/ui/view_mouse.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "shell/command_router.h"
#include "view/ui/mouse_events.h"

namespace view::ui {
namespace {

// Whatever is not a right press or release counts as left, so this suits button events; a motion
// event would come out as left.
view::MouseButton ButtonOf(const wxMouseEvent& e) {
  return e.RightDown() || e.RightUp() ? view::MouseButton::kRight : view::MouseButton::kLeft;
}

}  // namespace

// Builds from the inside out: the picker goes into the scene, and picker, scene and effects go
// into the machine. The events are bound last, so no handler can run while one of these pointers
// is still null.
ViewMouse::ViewMouse(CPictureView& view, CPictureView::Host* host, shell::CommandRouter* router)
    : m_View(view), m_Bars(view.ListState().scroll_bar) {
  view::ViewState& state = view.State();
  m_Picker = std::make_unique<GlItemPicker>(*view.Canvas(), *view.Painter(), state, view.Db(),
                                            view.KeywordPalette(), m_Bars);
  m_Scene = std::make_unique<ViewSceneOps>(view, *m_Picker, m_Bars);
  m_Effects =
      std::make_unique<WindowEffects>(*view.Canvas(), wxGetTopLevelParent(&view), Hooks(host, router));
  // The scene exists before the effects do, so it gets them afterwards; it needs them to open the
  // keyword pane's menu.
  m_Scene->SetEffects(m_Effects.get());
  m_Machine = std::make_unique<view::MouseMachine>(state, *m_Picker, *m_Scene, *m_Effects);
  Bind(true);
}

// The handlers come off before the capture is given up, so an event raised by the release no
// longer reaches an object that is being destroyed.
ViewMouse::~ViewMouse() {
  Bind(false);
  m_Effects->SetCapture(false);
}

// The hooks keep `this` and the raw host and router pointers, so both must outlive this object
// when given. A null host yields no menu and a null router drops the command. m_DropOnFolder is
// tested at the time of the drop, so it may be set after construction.
EffectHooks ViewMouse::Hooks(CPictureView::Host* host, shell::CommandRouter* router) {
  EffectHooks hooks;
  hooks.build_menu = [host](int menu, int submenu) -> wxMenu* {
    return host != nullptr ? host->BuildPopupMenu(menu, submenu) : nullptr;
  };
  hooks.run_command = [router](int command) {
    if (router != nullptr) router->Execute(command);
  };
  hooks.refresh_status = [this] { m_View.UpdateStatusLine(); };
  hooks.drag_out_selection = [this] { DragOutSelection(); };
  hooks.drop_on_folder = [this](int node, view::FolderDrop how) {
    if (m_DropOnFolder) m_DropOnFolder(node, how);
  };
  return hooks;
}

void ViewMouse::SetMenuChooserForTest(std::function<int(wxMenu&, view::ClientPoint)> choose) {
  m_Effects->SetMenuChooser(std::move(choose));
}

// One list serves both directions: Unbind finds a handler by the same event type, method and
// object that Bind was given, so an event added here is also removed again.
void ViewMouse::Bind(bool on) {
  wxWindow& canvas = *m_View.Canvas();
  const auto bind = [&](const auto& type, auto handler) {
    if (on) {
      canvas.Bind(type, handler, this);
    } else {
      canvas.Unbind(type, handler, this);
    }
  };
  bind(wxEVT_LEFT_DOWN, &ViewMouse::OnButtonDown);
  bind(wxEVT_RIGHT_DOWN, &ViewMouse::OnButtonDown);
  bind(wxEVT_LEFT_UP, &ViewMouse::OnButtonUp);
  bind(wxEVT_RIGHT_UP, &ViewMouse::OnButtonUp);
  bind(wxEVT_LEFT_DCLICK, &ViewMouse::OnDoubleClick);
  bind(wxEVT_RIGHT_DCLICK, &ViewMouse::OnDoubleClick);
  bind(wxEVT_MOTION, &ViewMouse::OnMotion);
  bind(wxEVT_MOUSEWHEEL, &ViewMouse::OnWheel);
  bind(wxEVT_MOUSE_CAPTURE_LOST, &ViewMouse::OnCaptureLost);
  bind(wxEVT_KEY_DOWN, &ViewMouse::OnKey);
  bind(wxEVT_KEY_UP, &ViewMouse::OnKey);
}

view::ClientPoint ViewMouse::PointOf(const wxMouseEvent& e) const {
  return DevicePoint(e, m_View.Canvas()->ContentScale());
}

void ViewMouse::TakeFocus() {
  wxWindow* canvas = m_View.Canvas();
  if (wxWindow::FindFocus() != canvas) canvas->SetFocus();
}

// The press point and the scroll range must be in place before the machine sees the press, because
// it may act on them at once through the scene.
void ViewMouse::OnButtonDown(wxMouseEvent& e) {
  TakeFocus();
  const view::ClientPoint p = PointOf(e);
  m_Scene->SetPressPoint(p);
  // The bars are hit where the scene shows them now.
  m_Scene->UpdateScrollRange();
  m_Machine->ButtonDown(ButtonOf(e), p, KeysOf(e));
}

void ViewMouse::OnButtonUp(wxMouseEvent& e) {
  TakeFocus();
  m_Machine->ButtonUp(ButtonOf(e), PointOf(e), KeysOf(e));
}

void ViewMouse::OnDoubleClick(wxMouseEvent& e) {
  TakeFocus();
  // The right button's second press does nothing more.
  if (!e.LeftDClick()) return;
  m_Scene->UpdateScrollRange();
  m_Machine->DoubleClick(PointOf(e), KeysOf(e));
}

void ViewMouse::OnMotion(wxMouseEvent& e) {
  // The title edit and the search bar keep the focus while the user types.
  if (!m_View.TitleEditFocused() && m_View.Settings().PictureDrawMode != settings::kModeSearch)
    TakeFocus();
  m_Machine->Move(PointOf(e), KeysOf(e));
}

void ViewMouse::OnWheel(wxMouseEvent& e) {
  const int delta = m_Wheel.Feed(WheelOf(e));
  if (delta != 0) m_Machine->Wheel(delta, PointOf(e), KeysOf(e));
}

void ViewMouse::OnCaptureLost(wxMouseCaptureLostEvent&) { m_Machine->CaptureLost(); }

// Bound to key down and key up alike, so the machine hears of a modifier being let go as well as
// pressed. RawControlDown reads the physical Control key; on macOS ControlDown would mean Command.
void ViewMouse::OnKey(wxKeyEvent& e) {
  view::MouseKeys keys;
  keys.ctrl = e.RawControlDown();
  keys.shift = e.ShiftDown();
  keys.alt = e.AltDown();
  m_Machine->Key(keys);
  e.Skip();  // the keys themselves are the frame's accelerators
}

// Gathers the files first and starts the drag when at least one is found. An empty selection and a
// selection without a usable file end early with different messages, and neither touches the drop
// target.
void ViewMouse::DragOutSelection() {
  const std::vector<int>& selection = m_View.State().m_Selection;
  if (selection.empty()) {
    platform::ShowMessage(res::Msg(res::msg::kDragNothingSelected));
    return;
  }
  wxFileDataObject files;
  int count = 0;
  catalog::DbRecord record;
  std::string path;
  for (const int index : selection) {
    // Notes, unreadable records and records without a path are passed over without stopping the
    // rest. With five selected, one of them a note and one without a path, count ends at 3, and
    // that is the number the status line shows.
    if (!m_View.Db().GetRecord(index, record) || record.m_Kind == catalog::kKindNote) continue;
    if (!m_View.Db().GetPath(index, path) || path.empty()) continue;
    files.AddFile(wxString::FromUTF8(path));
    ++count;
  }
  if (count == 0) {
    platform::ShowMessage(res::Msg(res::msg::kDragNothingReadable));
    return;
  }
  m_View.SetStatusText(res::FormatMsg(res::msg::kDragOutRunning, count));
  // The view's own drop target would import the files into the catalogue
  // they came from.
  m_View.AcceptDroppedFiles(false);
  wxDropSource source(files, m_View.Canvas());
  // DoDragDrop returns when the drag has ended, so the view's drop target stays off for the whole
  // drag and is switched on again right after. Copy is the one operation offered, so a target is
  // not invited to move the catalogue's files away.
  source.DoDragDrop(wxDrag_CopyOnly);
  m_View.AcceptDroppedFiles(true);
  m_View.SetStatusText(res::Msg(res::msg::kDragOutDone));
}

}  // namespace view::ui
