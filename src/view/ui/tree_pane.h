// The folder-tree pane of the view: its rows drawn in the tree-pane pass,
// the pick of a client point, the clicks, double clicks and drag hovers the
// mouse machine hands on, its pop-up menu, and the pane commands (tree pane,
// keyword pane, no panes). The roots are added at the pane's first paint or
// pick. A folder that is gone or unreadable does not expand; the tree stays
// usable.
#pragma once

#include <string>

#include <vector>

#include "view/mouse_ports.h"
#include "view/ui/scene_painter.h"
#include "view/ui/scene_parts.h"
#include "view/ui/view_commands.h"

class CPictureView;

namespace view::ui {

// Plugs the tree-pane pass into the painter.
void PlugTreePane(CScenePainter& painter, SceneParts& parts);

// What lies at a client point (device pixels): -1 nothing, -2 the pane's
// edge, 2 x node for a node's marker, 2 x node + 1 for its text.
int PickTreeAt(CPictureView& view, view::ClientPoint p);
bool IsPlaylistNodeAt(CPictureView& view, int node);

// Shows one folder in the folder view: its pictures imported (the status
// line says what happened), the view started at its first record. False when
// the folder cannot be listed or holds nothing to import.
bool OpenDirectoryView(CPictureView& view, const std::string& folder);

// A button on a tree element (as PickTreeAt gives it). The left button on a
// marker expands or collapses, on a text marks the node's path and shows the
// folder in the folder view (OpenDirectoryView); the right
// button marks it and opens the pop-up menu through `effects` (none without).
void TreeNodeButtonDown(CPictureView& view, int element, view::MouseButton button,
                        view::IViewEffects* effects = nullptr);
// A double click: the edge hides both panes, a node expands or collapses.
void TreeDoubleClick(CPictureView& view, view::ClientPoint p);
// A file drag over the pane marks the path of the node under it.
void TreeDragHover(CPictureView& view, view::ClientPoint p);
void SelectTreeNode(CPictureView& view, int node);

std::vector<ViewCommand> PaneCommandRows();

}  // namespace view::ui
