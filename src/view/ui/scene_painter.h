// Every frame of the view: the paint decision of view/paint_plan.h carried out
// in GL. A plain frame clears to the mode's colour and runs the draw passes
// (the mode's scene in the main area, the two side panes when shown, the
// overlays over the whole client), keeps a copy of itself in the last-frame
// texture while fades are on, and is shown. A transition draws the old
// screen from that copy: a cross-fade over the whole client, or the shrink of
// the old main area toward the item the single-picture view returns to. The
// passes are plugged in by the drawing code of each mode; until then the
// scene shows the record count. A transition runs inside one paint and
// handles no events meanwhile.
#pragma once

#include <functional>
#include <vector>

#include "catalog/picture_db.h"
#include "layouts/thumbnail_layout.h"
#include "view/paint_plan.h"
#include "view/view_state.h"
#include "view/ui/view_canvas.h"

namespace view::ui {

// What a pass draws from. Each pass sets up its own projection
// (camera_projection.h, gl_projection.h) and never swaps.
struct DrawContext {
  view::ViewState& state;
  catalog::CPictureDb& db;
  GlResources& gl;
  bool may_sort;  // the scene may re-sort its records (never while busy)
};

using DrawPass = std::function<void(DrawContext&)>;
using ShapesPass = std::function<std::vector<layouts::ThumbnailShape>(DrawContext&)>;

struct DrawPasses {
  DrawPass scene;         // the main area of the current mode
  DrawPass tree_pane;     // while the tree pane is shown
  DrawPass keyword_pane;  // while the keyword pane is shown
  DrawPass overlays;      // last, over the whole client
  // The main area's items as the scene draws them, for its picking.
  ShapesPass main_area_shapes;
};

class CScenePainter {
 public:
  CScenePainter(ViewCanvas& canvas, view::ViewState& state, catalog::CPictureDb& db);

  DrawPasses& Passes() { return m_Passes; }
  void SetClock(view::MsClock clock) { m_Clock = std::move(clock); }
  // Runs after each frame in the middle of a transition is drawn, before it
  // is shown, with the old screen's opacity (tests read the pixels there).
  void SetFrameProbe(std::function<void(double)> probe) { m_Probe = std::move(probe); }

  // One paint: nothing, a plain frame or a transition, shown.
  void PaintScene(bool busy);
  // The current mode into the back buffer, nothing else.
  void DrawScene(bool may_sort);
  int PaintCount() const { return m_PaintCount; }

 private:
  void PlainFrame(bool may_sort);
  void CrossFade(bool may_sort);
  void Shrink(bool may_sort);
  // Shows a resting frame, keeping a copy while fades are on.
  void ShowResting();
  void Swap();
  // The new screen, just drawn into the back buffer, into picture texture 2.
  void CopyNewScreen(int width, int height);
  void BeginTexturedQuads();
  void EndTexturedQuads();
  void DrawPaneBackgrounds(DrawContext& context);
  void DrawRecordCount(DrawContext& context);

  ViewCanvas& m_Canvas;
  view::ViewState& m_State;
  catalog::CPictureDb& m_Db;
  DrawPasses m_Passes;
  view::MsClock m_Clock = view::SteadyMsClock();
  std::function<void(double)> m_Probe;
  int m_PaintCount = 0;
};

}  // namespace view::ui
