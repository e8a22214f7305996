// Text in the GL window: a laid-out bitmap-font text and a string of digit
// glyphs drawn with glBitmap from a raster position, and a caption rendered
// into the caption bitmap, uploaded into the caption texture and drawn as a
// shadowed unit quad under the caller's transformation. Glyphs are drawn from
// client memory, so no GL object is made for them. A raster position outside
// the viewport draws nothing, as GL has it. Needs a current context.
#pragma once

#include <GL/gl.h>

#include <string_view>

#include "imaging/bitmap_font.h"
#include "imaging/bitmap_text_layout.h"
#include "imaging/text_bitmap.h"

// Draws `layout` from raster position (x, y, z), each glyph hanging from its
// origin (-3, 13); nothing before the font is built.
void DrawBitmapText(CBitmapFont& font, const TextLayout& layout, double x, double y, double z);

// The digit glyphs of `text` from raster position (x, y, z) with the bitmap
// origin (x_origin, y_origin), 6 pixels a character.
void DrawDigitString(double x, double y, double z, float x_origin, float y_origin,
                     std::string_view text);

// Renders `text` into `bitmap`, replaces the top-left width x height texels
// of `texture` with it and draws the caption quad from (0, 0) to (1, -1) with
// its shadow; binds `texture` and leaves texturing off and the depth test on.
// False, and nothing drawn, when the bitmap is not allocated, the text is
// empty or no face renders it. Blending is the caller's.
bool DrawCaption(CTextBitmap& bitmap, GLuint texture, std::string_view text, CaptionFace face);
