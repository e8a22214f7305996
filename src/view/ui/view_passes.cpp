// The view's thumbnail and keyword-pane passes (see view_passes.h).
#include "view/ui/view_passes.h"

#include <GL/gl.h>

#include <algorithm>
#include <unordered_set>

#include "imaging/gl/atlas_upload.h"
#include "layouts/gl/keyword_pane_pass.h"
#include "layouts/gl/thumbnail_pass.h"
#include "layouts/keyword_pane_layout.h"
#include "layouts/thumbnail_layout.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "view/camera_projection.h"
#include "view/mouse_machine.h"
#include "view/thumbnail_atlas.h"
#include "view/thumbnail_decoding.h"
#include "view/ui/gl_projection.h"
#include "view/visible_items.h"

namespace view::ui {
namespace {

constexpr int kKeywordPaneTitle = 62055;

// The returned function holds the catalogue by reference and must not outlive it; here it is
// passed straight into a call.
layouts::ThumbnailReader Reader(catalog::CPictureDb& db) {
  return [&db](int index, catalog::DbRecord& out) { return db.GetRecord(index, out); };
}

std::unique_ptr<TextureUpload> MakeUpload(const ViewPassOptions& options, DrawContext& context) {
  if (options.upload) return options.upload(context);
  return std::make_unique<GlAtlasUpload>(context.gl.textures, context.gl.texture_size);
}

}  // namespace

// Works in a fixed order: free old cells, upload new ones within the budget, then draw. The shapes
// should come from the current m_VisibleItems, because cells of records outside that list are
// released before the upload.
void DrawShapes(DrawContext& context, const std::vector<layouts::ThumbnailShape>& shapes,
                const ViewPassOptions& options) {
  catalog::CPictureDb& db = context.db;
  db.ReleaseUnlistedSlots(context.state.m_VisibleItems);
  // Clears depth alone, so colour already drawn in this frame stays.
  glClear(GL_DEPTH_BUFFER_BIT);
  std::unique_ptr<TextureUpload> upload = MakeUpload(options, context);
  // One budget covers both the batch upload and the binder's later calls, so binding during the
  // draw cannot go past the frame's limit by starting a fresh count.
  view::UploadBudget budget;
  std::vector<int> indices;
  indices.reserve(shapes.size());
  for (const layouts::ThumbnailShape& s : shapes) indices.push_back(s.index);
  view::UploadNewCells(db, indices, *upload, budget);
  // Runs during DrawThumbnails. On false, `out` is left untouched and holds nothing to draw from;
  // on success it gets the texture coordinates and the GL name of the atlas page.
  const layouts::AtlasBinder bind = [&](int index, layouts::AtlasRect& out) {
    view::TextureRect rect;
    if (!view::BindThumbnail(db, index, *upload, rect, &budget)) return false;
    out = {rect.m_S0, rect.m_T0, rect.m_S1, rect.m_T1,
           context.gl.textures.AtlasPageName(rect.m_Page)};
    return true;
  };
  layouts::ThumbnailScene scene;
  scene.scale_days = context.state.settings.m_ScaleDays;
  layouts::DrawThumbnails(shapes, context.gl.textures.Name(kTexThumbnail), bind, scene);
  // Without this request the cells put off by the budget would wait until something else caused a
  // repaint.
  if (budget.deferred && options.more_frames) options.more_frames();
}

namespace {

// The shapes are worked out first because that step also refreshes the visible items DrawShapes
// relies on. The list decoration is drawn even when there are no shapes, so an empty list still
// gets it.
void ScenePass(DrawContext& context, const ViewPassOptions& options) {
  const std::vector<layouts::ThumbnailShape> shapes = MainAreaShapes(context, options);
  if (!shapes.empty()) DrawShapes(context, shapes, options);
  const int mode = context.state.settings.PictureDrawMode;
  if (settings::IsListMode(mode) && options.list_decor) options.list_decor(context);
}

void KeywordPanePass(DrawContext& context, const catalog::CKeywordPalette& palette) {
  const layouts::KeywordPaneLayout layout = KeywordPaneLayoutOf(context.state, palette);
  layouts::DrawKeywordPane(layout, context.gl.font, res::Msg(kKeywordPaneTitle), nullptr);
}

// The selected records among `visible`, found without hashing the whole
// selection, which may hold every record of the catalogue.
std::unordered_set<int> SelectedAmong(const std::vector<int>& visible,
                                      const std::vector<int>& selection) {
  // The short visible list is sorted and the selection is looked up in it, so the set never grows
  // past the visible count. With visible {7, 2, 5} and selection {5, 9}, the sorted list is {2, 5,
  // 7}; 5 is found, 9 is not, and the result is {5}.
  std::vector<int> sorted(visible);
  std::sort(sorted.begin(), sorted.end());
  std::unordered_set<int> out;
  for (const int index : selection)
    if (std::binary_search(sorted.begin(), sorted.end(), index)) out.insert(index);
  return out;
}

}  // namespace

void UpdateVisibleItems(DrawContext& context) {
  view::ViewState& state = context.state;
  // Free placement keeps the catalogue in placed-time order; in any other
  // order the time look-up means nothing, so the scene sorts when it may. A
  // sort frees the atlas, so a current order is left alone.
  catalog::CPictureDb& db = context.db;
  const bool current = db.SortOrder() == catalog::kOrderPlacedTime && !db.IsResortPending();
  if (!current && context.may_sort) db.SortByPlacedTime();
  // Asked again because the sort may have been forbidden by may_sort or may not have taken effect.
  // An empty list is then better than one looked up by time in a catalogue ordered by something
  // else.
  if (db.SortOrder() != catalog::kOrderPlacedTime || db.IsResortPending()) {
    state.m_VisibleItems.clear();
    return;
  }
  // Two stages: the time range gives a coarse list of candidates from the ordered catalogue, and
  // CollectVisibleItems then narrows it by the camera and the records themselves.
  const view::TimeWindow window = view::CandidateWindow(state.m_Camera);
  std::vector<int> candidates;
  context.db.GetTimeRange(window.from, window.to, candidates);
  view::CollectVisibleItems(candidates, Reader(context.db), state.m_Camera,
                            state.settings.m_ScaleDays, state.m_VisibleItems);
}

// Expects m_VisibleItems to be fresh. It asks for the pixels of the visible records first and lays
// the shapes out afterwards from the same list and the same selected set.
std::vector<layouts::ThumbnailShape> FreePlacementShapes(DrawContext& context) {
  view::ViewState& state = context.state;
  const std::unordered_set<int> selected = SelectedAmong(state.m_VisibleItems, state.m_Selection);
  const bool detail = state.settings.m_DetailTexture != 0;
  view::CatalogThumbnailSource source;
  catalog::DbRecord record;
  for (const int index : state.m_VisibleItems) {
    // An unreadable record merely gets no pixels here; it stays in the list that goes to the
    // layout below.
    if (!context.db.GetRecord(index, record)) continue;
    const int level = view::TextureLevelFor(record, selected.count(index) != 0, detail,
                                            state.m_Camera, state.settings.m_ScaleDays);
    // A large level that does not fit the context's texture size falls back to the base level, so
    // the thumbnail is still drawn, with less detail.
    const int usable = view::LargeLevelFits(level, context.gl.texture_size)
                           ? level
                           : catalog::kBaseTextureLevel;
    view::EnsureThumbnail(context.db, index, usable, source);
  }
  layouts::ThumbnailScene scene;
  scene.scale_days = state.settings.m_ScaleDays;
  return layouts::LayoutThumbnails(
      state.m_VisibleItems, Reader(context.db),
      [&selected](int index) { return selected.count(index) != 0; }, scene);
}

// Drawing and picking both come through here, so a change to the mode choice affects both. In free
// placement the refresh must precede the shapes. A list mode without a plugged-in layout gives an
// empty result, as does the single picture.
std::vector<layouts::ThumbnailShape> MainAreaShapes(DrawContext& context,
                                                    const ViewPassOptions& options) {
  const int mode = context.state.settings.PictureDrawMode;
  if (mode == settings::kModeFreePlacement) {
    UpdateVisibleItems(context);
    return FreePlacementShapes(context);
  }
  if (mode != settings::kModeSinglePicture && options.list_shapes) return options.list_shapes(context);
  return {};
}

layouts::KeywordPaneLayout KeywordPaneLayoutOf(const view::ViewState& state,
                                               const catalog::CKeywordPalette& palette) {
  const view::CViewCamera& camera = state.m_Camera;
  layouts::KeywordPaneInput in;
  // The cast cuts the fraction off: a left edge of 812.7 becomes 812.
  in.pane_left = static_cast<int>(camera.GetKeywordPaneLeft());
  in.view_h = camera.m_ViewH;
  in.scroll_x = camera.m_KeywordScrollX;
  in.scroll_y = camera.m_KeywordScrollY;
  in.pictures_selected = !state.m_Selection.empty();
  in.resizing = state.m_MouseMode == view::kMouseKeywordWidth;
  return layouts::LayoutKeywordPane(palette.Items(), in);
}

void PlugViewPasses(CScenePainter& painter, const catalog::CKeywordPalette& palette,
                    ViewPassOptions options) {
  // The scene and picking functions share this one copy, which lives as long as either of them.
  // The palette is captured by reference instead and must outlive the painter's passes.
  auto shared = std::make_shared<ViewPassOptions>(std::move(options));
  painter.Passes().scene = [shared](DrawContext& context) { ScenePass(context, *shared); };
  painter.Passes().main_area_shapes = [shared](DrawContext& context) {
    return MainAreaShapes(context, *shared);
  };
  painter.Passes().keyword_pane = [&palette](DrawContext& context) {
    KeywordPanePass(context, palette);
  };
}

}  // namespace view::ui
