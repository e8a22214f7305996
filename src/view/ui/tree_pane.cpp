// The folder-tree pane (see tree_pane.h).
#include "view/ui/tree_pane.h"

#include <GL/gl.h>

#include <cmath>

#include <wx/gdicmn.h>
#include <wx/utils.h>

#include "imaging/gl/gl_text.h"
#include "imaging/plugin_image.h"
#include "res/message_texts.h"
#include "res/ids.h"
#include "settings/view_mode.h"
#include "view/folder_tree_rows.h"
#include "view/folder_view.h"
#include "view/tree_menu_states.h"
#include "view/ui/picture_view.h"

namespace view::ui {
namespace {

namespace cmd = res::cmd;

// Adds the roots once for the life of these parts. A playlist folder that changes later has no
// effect here, because the flag is already set.
void EnsureRoots(SceneParts& parts, const std::string& playlist_folder) {
  if (parts.roots_added) return;
  parts.roots_added = true;
  view::AddFolderRoots(parts.tree, playlist_folder);
}

// The way in for code that may run before the first paint: the tree has its roots when this
// returns, so node numbers can be looked up.
SceneParts& Parts(CPictureView& view) {
  SceneParts& parts = view.Scene();
  EnsureRoots(parts, view.State().m_PlaylistFolder);
  return parts;
}

// Painting and picking both lay the rows out here from the same tree, selection and camera, so a
// click meets the boxes that were drawn. Only the vertical scroll goes in; the horizontal one is
// left to the callers, which add m_TreeScrollX themselves.
view::TreeRows Rows(const SceneParts& parts, const view::CViewCamera& camera) {
  view::TreePaneView v;
  v.scroll_y = camera.m_TreeScrollY;
  v.height = camera.m_ClientH;
  v.width = camera.m_MarginLeft;
  v.selected = parts.tree_selected;
  return view::LayoutTreeRows(parts.tree, v);
}

void Colour(const layouts::Rgba& c) { glColor4d(c.r, c.g, c.b, c.a); }

// The corners go round the rectangle in order, which lets the same four vertices serve as a filled
// GL_QUADS and as a GL_LINE_LOOP outline.
void Box(const view::PaneBox& b, GLenum primitive) {
  glBegin(primitive);
  glVertex2d(b.x0, b.y0);
  glVertex2d(b.x1, b.y0);
  glVertex2d(b.x1, b.y1);
  glVertex2d(b.x0, b.y1);
  glEnd();
}

// Draws an elbow from the row up to connector_top_y. With indent 40, y 100 and a top of 60 it runs
// (40,108), (32,100), (32,60). Blending has to be on for the half-transparent grey and the
// smoothed edges. The line width goes back to 1 at the end because the next row's outline relies
// on it.
void Connector(const view::TreeRow& row) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LINE_SMOOTH);
  if (row.marked) {
    glColor4d(0.1, 0.1, 1.0, 1.0);
    glLineWidth(1.5f);
  } else {
    glColor4d(0.5, 0.5, 0.5, 0.5);
    glLineWidth(0.7f);
  }
  glBegin(GL_LINE_STRIP);
  glVertex2d(row.indent, row.y + 8);
  glVertex2d(row.indent - 8, row.y);
  glVertex2d(row.indent - 8, row.connector_top_y);
  glEnd();
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_BLEND);
  glLineWidth(1.0f);
}

// Paints back to front: the two fills, one outline round both boxes, the divider at the marker's
// right side, then the text; another order would let the fills cover the lines. Ink is white for a
// selected row, and selection wins over unreadable, so a selected unreadable folder is white and
// not grey.
void DrawRow(const view::TreeRow& row, CBitmapFont& font, double right_limit) {
  Colour(row.fill);
  Box(row.marker_box, GL_QUADS);
  Box(row.text_box, GL_QUADS);
  if (row.selected) glColor3d(0.0, 0.0, 1.0);
  else glColor3d(0.5, 0.5, 0.5);
  Box({row.marker_box.x0, row.marker_box.y0, row.text_box.x1, row.text_box.y1}, GL_LINE_LOOP);
  glColor3d(0.5, 0.5, 0.5);
  glBegin(GL_LINES);
  glVertex2d(row.marker_box.x1, row.marker_box.y0);
  glVertex2d(row.marker_box.x1, row.marker_box.y1);
  glEnd();
  // A folder that could not be listed shows its name in grey.
  const double ink = row.selected ? 1.0 : row.unreadable ? 0.5 : 0.0;
  glColor3d(ink, ink, ink);
  DrawBitmapText(font, LayoutTextLimited(row.text, row.indent, right_limit), row.indent,
                 row.y + 2, 0.0);
  if (row.connector) Connector(row);
}

