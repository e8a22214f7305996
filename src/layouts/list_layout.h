// The list views (folder, favourites, newest, oldest, search, colour
// likeness, playlist) as one layout pass: the rows of thumbnails from the
// first shown record down to the bottom of the view, the separator bands and
// captions of the groups, the labels under the cells, the detail report, and
// the rectangles a click picks from. Drawing and picking both read the one
// ListLayout, so they cannot disagree. World units of the camera throughout
// (y grows upwards); the pass reads only the records from the first shown to
// the first row below the view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layouts/list_source.h"
#include "layouts/rgba.h"

namespace layouts {

// The rectangle of the view and the world size of one screen pixel.
struct ListViewport {
  double left = 0, right = 0, top = 0, bottom = 0;
  double pixel = 0;  // 0 while the window has no area
};

// The quantities every row shares.
struct ListMetrics {
  int items_per_row = 1;
  double gap = 0;
  double first_x = 0;
  double column_pitch = 0;
  double row_pitch = 0;
  double row_gap = 0;  // row pitch less the thumbnail size
  double first_y = 0;
  int detail_level = 6;  // of the thumbnails asked for
  int cell_pixels = 0;   // width of a cell in pixels, for cutting labels
};

// `thumb` is the thumbnail size in world units; `first_row_offset` how far
// the first row is scrolled up. With `detail_report` every record takes a row.
ListMetrics ComputeListMetrics(const ListViewport& view, double thumb, bool detail_report,
                               bool detail_texture, double first_row_offset);

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;  // top-left corner (x, y), extending right and down
  bool Contains(double px, double py) const {
    return px >= x && px <= x + w && py <= y && py >= y - h;
  }
};

enum class FrameStyle { kPlain, kNeverOpened, kSelected, kSelectedLocked };

// The clock of the detail report: angles in degrees, counter-clockwise.
struct ClockShape {
  double cx = 0, cy = 0, radius = 0;
  double hour_angle = 0, minute_angle = 0, second_angle = 0;
  double hands_hue = 0;  // of the hour and minute hands
};

struct DetailBlock {
  ClockShape clock;
  double text_x = 0;
  double first_line_y = 0;  // top of the first line; each line 16 pixels lower
  std::vector<DetailText> lines;  // those that fit in the row
  Rect rule;                      // the rule above the row
  double rule_width = 1;
  Rgba rule_colour{0.5, 0.5, 0.5, 1};
};

struct ListCell {
  int record = -1;
  double x = 0, y = 0;  // top-left corner of the cell
  Rect picture;         // the thumbnail fitted into the cell; also what a click picks
  bool selected = false;
  bool missing = false;  // the file is gone: tinted, with a red diagonal
  FrameStyle frame = FrameStyle::kPlain;
  // The similar-group tint's alpha; 0 without it.
  double tint_alpha = 0;
  Rect tint;
  std::string label;  // under the thumbnail: file name, or time in the favourites
  bool label_is_time = false;
  double label_x = 0, label_y = 0;
  std::optional<DetailBlock> detail;
};

struct ListCaption {
  double x = 0, y = 0;
  std::string key;  // as the group key reads; the drawing strips the pictures prefix
};

struct ListLayout {
  ListMetrics metrics;
  bool top_band = false;      // the grouped views' shaded band along the top
  std::vector<double> bands;  // y of each separator band's top edge
  std::vector<ListCaption> captions;
  // The group of the first shown record, drawn over the top band.
  std::optional<ListCaption> sticky;
  std::vector<ListCell> cells;     // in record order
  std::vector<int> visible_items;  // records of the cells, for the atlas
  int items_on_screen = 0;
  int first_drawn = -1;
  int start = -1;  // the first shown record after the snap to its row

  // The record whose thumbnail holds the point; -1 for none.
  int Pick(double x, double y) const;
  const ListCell* FindCell(int record) const;
};

struct ListLayoutInput {
  int mode = 2;
  ListViewport view;
  double thumb = 14400.0 / 86400;
  bool detail_report = false;
  bool detail_texture = true;
  bool similar_groups = false;  // the colour view tints the similar-picture groups
  int start = 0;                // the first shown record
  double first_row_offset = 0;
  // The group run index of the order (list_rows.h), for the snap of the first
  // row in the grouped views; may be empty otherwise.
  const std::vector<int>* run_index = nullptr;
};

// Likeness of a colour score in percent, -100 .. 100.
double Likeness(int score);

ListLayout LayOutList(const ListSource& source, const ListLayoutInput& in);

}  // namespace layouts
