// The keyword pane drawn and picked on GL (see keyword_pane_pass.h).
#include "layouts/gl/keyword_pane_pass.h"

#include <GL/gl.h>

#include "imaging/gl/gl_text.h"

namespace layouts {
namespace {

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kGrey5{0.5, 0.5, 0.5};
constexpr Rgb kGrey7{0.7, 0.7, 0.7};
constexpr double kSignInset = 2.0;  // raster x of a sign from its box's left edge
constexpr GLushort kDotted = 0x5555;

void Colour(const Rgb& c) { glColor3d(c.r, c.g, c.b); }

// Clockwise on the screen, the pane's y running downwards.
void Corners(const PaneBox& b) {
  glVertex2d(b.x0, b.y0);
  glVertex2d(b.x1, b.y0);
  glVertex2d(b.x1, b.y1);
  glVertex2d(b.x0, b.y1);
}

void Fill(const PaneBox& b, const Rgb& c) {
  Colour(c);
  glBegin(GL_QUADS);
  Corners(b);
  glEnd();
}

void Outline(const PaneBox& b, const Rgb& c) {
  Colour(c);
  glBegin(GL_LINE_LOOP);
  Corners(b);
  glEnd();
}

// The bar: its lower edge in one colour, its upper edge in the other.
void Gradient(const PaneBox& b, const Rgb& bottom, const Rgb& top) {
  glBegin(GL_QUADS);
  Colour(top);
  glVertex2d(b.x0, b.y0);
  glVertex2d(b.x1, b.y0);
  Colour(bottom);
  glVertex2d(b.x1, b.y1);
  glVertex2d(b.x0, b.y1);
  glEnd();
}

void Text(CBitmapFont& font, std::string_view text, double x, double y, const Rgb& ink) {
  Colour(ink);  // the raster colour is taken when the position is set
  DrawBitmapText(font, LayoutText(text), x, y, 0);
}

void Chip(const KeywordChipShape& c, CBitmapFont& font) {
  Fill(c.plus.box, kWhite);
  Fill(c.minus.box, kWhite);
  Text(font, "+", c.plus.box.x0 + kSignInset, c.text_y, c.plus_ink);
  Text(font, "-", c.minus.box.x0 + kSignInset, c.text_y, c.minus_ink);
  Gradient(c.bar.box, c.bar_bottom, c.bar_top);
  Outline(c.outline, kGrey7);
  Outline(c.bar.box, c.bar_outline);
  Text(font, c.text, c.text_x, c.text_y, c.text_ink);
}

void Band(const PaneBox& band) {
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, kDotted);
  Outline(band, {0, 0, 0});
  glDisable(GL_LINE_STIPPLE);
}

void Named(int name, const PaneBox& box) {
  glPushName(static_cast<GLuint>(name));
  glBegin(GL_QUADS);
  Corners(box);
  glEnd();
  glPopName();
}

}  // namespace

void DrawKeywordPane(const KeywordPaneLayout& layout, CBitmapFont& font, std::string_view title,
                     const PaneBox* band) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glLineWidth(1);
  Text(font, title, layout.title_x, layout.title_y, kGrey7);
  for (const KeywordChipShape& c : layout.chips) Chip(c, font);
  Fill(layout.handle, layout.handle_fill);
  Outline(layout.handle, kGrey5);
  if (band != nullptr) Band(*band);
  glPopAttrib();
}

void DrawKeywordPanePick(const KeywordPaneLayout& layout) {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  for (const KeywordChipShape& c : layout.chips) {
    Named(c.plus.pick_name, c.plus.box);
    Named(c.minus.pick_name, c.minus.box);
    Named(c.bar.pick_name, c.bar.box);
  }
  Named(kPickHandle, layout.handle);
  glPopAttrib();
}

}  // namespace layouts
