// Thumbnails from the atlas on GL (see thumbnail_pass.h).
#include "layouts/gl/thumbnail_pass.h"

namespace layouts {
namespace {

constexpr GLfloat kFallbackGrey = 0.5f;
constexpr double kGhostZ = 5.0;

void Colour(const Rgba& c) {
  glColor4d(c.r, c.g, c.b, c.a);
}

// Into the shape's frame: the unit square is the thumbnail.
void PlaceShape(const ThumbnailShape& s) {
  glTranslated(s.x, s.y, s.z);
  glRotated(s.rotation, 0, 0, 1);
  glRotated(s.tilt, 0, 1, 0);
  glScaled(s.scale_x, s.scale_y, 1);
}

void Corner(const ThumbnailShape& s, const SquareCorner& c) {
  const double w = c.right ? s.w_right : s.w_left;
  glVertex4d(c.x, c.y, 0, w);
}

void Square(const ThumbnailShape& s, const AtlasRect* rect) {
  glBegin(GL_QUADS);
  for (const SquareCorner& c : kSquareCorners) {
    if (rect != nullptr) glTexCoord2f(c.right ? rect->s1 : rect->s0, c.bottom ? rect->t0 : rect->t1);
    Corner(s, c);
  }
  glEnd();
}

// Texturing is on when `rect` is given.
void Body(const ThumbnailShape& s, const AtlasRect* rect) {
  if (rect != nullptr) {
    glEnable(GL_TEXTURE_2D);
    Colour(s.tint);
  } else {
    glDisable(GL_TEXTURE_2D);
    glColor4d(s.tint.r * kFallbackGrey, s.tint.g * kFallbackGrey, s.tint.b * kFallbackGrey,
              s.tint.a);
  }
  Square(s, rect);
  glDisable(GL_TEXTURE_2D);
}

// The square once more, displaced by the drag offset in front of the scene.
void Ghost(const ThumbnailShape& s, const AtlasRect* rect, const ThumbnailScene& scene) {
  GLdouble taken[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, taken);
  glPushMatrix();
  glLoadIdentity();
  glTranslated(scene.drag_dx, scene.drag_dy, kGhostZ);
  glMultMatrixd(taken);
  glEnable(GL_BLEND);
  ThumbnailShape half = s;
  half.tint = {1, 1, 1, 0.5};
  Body(half, rect);
  glDisable(GL_BLEND);
  glPopMatrix();
}

void Marks(const ThumbnailShape& s) {
  if (s.missing_file) {
    glLineWidth(4);
    glColor4d(1, 0, 0, 1);
    glBegin(GL_LINES);
    glVertex2d(-0.5, 0.5);
    glVertex2d(0.5, -0.5);
    glEnd();
  }
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_BLEND);
  glLineWidth(static_cast<GLfloat>(s.frame_width));
  Colour(s.frame);
  glBegin(GL_LINE_LOOP);
  for (const SquareCorner& c : kSquareCorners) Corner(s, c);
  glEnd();
  glDisable(GL_BLEND);
  glDisable(GL_LINE_SMOOTH);
}

}  // namespace

void DrawThumbnails(const std::vector<ThumbnailShape>& shapes, GLuint atlas,
                    const AtlasBinder& bind, const ThumbnailScene& scene) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_TEXTURE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);  // a mirrored square is drawn, and picked, like any other
  glEnable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, atlas);
  for (const ThumbnailShape& s : shapes) {
    AtlasRect rect;
    const bool textured = bind(s.index, rect);
    if (textured) glBindTexture(GL_TEXTURE_2D, rect.texture != 0 ? rect.texture : atlas);
    const AtlasRect* r = textured ? &rect : nullptr;
    glPushMatrix();
    PlaceShape(s);
    if (s.ghost) Ghost(s, r, scene);
    Body(s, r);
    Marks(s);
    glPopMatrix();
  }
  glPopAttrib();
}

void DrawThumbnailPickQuads(const std::vector<ThumbnailShape>& shapes) {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_CULL_FACE);
  for (const ThumbnailShape& s : shapes) {
    glPushName(static_cast<GLuint>(s.index));
    glPushMatrix();
    PlaceShape(s);
    Square(s, nullptr);
    glPopMatrix();
    glPopName();
  }
  glPopAttrib();
}

}  // namespace layouts
