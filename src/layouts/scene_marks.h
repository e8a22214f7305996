// What free placement draws round its thumbnails, as one draw list: the stem
// from each record's moment on the time axis to its placed position with the
// point on the axis, the sticky notes (square, frame and text, and the same
// square for picking), and the depth labels while the depth is edited. Stems
// and points are left out while the keyword pane is shown, as its links then
// take their place.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "layouts/rgba.h"
#include "layouts/thumbnail_layout.h"

namespace layouts {

struct SceneMarksView {
  double pixel = 0;            // the world size of one screen pixel
  double right = 0;            // the visible rectangle's right edge
  bool keyword_pane = false;   // the keyword pane is shown
  bool depth_labels = false;   // the depth is being edited
};

struct SceneLine {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Rgba colour;
};

struct AxisPoint {
  double x = 0;  // on the time axis (y 0)
  Rgba colour;
};

struct NoteShape {
  int index = -1;              // the record and its pick name
  double x = 0, y = 0, z = 0;  // the bottom-left corner (the placed position)
  double width = 0, height = 0;  // world units, scale applied
  Rgba fill{1, 1, 0.5, 1};
  Rgba frame{0, 0, 0, 1};
  double frame_width = 1;
  std::string text;            // drawn from the top-left corner, unscaled
  double text_y = 0;
  int clip_pixels = -1;        // the text stops this far right; -1 not clipped
};

struct DepthLabel {
  double x = 0, y = 0;
  std::string text;  // "%3.0f": 0 at depth -100, 100 at depth 100
};

struct SceneMarks {
  std::vector<SceneLine> stems;   // width 0.5, smoothed
  std::vector<AxisPoint> points;  // size 8
  std::vector<NoteShape> notes;
  std::vector<DepthLabel> depth_labels;
};

// `note_text` gives a note's text (the empty text when it is not decoded).
using NoteTextReader = std::function<std::string(int index, const catalog::DbRecord& r)>;

// A note's square as a plain unturned shape, so that the thumbnails' pick
// pass names it with the rest.
ThumbnailShape NotePickShape(const NoteShape& note);

SceneMarks LayoutSceneMarks(const std::vector<int>& visible, const ThumbnailReader& read,
                            const SelectionQuery& selected, const NoteTextReader& note_text,
                            const SceneMarksView& view);

}  // namespace layouts
