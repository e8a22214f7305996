// The folder-tree pane's rows.
#include "view/folder_tree_rows.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace view {

namespace {

// Counts code points rather than bytes, so a text box is not too wide for names with multi-byte
// letters. The loop ends only because NextCodePoint moves pos forward.
std::size_t Glyphs(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) platform::NextCodePoint(s, pos);
  return n;
}

// FolderTree::Expand clears m_HasSubfolders when a listing fails or finds nothing, so such a row
// changes from '+' to a blank.
char Marker(const FolderTreeNode& n) {
  if (!n.m_HasSubfolders) return ' ';
  return n.m_Children.empty() ? '+' : '-';
}

// "/" keeps its slash, as the label of that root would otherwise be empty.
std::string WithoutSlash(const std::string& path) {
  if (path.size() > 1 && path.back() == '/') return path.substr(0, path.size() - 1);
  return path;
}

// The row's text and indent: a root shows its name, another node its last
// path part, indented by its depth below its root.
void TextAndIndent(const FolderTree& tree, int i, const FolderTreeNode& n, char marker,
                   TreeRow& row) {
  if (n.m_Parent < 0) {
    // Kinds without a message of their own keep id 0 and show their path after the marker.
    int id = 0;
    switch (n.m_RootKind) {
      case RootKind::kDesktop: id = res::msg::kTreeDesktop; break;
      case RootKind::kPictures: id = res::msg::kTreePictures; break;
      case RootKind::kPlaylists: id = res::msg::kTreePlaylists; break;
      default: break;
    }
    row.text = id != 0 ? res::FormatMsg(id, marker)
                       : std::string(1, marker) + " " + WithoutSlash(n.m_Path);
    row.indent = 0;
    return;
  }
  const FolderTreeNode* root = tree.Node(tree.RootOf(i));
  std::string rel = n.m_Path;
  if (root != nullptr) {
    // For the root "/" the base is empty, so the leading slash stays and depth counts alike under
    // every root. With root "/media/disk/", the node "/media/disk/a/b/" becomes "/a/b": its name
    // is "b", and two slashes give an indent of 32.
    const std::string base = WithoutSlash(root->m_Path) == "/" ? "" : WithoutSlash(root->m_Path);
    if (rel.rfind(base, 0) == 0) rel.erase(0, base.size());
  }
  if (!rel.empty() && rel.back() == '/') rel.pop_back();
  const std::size_t slash = rel.rfind('/');
  const std::string name = slash == std::string::npos ? rel : rel.substr(slash + 1);
  row.text = std::string(1, marker) + " " + name;
  row.indent = kTreeRowPitch * static_cast<double>(std::count(rel.begin(), rel.end(), '/'));
}

layouts::Rgba Fill(bool playlist, bool selected, bool light) {
  if (playlist) {
    if (selected) return {0, 0.6, 0, 1};
    return light ? layouts::Rgba{0.8, 1, 0.8, 1} : layouts::Rgba{0.75, 0.85, 0.75, 1};
  }
  if (selected) return {0, 0, 0.6, 1};
  return light ? layouts::Rgba{1, 1, 1, 1} : layouts::Rgba{0.85, 0.85, 0.85, 1};
}

}  // namespace

TreeRows LayoutTreeRows(const FolderTree& tree, const TreePaneView& v) {
  TreeRows out;
  // The edge strip is shifted by scroll_y because the rows keep their unscrolled y. Points given
  // to PickTreeRows must include the scroll offset too.
  out.edge = {v.width - kTreeEdgeWidth, v.scroll_y, v.width, v.scroll_y + v.height};
  // Rows cut by the pane's top or bottom are included: scroll_y 40 and height 100 give rows 2 to
  // 8. An empty tree makes last -1, so the loop does not run.
  const int first = std::max(0, static_cast<int>(std::floor(v.scroll_y / kTreeRowPitch)));
  const int last = std::min(tree.Count() - 1,
                            static_cast<int>(std::floor((v.scroll_y + v.height) / kTreeRowPitch)));
  for (int i = first; i <= last; ++i) {
    const FolderTreeNode& n = *tree.Node(i);
    TreeRow row;
    row.node = i;
    row.y = static_cast<double>(kTreeRowPitch) * i;
    row.marker = Marker(n);
    TextAndIndent(tree, i, n, row.marker, row);
    const double bottom = row.y + v.glyph_h + 4;
    // With 6 pixel glyphs the split lies 12 pixels after the indent. The text box's right end is
    // measured from the indent, since the text includes the marker and a blank.
    const double split = row.indent + v.glyph_w + 6;
    row.marker_box = {row.indent, row.y, split, bottom};
    row.text_box = {split, row.y,
                    row.indent + v.glyph_w * static_cast<double>(Glyphs(row.text) + 1), bottom};
    row.selected = i == v.selected;
    row.marked = n.m_Marked;
    row.unreadable = n.m_Unreadable;
    // Without the test for a selection, every root would count as a child of it, as a root's
    // parent and "nothing selected" are both -1.
    const bool child_of_selected = v.selected >= 0 && n.m_Parent == v.selected;
    row.fill = Fill(n.m_RootKind == RootKind::kPlaylists, row.selected,
                    n.m_Marked || child_of_selected);
    if (n.m_Parent >= 0) {
      row.connector = true;
      // This is the top of the row just below the parent. For node 5 with parent 2 it is 80 - 32 =
      // 48, the y of row 3.
      row.connector_top_y = row.y - kTreeRowPitch * static_cast<double>(i - n.m_Parent - 1);
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

int PickTreeRows(const TreeRows& t, double x, double y) {
  auto inside = [&](const PaneBox& b) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; };
  // The edge is tested first because a long name's text box can reach over it.
  if (inside(t.edge)) return kTreePickEdge;
  for (const TreeRow& row : t.rows) {
    // Boxes leave out their right and bottom sides, so a point on the split belongs to the text
    // alone. Node 3 gives 6 for its marker and 7 for its text.
    if (inside(row.marker_box)) return 2 * row.node;
    if (inside(row.text_box)) return 2 * row.node + 1;
  }
  return -1;
}

}  // namespace view
