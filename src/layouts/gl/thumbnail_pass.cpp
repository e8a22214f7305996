// Thumbnails from the atlas on GL (see thumbnail_pass.h).
#include "layouts/gl/thumbnail_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// The tint over the texture, or the grey square's colour without one.
void BodyColour(const ThumbnailShape& s, bool textured) {
  if (textured) Colour(s.tint);
  else
    glColor4d(s.tint.r * kFallbackGrey, s.tint.g * kFallbackGrey, s.tint.b * kFallbackGrey,
              s.tint.a);
}

// Texturing is on when `rect` is given.
void Body(const ThumbnailShape& s, const AtlasRect* rect) {
  if (rect != nullptr) glEnable(GL_TEXTURE_2D);
  else glDisable(GL_TEXTURE_2D);
  BodyColour(s, rect != nullptr);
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

// One shape the way the matrix stack places it: for a ghost, which draws
// through the matrix it is placed with.
void DrawPlaced(const ThumbnailShape& s, const AtlasRect* rect, const ThumbnailScene& scene) {
  glPushMatrix();
  PlaceShape(s);
  if (s.ghost) Ghost(s, rect, scene);
  Body(s, rect);
  Marks(s);
  glPopMatrix();
}

// Points of a shape's unit square in world coordinates, placed on the CPU as
// PlaceShape places them, so that neighbouring squares go to GL as one batch
// instead of one draw each.
struct Placement {
  explicit Placement(const ThumbnailShape& s) : shape(s) {
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    cr = std::cos(s.rotation * kRadians);
    sr = std::sin(s.rotation * kRadians);
    ct = std::cos(s.tilt * kRadians);
    st = std::sin(s.tilt * kRadians);
  }
  // (x, y, 0, w) of the unit square's frame, homogeneous.
  std::array<double, 4> Point(double x, double y, double w) const {
    const double x0 = x * shape.scale_x, y0 = y * shape.scale_y;  // scaled
    const double x1 = x0 * ct, z1 = -x0 * st;                      // tilted about y
    const double x2 = x1 * cr - y0 * sr, y2 = x1 * sr + y0 * cr;   // turned about z
    return {x2 + shape.x * w, y2 + shape.y * w, z1 + shape.z * w, w};
  }
  const ThumbnailShape& shape;
  double cr, sr, ct, st;
};

// The square's corners in kSquareCorners order and its diagonal mark's ends.
struct PlacedSquare {
  std::array<double, 4> v[4];
  std::array<double, 4> diagonal[2];
};

PlacedSquare Place(const ThumbnailShape& s) {
  const Placement at(s);
  PlacedSquare out;
  for (int k = 0; k < 4; ++k) {
    const SquareCorner& c = kSquareCorners[k];
    out.v[k] = at.Point(c.x, c.y, c.right ? s.w_right : s.w_left);
  }
  out.diagonal[0] = at.Point(-0.5, 0.5, 1);
  out.diagonal[1] = at.Point(0.5, -0.5, 1);
  return out;
}

// Window-pixel bounds of what a shape draws, its marks included.
struct PixelBox {
  double x0, y0, x1, y1;
  bool Overlaps(const PixelBox& o) const {
    return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
  }
};

// The modelview, projection and viewport in force, to find the pixels a
// square covers.
class WindowMapping {
 public:
  WindowMapping() {
    double model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, m_Viewport);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * model[c * 4 + k];
        m_Clip[c * 4 + r] = sum;
      }
  }
  // False when a corner lies behind the eye (the box would mean nothing).
  bool Box(const PlacedSquare& p, double margin, PixelBox& out) const {
    out = {1e300, 1e300, -1e300, -1e300};
    const std::array<double, 4>* points[] = {&p.v[0], &p.v[1], &p.v[2], &p.v[3],
                                             &p.diagonal[0], &p.diagonal[1]};
    for (const std::array<double, 4>* point : points) {
      const std::array<double, 4>& v = *point;
      double clip[4];
      for (int r = 0; r < 4; ++r)
        clip[r] = m_Clip[r] * v[0] + m_Clip[4 + r] * v[1] + m_Clip[8 + r] * v[2] +
                  m_Clip[12 + r] * v[3];
      if (!(clip[3] > 0)) return false;
      const double x = m_Viewport[0] + (clip[0] / clip[3] + 1) * m_Viewport[2] / 2;
      const double y = m_Viewport[1] + (clip[1] / clip[3] + 1) * m_Viewport[3] / 2;
      out = {std::min(out.x0, x - margin), std::min(out.y0, y - margin),
             std::max(out.x1, x + margin), std::max(out.y1, y + margin)};
    }
    return true;
  }

 private:
  double m_Clip[16] = {};
  GLint m_Viewport[4] = {};
};

