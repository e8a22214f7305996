// What the list views keep between paints beside the shared view state: the
// group run index of the current order, the layout of the last paint (which
// the drawing and the picking both read, and the scrolling and navigation
// take their items per row and row gap from), the search filter and the
// playlist the order of the search and playlist views is built from, the
// camera lines of the detail report read so far, and the vertical scroll bar.
#pragma once

#include <string>
#include <vector>

#include "layouts/gl_scroll_bar.h"
#include "layouts/list_layout.h"
#include "view/detail_lines.h"

namespace view {

struct ListViewState {
  // Emptied by every rebuild of the order; rebuilt when it is needed, or
  // when it was built for another mode, kind or record count.
  std::vector<int> run_index;
  int run_index_mode = -1;
  int run_index_kind = -1;
  layouts::ListLayout layout;  // of the last paint
  // The search filter: upper-case words, none empty.
  std::vector<std::string> filter_words;
  bool no_keywords = false;
  // The pictures of the open playlist, in its order.
  std::vector<std::string> playlist_paths;
  ExifLineCache exif_lines;
  // Its range is set by every paint; a thumb drag moves only the thumb.
  layouts::CGLScrollBar scroll_bar = VerticalBar();

  bool RunIndexFits(int mode, int kind, int count) const {
    return !run_index.empty() && run_index_mode == mode && run_index_kind == kind &&
           static_cast<int>(run_index.size()) == count;
  }
  int ItemsPerRow() const { return layout.metrics.items_per_row; }
  double RowGap() const { return layout.metrics.row_gap; }

  static layouts::CGLScrollBar VerticalBar() {
    layouts::CGLScrollBar bar;
    bar.m_Horizontal = false;
    return bar;
  }
};

}  // namespace view
