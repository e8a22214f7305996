// What the view's GL context holds besides its fixed state: the texture size
// T, the four textures, the last-frame texture, and the text bitmap and glyph
// font sized from T. Made by the view once its canvas is realized and deleted
// while its context is still current; the drawing code reads it.
#pragma once

#include "imaging/bitmap_font.h"
#include "imaging/gl/last_frame.h"
#include "imaging/gl/texture_set.h"
#include "imaging/text_bitmap.h"

struct GlResources {
  int texture_size = 0;
  CTextureSet textures;
  CLastFrame last_frame;
  CTextBitmap text;
  CBitmapFont font;
};
