// The list views' draw passes (see list_view_pass.h).
#include "view/ui/list_view_pass.h"

#include <optional>

#include <wx/utils.h>

#include "imaging/gl/texture_set.h"
#include "layouts/gl/list_pass.h"
#include "layouts/list_draw.h"
#include "view/divide_captions.h"
#include "view/list_orders.h"
#include "view/list_paint.h"
#include "view/list_view_state.h"

namespace view::ui {
namespace {

// Draws from list.layout as the list_shapes callback left it in the same paint, so it must run
// after that callback. Laying out again here could put captions and bands out of step with the
// thumbnails.
void DrawDecor(DrawContext& context, const view::ListViewState& list,
               catalog::CKeywordPalette& palette) {
  const view::ViewState& state = context.state;
  layouts::ListDecor decor =
      layouts::ListDecorations(list.layout, view::ListViewportOf(state.m_Camera));
  // The links join the decoration's own lines, so one call draws both.
  for (const layouts::DrawLine& link : view::KeywordLinks(state, list, context.db, palette))
    decor.lines.push_back(link);
  const std::string& prefix = view::PicturesFolderPrefix();
  for (layouts::DrawCaptionText& c : decor.captions) c.text = view::StripPicturesPrefix(c.text, prefix);
  const ViewSettings& s = state.settings;
  const layouts::CaptionTools captions{
      context.gl.text, context.gl.textures.Name(kTexText),
      view::ListCaptionFace(s.PictureDrawMode, s.ViewDivideMode, state.m_EnglishUI != 0)};
  layouts::DrawListDecor(decor, context.gl.font, captions);
  // The scroll bar is drawn last and so lies over the decoration.
  layouts::DrawScrollBar(view::ListScrollBarShapes(state, list));
}

}  // namespace

ViewPassOptions ListPassOptions(view::ListViewState& list, view::ListOrders& orders,
                                catalog::CKeywordPalette& palette) {
  ViewPassOptions options;
  options.list_shapes = [&list, &orders](DrawContext& context) {
    // Without a layout there is nothing to place: the scene pass gets no shapes, and no thumbnails
    // are asked for.
    if (!view::LayOutListView(context.state, list, context.db, orders, context.may_sort))
      return std::vector<layouts::ThumbnailShape>{};
    // The busy cursor appears only if EnsureListThumbnails calls back, so a paint that needs no
    // wait does not flicker. It goes away when this callback returns.
    std::optional<wxBusyCursor> wait;
    view::EnsureListThumbnails(context.db, list, context.gl.texture_size, view::SteadyMsClock(),
                               [&wait] { wait.emplace(); });
    return layouts::ListThumbnailShapes(list.layout);
  };
  options.list_decor = [&list, &palette](DrawContext& context) {
    DrawDecor(context, list, palette);
  };
  return options;
}

}  // namespace view::ui
