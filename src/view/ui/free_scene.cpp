// Free placement's ruler, marks and calendar (see free_scene.h).
#include "view/ui/free_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "catalog/note_payload.h"
#include "layouts/calendar_layout.h"
#include "layouts/gl/scene_marks_pass.h"
#include "layouts/gl/time_axis_pass.h"
#include "layouts/time_ruler.h"
#include "settings/view_mode.h"
#include "view/camera_projection.h"
#include "view/mouse_machine.h"
#include "view/ui/gl_projection.h"
#include "view/ui/picture_view.h"
#include "view/ui/tree_pane.h"
#include "view/ui/view_passes.h"

namespace view::ui {
namespace {

// Seconds of a world x, held far inside the 64-bit range.
std::int64_t Seconds(double days) {
  // The clamp bounds the product at 8.64e16, well under the 64-bit limit of about 9.2e18, so the
  // cast cannot overflow. A world x of 1.5 days gives 129600.
  return static_cast<std::int64_t>(std::clamp(days, -1e12, 1e12) * 86400.0);
}

bool InFreePlacement(const view::ViewState& s) {
  return s.settings.PictureDrawMode == settings::kModeFreePlacement;
}

// The calendar's counts need the catalogue in placed-time order.
bool InTimeOrder(const catalog::CPictureDb& db) {
  // While a re-sort is pending the records may not yet lie in the order the setting names, so the
  // calendar is neither drawn nor picked.
  return db.SortOrder() == catalog::kOrderPlacedTime && !db.IsResortPending();
}

// The camera the calendar is drawn with, re-centred near the origin, and
// the calendar's view of it.
struct CalendarFrame {
  view::CViewCamera camera;
  layouts::CalendarView view;
};

CalendarFrame FrameOf(const view::ViewState& s, const catalog::CPictureDb& db) {
  CalendarFrame f{s.m_Camera, {}};
  // The true time span is taken before the camera is moved; after the re-centring below its edges
  // no longer tell the date.
  f.view.left_s = Seconds(s.m_Camera.m_Left);
  f.view.right_s = Seconds(s.m_Camera.m_Right);
  catalog::DbRecord record;
  // Only a lone selected record that reads sets the highlight; otherwise it keeps its default.
  if (s.m_Selection.size() == 1 && db.GetRecord(s.m_Selection.front(), record))
    f.view.highlight = record.m_Time;
  f.camera.m_CenterX = 0.0;
  f.camera.m_CenterY = 0.0;
  f.camera.Recalc();
  // These edges are read after Recalc, so the panel is laid out in the re-centred camera's
  // coordinates, while left_s and right_s keep the real dates.
  f.view.left = f.camera.m_Left;
  f.view.top = f.camera.m_Top;
  f.view.pixel = f.camera.PixelsToWorld(1);
  f.view.shown = s.settings.bCalendar != 0;
  return f;
}

// Drawing and picking both lay out through here, from the same kind of frame and the same cached
// counts, so a click meets the cells that were painted.
layouts::CalendarLayout LayoutOf(CalendarFrame& f, catalog::CPictureDb& db, SceneParts& parts) {
  layouts::CatalogueTimeCounter counter(db);
  return layouts::LayoutCalendar(f.view, parts.calendar_counts, counter);
}

void DrawRuler(DrawContext& context) {
  const view::CViewCamera& camera = context.state.m_Camera;
  layouts::RulerView v;
  v.left = camera.m_Left;
  v.right = camera.m_Right;
  v.bottom = camera.m_Bottom;
  v.pixel = camera.PixelsToWorld(1);
  v.keyword_pane = (context.state.settings.m_PaneMode & view::kPaneKeyword) != 0;
  layouts::DrawTimeRuler(layouts::LayoutTimeRuler(v), context.gl.font);
}

void DrawCalendarOverlay(DrawContext& context, SceneParts& parts) {
  if (!InTimeOrder(context.db)) return;
  CalendarFrame f = FrameOf(context.state, context.db);
  if (!ApplyProjection(view::MainProjection(f.camera))) return;
  layouts::DrawCalendar(LayoutOf(f, context.db, parts), context.gl.font);
}

// A note's text as its decoded block holds it (empty until decoded).
std::string NoteText(const catalog::DbRecord& r) {
  if (r.m_Pixels == nullptr) return std::string();
  const char* text = reinterpret_cast<const char*>(r.m_Pixels);
  // The length is bounded, so a text that fills its block without a terminator is not read past
  // kMaxNoteText.
  return std::string(text, strnlen(text, catalog::kMaxNoteText));
}

}  // namespace

layouts::SceneMarks FreePlacementMarks(DrawContext& context) {
  const view::ViewState& s = context.state;
  // A set answers the per-item selection test without searching the selection list for each
  // visible item.
  const std::unordered_set<int> selected(s.m_Selection.begin(), s.m_Selection.end());
  layouts::SceneMarksView v;
  v.pixel = s.m_Camera.PixelsToWorld(1);
  v.right = s.m_Camera.m_Right;
  v.keyword_pane = (s.settings.m_PaneMode & view::kPaneKeyword) != 0;
  v.depth_labels = s.m_MouseMode == view::kMouseDepth;
  catalog::CPictureDb& db = context.db;
  return layouts::LayoutSceneMarks(
      s.m_VisibleItems, [&db](int i, catalog::DbRecord& out) { return db.GetRecord(i, out); },
      [&selected](int i) { return selected.count(i) != 0; },
      [](int, const catalog::DbRecord& r) { return NoteText(r); }, v);
}

// Each new pass captures a copy of the one it replaces and calls it, so a second call on the same
// painter would wrap the passes again and draw the marks twice. The overlay pass keeps a reference
// to the parts, which must outlive it.
void PlugScenePasses(CScenePainter& painter, SceneParts& parts) {
  DrawPasses& passes = painter.Passes();
  passes.scene = [thumbnails = passes.scene](DrawContext& context) {
    if (!InFreePlacement(context.state)) {
      if (thumbnails) thumbnails(context);
      return;
    }
    DrawRuler(context);
    // The marks are laid out from m_VisibleItems, so that list has to be brought up to date first.
    UpdateVisibleItems(context);
    const layouts::SceneMarks marks = FreePlacementMarks(context);
    layouts::DrawStemsAndPoints(marks);
    // The order gives the layering: ruler, stems and points go before the thumbnails, notes and
    // depth labels after them.
    if (thumbnails) thumbnails(context);
    layouts::DrawNotes(marks, context.gl.font);
    layouts::DrawDepthLabels(marks);
  };
  // Notes are picked with the thumbnails, over them where they are drawn over them.
  passes.main_area_shapes = [shapes_of = passes.main_area_shapes](DrawContext& context) {
    std::vector<layouts::ThumbnailShape> shapes;
    if (shapes_of) shapes = shapes_of(context);
    if (InFreePlacement(context.state))
      for (const layouts::NoteShape& note : FreePlacementMarks(context).notes)
        shapes.push_back(layouts::NotePickShape(note));
    return shapes;
  };
  passes.overlays = [overlays = passes.overlays, &parts](DrawContext& context) {
    if (overlays) overlays(context);
    if (InFreePlacement(context.state)) DrawCalendarOverlay(context, parts);
  };
  PlugTreePane(painter, parts);
}

// Rebuilds the calendar's layout for the current camera and tests the point against it. False
// means the click was not used, which includes another view mode and a catalogue not in time
// order.
bool PickCalendarAt(CPictureView& view, view::ClientPoint p) {
  view::ViewState& s = view.State();
  if (!InFreePlacement(s) || !InTimeOrder(view.Db())) return false;
  CalendarFrame f = FrameOf(s, view.Db());
  if (!f.camera.HasMainArea()) return false;
  const layouts::CalendarLayout layout = LayoutOf(f, view.Db(), view.Scene());
  // The point is converted with the re-centred camera, because the cells lie in its coordinates;
  // the view's own camera would miss them far from the origin.
  const int name = layouts::PickCalendarCell(layout, f.camera.ScreenToWorldX(p.x),
                                             f.camera.ScreenToWorldY(p.y));
  if (name < 0) return false;
  if (name == layouts::kCalendarToggle) {
    s.settings.bCalendar = s.settings.bCalendar != 0 ? 0 : 1;
  } else if (const std::optional<double> x =
                 layouts::CalendarJump(name, f.view.left_s, f.view.right_s)) {
    // The jump is worked out from the real time span, so its result belongs to the view's own
    // camera; Recalc then brings the edges in line with the new centre.
    s.m_Camera.m_CenterX = *x;
    s.m_Camera.Recalc();
  }
  // A hit that yields no jump still counts as used, and the view is redrawn all the same.
  view.Refresh(false);
  return true;
}

}  // namespace view::ui
