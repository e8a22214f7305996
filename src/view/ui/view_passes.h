// The draw passes the view plugs into its scene painter: the main area's
// thumbnails through the atlas (free placement from the records' places; the
// list modes hand their shapes in through ListShapes once their layout
// exists), and the keyword pane's chips while the pane is shown. The scene
// pass first refreshes the view's visible items, which the cache timer
// preloads round. A still screen uploads nothing: cells already in the atlas
// are drawn as they are. A frame uploads a bounded number of new cells, all
// before it draws; the rest come with the frames it asks for.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "catalog/keyword_palette.h"
#include "imaging/texture_upload.h"
#include "layouts/keyword_pane_layout.h"
#include "layouts/thumbnail_layout.h"
#include "view/ui/scene_painter.h"

namespace view::ui {

// The shapes of a list mode's items in view; the visible items are filled
// in as well. Empty until the list layouts plug in.
using ListShapes = std::function<std::vector<layouts::ThumbnailShape>(DrawContext&)>;
// Makes the upload a scene pass puts cells through (the view's context current).
using UploadFactory = std::function<std::unique_ptr<TextureUpload>(DrawContext&)>;

struct ViewPassOptions {
  ListShapes list_shapes;
  DrawPass list_decor;  // a list mode's drawing round its thumbnails, after them
  UploadFactory upload;  // GlAtlasUpload unless a test counts the uploads
  // Asks for another frame: this one left cells of its thumbnails for later.
  std::function<void()> more_frames;
};

// Refreshes state.m_VisibleItems for free placement from the records whose
// time lies in the camera's candidate window.
void UpdateVisibleItems(DrawContext& context);

// The visible items' shapes in free placement, their pixels decoded at the
// level each asks for.
std::vector<layouts::ThumbnailShape> FreePlacementShapes(DrawContext& context);

// The shapes of the main area's items in the current mode: free placement's
// (its visible items refreshed first) or the list mode's; none in the
// single-picture view. The scene draws them and the picker names them, so
// a click lands on what is drawn.
std::vector<layouts::ThumbnailShape> MainAreaShapes(DrawContext& context,
                                                    const ViewPassOptions& options);

// The keyword pane's draw list for the view's state and palette, drawn and
// picked alike.
layouts::KeywordPaneLayout KeywordPaneLayoutOf(const view::ViewState& state,
                                               const catalog::CKeywordPalette& palette);

// Draws the shapes through the atlas, releasing the cells of records no
// longer in view first.
void DrawShapes(DrawContext& context, const std::vector<layouts::ThumbnailShape>& shapes,
                const ViewPassOptions& options);

// Plugs the scene and the keyword pane passes into `painter`, and the main
// area's shapes for its picking.
void PlugViewPasses(CScenePainter& painter, const catalog::CKeywordPalette& palette,
                    ViewPassOptions options = {});

}  // namespace view::ui
