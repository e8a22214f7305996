// The rows of the folder-tree pane as one layout for drawing and picking:
// for each node in view its marker and text boxes with their pick names, the
// text, the indent, the colours and the connector to its parent, plus the
// pane's edge strip. Only the rows inside the pane's height are laid out, so
// a tree of many thousand folders costs what its visible rows cost.
// Coordinates are pane pixels, y down, scrolling already applied.
#pragma once

#include <string>
#include <vector>

#include "layouts/thumbnail_layout.h"
#include "view/folder_tree.h"

namespace view {

inline constexpr int kTreeRowPitch = 16;
inline constexpr int kTreeEdgeWidth = 4;
inline constexpr int kTreePickEdge = -2;

struct TreePaneView {
  double scroll_y = 0;   // the pane's first visible pixel row
  double height = 0;     // the pane's height in pixels
  double width = 0;      // the pane's width in pixels
  int selected = -1;     // the selected node
  int glyph_w = 6, glyph_h = 12;
};

struct PaneBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TreeRow {
  int node = -1;
  double y = 0;
  char marker = ' ';  // ' ' no subfolders, '-' expanded, '+' collapsed
  std::string text;
  double indent = 0;
  PaneBox marker_box, text_box;  // pick names 2 x node and 2 x node + 1
  layouts::Rgba fill;
  bool selected = false;     // blue outline, white text
  bool marked = false;       // on the marked path: the connector stands out
  bool unreadable = false;   // the folder could not be listed
  bool connector = false;    // from (indent, y + 8) to (indent - 8, y), up to top_y
  double connector_top_y = 0;
};

struct TreeRows {
  std::vector<TreeRow> rows;
  PaneBox edge;
};

TreeRows LayoutTreeRows(const FolderTree& tree, const TreePaneView& view);

// The pick name at a pane point: 2 x node (marker) or 2 x node + 1 (text),
// kTreePickEdge on the edge, -1 for nothing.
int PickTreeRows(const TreeRows& rows, double x, double y);

}  // namespace view