void TreePanePass(DrawContext& context, SceneParts& parts) {
  EnsureRoots(parts, context.state.m_PlaylistFolder);
  const view::CViewCamera& camera = context.state.m_Camera;
  const view::TreeRows rows = Rows(parts, camera);
  // Saves what the pass and its rows change: the enables, the current colour, the line width and,
  // through the colour-buffer bit, the blend function. It must stay paired with the glPopAttrib
  // below, or the passes drawn later inherit these settings.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);  // the pane's y runs downwards
  glLineWidth(1.0f);
  // Rows are in tree coordinates, so the pane's right side has to be moved by the horizontal
  // scroll: with a scroll of 30 and a margin of 200 it lies at 230, less the width of the edge
  // strip. Names are cut there.
  const double right_limit = camera.m_TreeScrollX + camera.m_MarginLeft - view::kTreeEdgeWidth;
  for (const view::TreeRow& row : rows.rows) DrawRow(row, context.gl.font, right_limit);
  glPopAttrib();
}

// Gives -1 when the tree pane is off or x lies outside 0 to m_MarginLeft - 1. Otherwise the client
// point is turned into tree coordinates: point (50,120) with scroll (10,300) and a top margin of
// 40 becomes (60,380).
int PickIn(CPictureView& view, view::ClientPoint p) {
  SceneParts& parts = Parts(view);
  const view::CViewCamera& camera = view.State().m_Camera;
  if ((view.Settings().m_PaneMode & view::kPaneTree) == 0 || p.x < 0 ||
      p.x >= camera.m_MarginLeft)
    return -1;
  const view::TreeRows rows = Rows(parts, camera);
  return view::PickTreeRows(rows, p.x + camera.m_TreeScrollX,
                            p.y - camera.m_MarginTop + camera.m_TreeScrollY);
}

// Collapses an expanded node, else expands it (a folder that lists nothing
// stays as it is), then marks its path.
void ToggleNode(SceneParts& parts, int node) {
  // Loaded children decide the direction, not m_HasSubfolders: a node without any is expanded. An
  // unknown node returns before anything is marked. The wait cursor covers only the expansion,
  // which has to list the folder.
  const view::FolderTreeNode* n = parts.tree.Node(node);
  if (n == nullptr) return;
  if (!n->m_Children.empty()) {
    parts.tree.Collapse(node);
  } else {
    wxBusyCursor wait;
    parts.tree.Expand(node);
  }
  parts.tree.MarkPathToRoot(node);
}

// Every pane command ends here after changing m_PaneMode. The camera's margins follow from the
// mode and the two stored split positions, and since picking and layout read those margins, a mode
// changed without this call would leave them out of step.
void ApplyPanes(CPictureView& view) {
  ViewSettings& s = view.Settings();
  view.State().m_Camera.SetPaneMargins(s.m_PaneMode, s.windowPoint1_x, s.windowPoint2_x);
  view.UpdateBarStates();
  view.Refresh(false);
}

// Flipping one bit leaves the other pane as it is, and a second call restores the mode. The bit is
// a template argument because a command handler receives only the view.
template <int kBit>
void TogglePane(CPictureView& view) {
  view.Settings().m_PaneMode ^= kBit;
  ApplyPanes(view);
}

void NoPanes(CPictureView& view) {
  view.Settings().m_PaneMode = 0;
  ApplyPanes(view);
}

// The pointer in the canvas's device pixels, 8 pixels down and right.
view::ClientPoint MenuPoint(CPictureView& view) {
  // Before a canvas exists, the view window itself serves as the origin.
  wxWindow* canvas = view.Canvas() != nullptr ? static_cast<wxWindow*>(view.Canvas()) : &view;
  const wxPoint at = canvas->ScreenToClient(wxGetMousePosition());
  const double scale = canvas->GetContentScaleFactor() > 0 ? canvas->GetContentScaleFactor() : 1.0;
  // The offset of 8 is added before scaling, so it grows with the scale: a logical 100 gives 108
  // at scale 1 and 216 at scale 2.
  return {static_cast<int>(std::lround((at.x + 8) * scale)),
          static_cast<int>(std::lround((at.y + 8) * scale))};
}

// The node is read in full before the menu opens and is not touched afterwards, so a command that
// changes the tree does no harm here. A choice of 0 means that nothing was picked.
void ShowTreeMenu(CPictureView& view, int node, view::IViewEffects& effects) {
  const view::FolderTreeNode* n = view.Scene().tree.Node(node);
  if (n == nullptr) return;
  view::TreeMenuInputs in;
  in.playlist = n->m_RootKind == view::RootKind::kPlaylists;
  in.root = n->m_Parent < 0;
  in.has_subfolders = n->m_HasSubfolders;
  in.view_mode = view.Settings().PictureDrawMode;
  const int chosen = effects.ShowPopupMenu(view::TreeMenuStates(in), MenuPoint(view));
  if (chosen != 0) effects.RunCommand(chosen);
}

}  // namespace

