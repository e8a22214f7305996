// The marks of free placement drawn and picked on GL (see scene_marks_pass.h).
#include "layouts/gl/scene_marks_pass.h"

#include <GL/gl.h>

#include "imaging/gl/gl_text.h"

namespace layouts {
namespace {

// Replays the stems, axis points, notes and depth labels of a ready draw list as immediate-mode GL
// calls. The three entry points work alike: return on an empty list, save the attribute groups,
// set the state, draw in list order, restore. No positions are computed here beyond a note's far
// corners, so what shows follows the list.
void Colour(const Rgba& c) { glColor4d(c.r, c.g, c.b, c.a); }

// The note's square, clockwise from the top-left corner as the culling expects.
void NoteSquare(const NoteShape& n, GLenum primitive) {
  // The same four vertices serve GL_QUADS for the fill and GL_LINE_LOOP for the frame, since the
  // loop closes itself. y grows upwards, so y + height is the top edge.
  glBegin(primitive);
  glVertex3d(n.x, n.y + n.height, n.z);
  glVertex3d(n.x + n.width, n.y + n.height, n.z);
  glVertex3d(n.x + n.width, n.y, n.z);
  glVertex3d(n.x, n.y, n.z);
  glEnd();
}

}  // namespace

void DrawStemsAndPoints(const SceneMarks& marks) {
  if (marks.stems.empty() && marks.points.empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LINE_SMOOTH);
  // Line width and point size must be set before glBegin; between glBegin and glEnd only the
  // colour may still change from mark to mark.
  glLineWidth(0.5f);
  glPointSize(8.0f);
  glBegin(GL_LINES);
  for (const SceneLine& s : marks.stems) {
    Colour(s.colour);
    glVertex3d(s.x0, s.y0, 0.0);
    glVertex3d(s.x1, s.y1, 0.0);
  }
  glEnd();
  glBegin(GL_POINTS);
  for (const AxisPoint& p : marks.points) {
    Colour(p.colour);
    glVertex3d(p.x, 0.0, 0.0);
  }
  glEnd();
  glPopAttrib();
}

void DrawNotes(const SceneMarks& marks, CBitmapFont& font) {
  if (marks.notes.empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  for (const NoteShape& n : marks.notes) {
    Colour(n.fill);
    NoteSquare(n, GL_QUADS);
    glLineWidth(static_cast<float>(n.frame_width));
    Colour(n.frame);
    NoteSquare(n, GL_LINE_LOOP);
    // The test comes after fill and frame, so a note without text still shows its square.
    if (n.text.empty()) continue;
    glColor3d(0.0, 0.0, 0.0);  // the raster colour is taken when the position is set
    // A negative clip_pixels means the text is laid out whole; 0 already counts as a clip width.
    const TextLayout layout =
        n.clip_pixels < 0 ? LayoutText(n.text) : LayoutTextClipped(n.text, n.clip_pixels);
    DrawBitmapText(font, layout, n.x, n.text_y, n.z);
  }
  glPopAttrib();
}

void DrawDepthLabels(const SceneMarks& marks) {
  if (marks.depth_labels.empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  for (const DepthLabel& d : marks.depth_labels) {
    glColor3d(0.0, 0.0, 0.0);
    DrawDigitString(d.x, d.y, 0.0, 0.0f, 1.0f, d.text);
    glColor3d(1.0, 1.0, 1.0);
    // With the depth test off the later copy covers the earlier, so white has to come second.
    DrawDigitString(d.x, d.y, 0.0, 1.0f, 0.0f, d.text);
  }
  glPopAttrib();
}

}  // namespace layouts
