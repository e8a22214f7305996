// The keyword pane on GL from its draw list (keyword_pane_layout.h): the
// chips' boxes, gradient bars, outlines, signs and names, the title, the edge
// handle and the rubber band; and the same boxes under their pick names for a
// GL selection pass, so drawing and picking come from one layout. The pane's
// y runs downwards, which turns the winding over: culling is off while the
// pane is drawn. Needs a current context; the caller has loaded the pane's
// projection (or its pick projection).
#pragma once

#include <string_view>

#include "imaging/bitmap_font.h"
#include "layouts/keyword_pane_layout.h"

namespace layouts {

// `title` is the pane's caption; `band`, when not null, the rubber band's
// corners in pane pixels. Leaves the enable bits, the colour and the line
// state as they were.
void DrawKeywordPane(const KeywordPaneLayout& layout, CBitmapFont& font, std::string_view title,
                     const PaneBox* band);

// The "+" box, the "-" box and the bar of every chip, then the handle, each
// under its pick name.
void DrawKeywordPanePick(const KeywordPaneLayout& layout);

}  // namespace layouts
