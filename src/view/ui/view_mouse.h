// The canvas's mouse and keys, handed to the view's mouse machine: the
// button, double-click, move, wheel and capture events in device pixels,
// the keys that change a file drag's cursor. It owns the machine and what
// the machine talks to: the picker, the scene operations, the window's
// effects (pop-up menus from the host's resources, commands through the
// router, the selection dragged out to the desktop as files) and the view's
// scroll bars. Every handler takes the focus first; while the background
// loader runs the machine ignores buttons and moves. UI thread only.
#pragma once

#include <functional>
#include <memory>

#include <wx/event.h>

#include "view/mouse_machine.h"
#include "view/view_scroll_bars.h"
#include "view/wheel_steps.h"
#include "view/ui/gl_item_picker.h"
#include "view/ui/view_scene_ops.h"
#include "view/ui/picture_view.h"
#include "view/ui/window_effects.h"

class wxMenu;

namespace shell {
class CommandRouter;
}

namespace view::ui {

class ViewMouse {
 public:
  // Binds the events of the view's canvas; `host` and `router` may be null.
  ViewMouse(CPictureView& view, CPictureView::Host* host, shell::CommandRouter* router);
  ~ViewMouse();
  ViewMouse(const ViewMouse&) = delete;
  ViewMouse& operator=(const ViewMouse&) = delete;

  view::MouseMachine& Machine() { return *m_Machine; }
  GlItemPicker& Picker() { return *m_Picker; }
  ViewSceneOps& Scene() { return *m_Scene; }
  view::ViewScrollBars& ScrollBars() { return m_Bars; }
  WindowEffects& Effects() { return *m_Effects; }
  // A drop of the selection on a folder-tree node (default: nothing).
  std::function<void(int node, view::FolderDrop how)>& DropOnFolder() { return m_DropOnFolder; }
  // Tests: how a built pop-up menu is shown and answered, instead of the
  // toolkit's pop-up (the menu carries its states).
  void SetMenuChooserForTest(std::function<int(wxMenu&, view::ClientPoint)> choose);

 private:
  EffectHooks Hooks(CPictureView::Host* host, shell::CommandRouter* router);
  void Bind(bool on);
  view::ClientPoint PointOf(const wxMouseEvent& e) const;
  void TakeFocus();
  void OnButtonDown(wxMouseEvent& e);
  void OnButtonUp(wxMouseEvent& e);
  void OnDoubleClick(wxMouseEvent& e);
  void OnMotion(wxMouseEvent& e);
  void OnWheel(wxMouseEvent& e);
  void OnCaptureLost(wxMouseCaptureLostEvent& e);
  void OnKey(wxKeyEvent& e);
  // The selected records' files, dragged to the desktop.
  void DragOutSelection();

  CPictureView& m_View;
  view::ViewScrollBars m_Bars;  // over the list views' vertical bar
  std::unique_ptr<GlItemPicker> m_Picker;
  std::unique_ptr<ViewSceneOps> m_Scene;
  std::unique_ptr<WindowEffects> m_Effects;
  std::unique_ptr<view::MouseMachine> m_Machine;
  view::WheelSteps m_Wheel;
  std::function<void(int, view::FolderDrop)> m_DropOnFolder;
};

}  // namespace view::ui
