// The tree's and the calendar's hooks (see scene_hooks.h).
#include "view/ui/scene_hooks.h"

#include "view/ui/free_scene.h"
#include "view/ui/tree_pane.h"
#include "view/ui/view_mouse.h"

namespace view::ui {

// The hooks outlive this call inside `mouse`, so each closure copies a plain pointer to the view,
// and the node click also one to the mouse's effects. The view and the effects must therefore last
// as long as the hooks can be called. Calling this again replaces the hooks set here.
void HookSceneParts(ViewMouse& mouse, CPictureView& view) {
  CPictureView* v = &view;
  PickerHooks& picker = mouse.Picker().Hooks();
  picker.pick_tree = [v](view::ClientPoint p) { return PickTreeAt(*v, p); };
  picker.is_playlist_node = [v](int node) { return IsPlaylistNodeAt(*v, node); };
  picker.pick_calendar = [v](view::ClientPoint p) { return PickCalendarAt(*v, p); };
  SceneHooks& scene = mouse.Scene().Hooks();
  view::IViewEffects* effects = &mouse.Effects();
  scene.tree_node_button_down = [v, effects](int element, view::MouseButton button) {
    TreeNodeButtonDown(*v, element, button, effects);
  };
  scene.tree_double_click = [v](view::ClientPoint p) { TreeDoubleClick(*v, p); };
  scene.tree_drag_hover = [v](view::ClientPoint p) { TreeDragHover(*v, p); };
  scene.select_tree_node = [v](int node) { SelectTreeNode(*v, node); };
}

}  // namespace view::ui