// Squares whose pixels (marks and their smoothing included) touch no other
// square of the run: their bodies go first and their marks after, which
// draws exactly what one shape after the other draws, in a few batches.
// Texturing is left on between bodies that have a rectangle.
class Run {
 public:
  static constexpr std::size_t kMaxShapes = 128;  // bounds the overlap tests

  bool Takes(const PixelBox& box) const {
    if (m_Boxes.size() >= kMaxShapes) return false;
    for (const PixelBox& b : m_Boxes)
      if (b.Overlaps(box)) return false;
    return true;
  }
  void Add(const ThumbnailShape& s, const PlacedSquare& p, const PixelBox& box,
           const AtlasRect* rect) {
    SetTexturing(rect != nullptr);
    BodyColour(s, rect != nullptr);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
      const SquareCorner& c = kSquareCorners[k];
      if (rect != nullptr) glTexCoord2f(c.right ? rect->s1 : rect->s0, c.bottom ? rect->t0 : rect->t1);
      glVertex4dv(p.v[k].data());
    }
    glEnd();
    m_Boxes.push_back(box);
    m_Marks.push_back({&s, p});
  }
  // The run's marks: the red diagonals, then the frames by width.
  void Flush() {
    SetTexturing(false);
    glLineWidth(4);
    glColor4d(1, 0, 0, 1);
    for (const Mark& m : m_Marks) {
      if (!m.shape->missing_file) continue;
      glBegin(GL_LINES);
      glVertex4dv(m.corners.diagonal[0].data());
      glVertex4dv(m.corners.diagonal[1].data());
      glEnd();
    }
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    std::vector<double> widths;
    for (const Mark& m : m_Marks)
      if (std::find(widths.begin(), widths.end(), m.shape->frame_width) == widths.end())
        widths.push_back(m.shape->frame_width);
    for (const double width : widths) {
      glLineWidth(static_cast<GLfloat>(width));
      for (const Mark& m : m_Marks) {
        if (m.shape->frame_width != width) continue;
        Colour(m.shape->frame);
        glBegin(GL_LINE_LOOP);
        for (const auto& v : m.corners.v) glVertex4dv(v.data());
        glEnd();
      }
    }
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    m_Boxes.clear();
    m_Marks.clear();
  }

 private:
  struct Mark {
    const ThumbnailShape* shape;
    PlacedSquare corners;
  };
  void SetTexturing(bool on) {
    if (on == m_Texturing) return;
    if (on) glEnable(GL_TEXTURE_2D);
    else glDisable(GL_TEXTURE_2D);
    m_Texturing = on;
  }

  std::vector<PixelBox> m_Boxes;
  std::vector<Mark> m_Marks;
  bool m_Texturing = false;
};

// Pixels beyond a square that its widest mark and the line smoothing may touch.
constexpr double kMarkMargin = 4.0;

}  // namespace

void DrawThumbnails(const std::vector<ThumbnailShape>& shapes, GLuint atlas,
                    const AtlasBinder& bind, const ThumbnailScene& scene) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_TEXTURE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);  // a mirrored square is drawn, and picked, like any other
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, atlas);
  const WindowMapping mapping;
  Run run;
  for (const ThumbnailShape& s : shapes) {
    const PlacedSquare placed = Place(s);
    PixelBox box{};
    const bool batched = !s.ghost && mapping.Box(placed, kMarkMargin, box);
    if (!batched || !run.Takes(box)) run.Flush();
    // Asked for just before the square is drawn: a later upload may overwrite
    // an earlier cell, and GL draws what was sent before the upload.
    AtlasRect rect;
    const bool textured = bind(s.index, rect);
    if (textured) glBindTexture(GL_TEXTURE_2D, rect.texture != 0 ? rect.texture : atlas);
    const AtlasRect* r = textured ? &rect : nullptr;
    if (batched) run.Add(s, placed, box, r);
    else DrawPlaced(s, r, scene);
  }
  run.Flush();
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
