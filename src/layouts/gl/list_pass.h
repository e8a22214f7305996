// The list views' decorations on GL from their draw list (list_draw.h): the
// shaded bands, shadows and tints behind the thumbnails (the depth test keeps
// them under the squares the thumbnail pass drew first), the rules, the
// detail report's clocks, the bitmap-font labels and lines and the group
// captions through the caption texture; and a scroll bar from its shapes
// (gl_scroll_bar.h). Needs a current context; the caller has loaded the
// projection the shapes are in. Leaves the enable bits, the colour and the
// line state as they were.
#pragma once

#include <GL/gl.h>

#include "imaging/bitmap_font.h"
#include "imaging/text_bitmap.h"
#include "layouts/gl_scroll_bar.h"
#include "layouts/list_draw.h"

namespace layouts {

struct CaptionTools {
  CTextBitmap& bitmap;
  GLuint texture = 0;
  CaptionFace face = CaptionFace::kLatin;
};

void DrawListDecor(const ListDecor& decor, CBitmapFont& font, const CaptionTools& captions);

void DrawScrollBar(const ScrollBarShapes& shapes);

}  // namespace layouts
