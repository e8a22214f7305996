// Bitmap text, digit glyphs and captions on GL (see gl_text.h).
#include "imaging/gl/gl_text.h"

#include "imaging/digit_glyphs.h"

namespace {

// The caption quad: texture (0, 0) at the top left, the bitmap's top row first.
void CaptionQuad(double dx, const GLfloat top[4], const GLfloat bottom[4]) {
  // Only the top edge moves by dx, so the shadow leans: with 0.002 its top runs from 0.002 to
  // 1.002 while its bottom stays at 0 to 1. GL blends the two colours down the quad.
  glBegin(GL_QUADS);
  glColor4fv(top);
  glTexCoord2f(0, 0);
  glVertex3d(dx, 0, 0);
  glTexCoord2f(1, 0);
  glVertex3d(1 + dx, 0, 0);
  glColor4fv(bottom);
  glTexCoord2f(1, 1);
  glVertex3d(1, -1, 0);
  glTexCoord2f(0, 1);
  glVertex3d(0, -1, 0);
  glEnd();
}

}  // namespace

void DrawBitmapText(CBitmapFont& font, const TextLayout& layout, double x, double y, double z) {
  if (!font.IsBuilt() || layout.m_Glyphs.empty()) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Without m_PositionEach the position is set once and each glBitmap advances it by the glyph's
  // move; otherwise every glyph gets its own position from its pen offset.
  if (!layout.m_PositionEach) glRasterPos3d(x, y, z);
  for (const GlyphPlacement& g : layout.m_Glyphs) {
    const BitmapGlyph* glyph = font.Glyph(g.m_Code);
    if (glyph == nullptr) return;
    if (layout.m_PositionEach) glRasterPos3d(x + g.m_PenX, y + g.m_PenY, z);
    glBitmap(glyph->m_Width, kGlyphHeight, kGlyphOriginX, kGlyphOriginY,
             static_cast<GLfloat>(g.m_MoveX), static_cast<GLfloat>(g.m_MoveY),
             glyph->m_Rows.data());
  }
}

void DrawDigitString(double x, double y, double z, float x_origin, float y_origin,
                     std::string_view text) {
  // Glyph rows are one byte each; GL's default alignment of 4 would skip three bytes after every
  // row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glRasterPos3d(x, y, z);
  for (const char c : text) {
    glBitmap(8, kDigitGlyphRows, x_origin, y_origin, kDigitGlyphAdvance, 0,
             DigitGlyphFor(static_cast<unsigned char>(c)).data());
  }
}

bool DrawCaption(CTextBitmap& bitmap, GLuint texture, std::string_view text, CaptionFace face) {
  if (!bitmap.IsValid() || text.empty()) return false;
  const std::uint8_t* pixels = bitmap.RenderText(text, face);
  if (pixels == nullptr) return false;
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bitmap.Width(), bitmap.Height(), GL_BGRA,
                  GL_UNSIGNED_BYTE, pixels);
  glEnable(GL_TEXTURE_2D);
  // Shadow and text lie in the same plane, so the drawing order alone decides that the text covers
  // the shadow.
  glDisable(GL_DEPTH_TEST);
  const GLfloat shadow_top[4] = {0.1f, 0.1f, 0.1f, 1};
  const GLfloat shadow_bottom[4] = {0, 0, 0, 1};
  CaptionQuad(0.002, shadow_top, shadow_bottom);
  // Lifts the text off its shadow; the shift stays in the caller's matrix after the return.
  glTranslated(-0.0009, 0.08, 0);
  const GLfloat text_top[4] = {1, 1, 1, 1};
  const GLfloat text_bottom[4] = {0.9f, 0.9f, 0.9f, 1};
  CaptionQuad(0, text_top, text_bottom);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  return true;
}
