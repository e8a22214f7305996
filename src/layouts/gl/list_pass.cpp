// The list views' decorations and the scroll bars on GL (see list_pass.h).
#include "layouts/gl/list_pass.h"

#include <cmath>
#include <numbers>

#include "imaging/bitmap_text_layout.h"
#include "imaging/gl/gl_text.h"

namespace layouts {
namespace {

constexpr int kClockStepDegrees = 15;
constexpr Rgba kClockRim{0, 0, 0, 0.1};
constexpr Rgba kClockCentre{0, 0, 0, 0.0};
constexpr float kTimeGlyphOriginY = 11;
constexpr Rgba kTrackStart{0.9, 0.9, 0.6, 0.4};
constexpr Rgba kTrackEnd{1, 1, 1, 0.8};
constexpr Rgba kThumb{0.76, 0.83, 1.0, 0.7};
constexpr Rgba kThumbHighlighted{0.532, 0.581, 0.693, 0.7};
constexpr Rgba kBarEdge{0, 0.2, 0.2, 0.3};
constexpr Rgba kThumbOutline{0, 0.2, 0.2, 0.9};

void Colour(const Rgba& c) { glColor4d(c.r, c.g, c.b, c.a); }

void Quads(const std::vector<ShadedQuad>& quads) {
  glBegin(GL_QUADS);
  for (const ShadedQuad& q : quads) {
    // Each corner sets its own colour before its vertex, so a quad can carry a gradient.
    for (int k = 0; k < 4; ++k) {
      Colour(q.colour[k]);
      glVertex3d(q.x[k], q.y[k], q.z);
    }
  }
  glEnd();
}

void Line(const DrawLine& l) {
  // GL does not allow a change of line width between glBegin and glEnd, so each line needs its own
  // pair.
  glLineWidth(static_cast<GLfloat>(l.width));
  Colour(l.colour);
  glBegin(GL_LINES);
  glVertex3d(l.x0, l.y0, l.z);
  glVertex3d(l.x1, l.y1, l.z);
  glEnd();
}

void Clock(const DrawClock& c) {
  glBegin(GL_TRIANGLE_FAN);
  // The centre is fully transparent and the rim a tenth opaque, so the disc darkens towards its
  // edge.
  Colour(kClockCentre);
  glVertex2d(c.cx, c.cy);
  Colour(kClockRim);
  // Steps of 15 degrees give 25 rim points; the last falls on the first and closes the fan of 24
  // triangles.
  for (int deg = 360; deg >= 0; deg -= kClockStepDegrees) {
    const double a = deg * std::numbers::pi / 180;
    glVertex2d(c.cx + std::cos(a) * c.radius, c.cy + std::sin(a) * c.radius);
  }
  glEnd();
  // Drawn after glEnd because Line opens its own glBegin, and on top of the disc.
  for (const DrawLine& hand : c.hands) Line(hand);
}

void Text(const DrawText& t, CBitmapFont& font) {
  // Set before the text, because GL takes the colour of bitmap text when the raster position is
  // set.
  Colour(t.colour);
  if (t.digits)
    DrawDigitString(t.x, t.y, 0, 0, kTimeGlyphOriginY, t.text);
  else
    DrawBitmapText(font, LayoutText(t.text), t.x, t.y, 0);
}

void Caption(const DrawCaptionText& c, const CaptionTools& tools) {
  glPushMatrix();
  // GL applies the later call first: the caption is scaled to width by height, then moved into
  // place. The push and pop keep this from adding up over the captions.
  glTranslated(c.x, c.y, c.z);
  glScaled(c.width, c.height, 1);
  DrawCaption(tools.bitmap, tools.texture, c.text, tools.face);
  glPopMatrix();
}

ShadedQuad Box(const BarRect& r, const Rgba& at_y0, const Rgba& at_y1) {
  // The corners run round the box, two on the y0 edge and then two on the y1 edge, so the gradient
  // goes along y.
  return ShadedQuad{{r.x0, r.x1, r.x1, r.x0}, {r.y0, r.y0, r.y1, r.y1}, {at_y0, at_y0, at_y1, at_y1}, 0};
}

}  // namespace

void DrawListDecor(const ListDecor& decor, CBitmapFont& font, const CaptionTools& captions) {
  // The texture state is saved too, unlike in DrawScrollBar, because captions are drawn through a
  // texture.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_TEXTURE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  // Blending is only switched on; the blend function stays the one the caller has set.
  glEnable(GL_BLEND);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  Quads(decor.back);
  for (const DrawLine& l : decor.lines) Line(l);
  for (const DrawClock& c : decor.clocks) Clock(c);
  // From here on depth is ignored, so labels and captions lie over the bands and the thumbnails.
  glDisable(GL_DEPTH_TEST);
  for (const DrawText& t : decor.texts) Text(t, font);
  for (const DrawCaptionText& c : decor.captions) Caption(c, captions);
  glPopAttrib();
}

void DrawScrollBar(const ScrollBarShapes& shapes) {
  // Without parts the edge and the thumb outline must not appear either.
  if (shapes.parts.empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glLineWidth(1);
  std::vector<ShadedQuad> boxes;
  for (const ScrollBarPart& part : shapes.parts) {
    const Rgba& thumb = shapes.highlighted ? kThumbHighlighted : kThumb;
    boxes.push_back(part.thumb ? Box(part.rect, thumb, thumb)
                               : Box(part.rect, kTrackStart, kTrackEnd));
  }
  // The boxes go first: with the depth test off, the edge and the outline stay visible only when
  // drawn after them.
  Quads(boxes);
  Colour(kBarEdge);
  glBegin(GL_LINES);
  glVertex2d(shapes.edge.x0, shapes.edge.y0);
  glVertex2d(shapes.edge.x1, shapes.edge.y1);
  glEnd();
  const BarRect& t = shapes.thumb_box;
  Colour(kThumbOutline);
  glBegin(GL_LINE_LOOP);
  glVertex2d(t.x0, t.y0);
  glVertex2d(t.x1, t.y0);
  glVertex2d(t.x1, t.y1);
  glVertex2d(t.x0, t.y1);
  glEnd();
  glPopAttrib();
}

}  // namespace layouts
