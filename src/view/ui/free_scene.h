// Free placement round its thumbnails: the time ruler behind them, the stems
// and axis points, the sticky notes and the depth labels, and the calendar
// panel over the main area, drawn with a camera re-centred near the origin so
// that its small cells keep their precision far out on the time axis. The
// calendar's counts come from the view's cache, never from a scan per frame.
#pragma once

#include "layouts/scene_marks.h"
#include "view/mouse_ports.h"
#include "view/ui/scene_painter.h"
#include "view/ui/scene_parts.h"

class CPictureView;

namespace view::ui {

// Wraps the painter's scene, overlay and pick-shape passes (keeping what
// they give) and plugs in the tree pane.
void PlugScenePasses(CScenePainter& painter, SceneParts& parts);

// The stems, points, notes and depth labels of the visible items.
layouts::SceneMarks FreePlacementMarks(DrawContext& context);

// Picks the calendar at a client point (device pixels) in free placement and
// acts on it: the toggle opens or closes the panel, a year, month or day cell
// brings that date to the middle of the view. True when it hit.
bool PickCalendarAt(CPictureView& view, view::ClientPoint p);

}  // namespace view::ui
