// What lies under a point of the view, found by drawing again in GL selection
// mode what the view draws: the main area's items from the same shapes the
// scene pass draws (painter.Passes().main_area_shapes), each square under its
// record index, in the main area's pick projection; the keyword pane's chips
// and edge from the pane's draw list in the pane's pick projection. The
// scroll bars are hit-tested on their own shapes (view_scroll_bars.h). The
// folder tree and the calendar belong to their own panes and come in as
// hooks, answering "nothing hit" until they are set. Needs the view's GL
// context; UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "catalog/keyword_palette.h"
#include "catalog/picture_db.h"
#include "imaging/gl/gl_picker.h"
#include "view/mouse_ports.h"
#include "view/view_scroll_bars.h"
#include "view/view_state.h"
#include "view/ui/scene_painter.h"
#include "view/ui/view_canvas.h"

namespace view::ui {

struct PickerHooks {
  std::function<int(view::ClientPoint)> pick_tree;       // default -1
  std::function<bool(int node)> is_playlist_node;        // default false
  std::function<bool(view::ClientPoint)> pick_calendar;  // default false
};

class GlItemPicker : public view::IPicker {
 public:
  // Every reference must outlive the picker.
  GlItemPicker(ViewCanvas& canvas, CScenePainter& painter, view::ViewState& state,
               catalog::CPictureDb& db, const catalog::CKeywordPalette& palette,
               const view::ViewScrollBars& bars);

  PickerHooks& Hooks() { return m_Hooks; }

  int PickItem(view::ClientPoint p, int w, int h) override;
  std::vector<int> PickItemsInRect(view::ClientPoint p, int w, int h) override;
  int PickTree(view::ClientPoint p) override;
  bool IsPlaylistNode(int node) override;
  int PickKeywordPane(view::ClientPoint p) override;
  bool PickCalendar(view::ClientPoint p) override;
  int HitTestScrollBars(view::ClientPoint p) override;

  // The names of the keyword pane's parts inside a box of w x h client
  // pixels centred on (x, y): the band over the chips.
  std::vector<int> PickKeywordPaneBox(double x, double y, double w, double h);
  // How many words the select buffer holds now (it grows on overflow).
  std::size_t SelectBufferWords() const { return m_Gl.BufferWords(); }

 private:
  std::vector<SelectHit> PickMainArea(view::ClientPoint p, int w, int h, bool depth_test);

  ViewCanvas& m_Canvas;
  CScenePainter& m_Painter;
  view::ViewState& m_State;
  catalog::CPictureDb& m_Db;
  const catalog::CKeywordPalette& m_Palette;
  const view::ViewScrollBars& m_Bars;
  PickerHooks m_Hooks;
  GlPicker m_Gl;
};

}  // namespace view::ui