// The pass keeps a reference to the parts, not a copy, so they must outlive the painter's use of
// it.
void PlugTreePane(CScenePainter& painter, SceneParts& parts) {
  painter.Passes().tree_pane = [&parts](DrawContext& context) { TreePanePass(context, parts); };
}

int PickTreeAt(CPictureView& view, view::ClientPoint p) { return PickIn(view, p); }

bool IsPlaylistNodeAt(CPictureView& view, int node) {
  const view::FolderTreeNode* n = Parts(view).tree.Node(node);
  return n != nullptr && n->m_RootKind == view::RootKind::kPlaylists;
}

void TreeNodeButtonDown(CPictureView& view, int element, view::MouseButton button,
                        view::IViewEffects* effects) {
  SceneParts& parts = Parts(view);
  const int node = element / 2;
  const view::FolderTreeNode* n = parts.tree.Node(node);
  // The sign has to be tested on the element, not the node: -1 / 2 is 0 in C++, so an empty spot
  // would otherwise act on node 0. For valid elements, 6 is the marker of node 3 and 7 its text.
  if (element < 0 || n == nullptr) return;
  parts.tree_selected = node;
  if (button == view::MouseButton::kLeft) {
    if (element % 2 == 0) {
      ToggleNode(parts, node);
    } else {
      parts.tree.MarkPathToRoot(node);
      // Playlists open with the playlist view, which is not built yet.
      if (n->m_RootKind != view::RootKind::kPlaylists) OpenDirectoryView(view, n->m_Path);
    }
    if (view.Settings().PictureDrawMode != settings::kModeSinglePicture)
      view.State().m_TransitionPending = 1;
    view.Refresh(false);
    return;
  }
  // The path is stored before the menu opens, so it is in place when the chosen command runs.
  view.State().m_TreeClickPath = n->m_Path;
  parts.tree.MarkPathToRoot(node);
  view.Refresh(false);
  if (effects != nullptr) ShowTreeMenu(view, node, *effects);
}

bool OpenDirectoryView(CPictureView& view, const std::string& folder) {
  wxBusyCursor wait;
  view::ViewState& state = view.State();
  state.m_LastOpSeconds = -1.0;
  view.SetStatusText(res::FormatMsg(res::msg::kChangingFolder, folder.c_str()));
  // Runs twice: first for the records the database already holds, then after the import so that
  // the new pictures appear too. The mode is set only when it differs.
  const auto show = [&] {
    if (view.Settings().PictureDrawMode != settings::kModeDirectory)
      view.SetViewMode(settings::kModeDirectory);
    view::ShowFolderInDirectoryView(state, view.Db(), folder);
  };
  show();
  std::string other = view.Settings().m_EDIT_OTHER_FILE_EXTENSIONS;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII text. Only this copy is changed, not the setting.
  for (char& c : other) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A folder that cannot be listed leaves the status line as it is.
  std::vector<std::string> files;
  const bool listed = ListImageFiles(other, folder, files);
  const bool shown = listed && !files.empty();
  if (listed && !shown) view.SetStatusText(res::Msg(res::msg::kNothingToImport));
  if (shown) {
    view.ImportPaths(files, false);
    show();
    view.SetStatusText(res::FormatMsg(res::msg::kFolderChanged, folder.c_str()));
  }
  // Reached on failure too: the view was already switched by the first show(), so it needs its
  // transition and repaint even when false is returned.
  state.m_TransitionPending = 1;
  view.Refresh(false);
  return shown;
}

void TreeDoubleClick(CPictureView& view, view::ClientPoint p) {
  const int element = PickIn(view, p);
  // The edge has to be tested first: its value is negative and would fall out at the check for
  // nothing hit.
  if (element == view::kTreePickEdge) {
    NoPanes(view);
    return;
  }
  if (element < 0) return;
  // Scene() is enough here, since PickIn has already made sure of the roots. The division drops
  // the difference between marker and text.
  ToggleNode(view.Scene(), element / 2);
  view.Refresh(false);
}

void TreeDragHover(CPictureView& view, view::ClientPoint p) {
  const int element = PickIn(view, p);
  // Hover calls come in quick succession, so a repaint is asked for only when MarkPathToRoot
  // returns true.
  if (element < 0 || !view.Scene().tree.MarkPathToRoot(element / 2)) return;
  view.Refresh(false);
}

// Moves the selection only: the path is not marked and no folder is opened.
void SelectTreeNode(CPictureView& view, int node) {
  SceneParts& parts = Parts(view);
  if (parts.tree.Node(node) == nullptr) return;
  parts.tree_selected = node;
  view.Refresh(false);
}

std::vector<ViewCommand> PaneCommandRows() {
  using R = StateRule;
  return {
      {cmd::kFolderTreePane, TogglePane<view::kPaneTree>, R::kView},
      {cmd::kKeywordPane, TogglePane<view::kPaneKeyword>, R::kView},
      // Always available.
      {cmd::kNoPanes, NoPanes, R::kNone},
  };
}

}  // namespace view::ui
