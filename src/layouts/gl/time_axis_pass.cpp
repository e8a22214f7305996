// The time ruler and the calendar drawn on GL (see time_axis_pass.h).
#include "layouts/gl/time_axis_pass.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "imaging/colour_maths.h"
#include "imaging/gl/gl_text.h"

namespace layouts {
namespace {

// Draws the time ruler and the calendar from finished layouts, in painter's order. The entry
// points save the attribute groups and set the common state; the helpers change colour, line width
// and blending freely and rely on the closing glPopAttrib to undo it. In the calendar the depth
// test is off, so the order toggle, background, cells, clock decides what covers what.
void Colour(const Rgba& c) { glColor4d(c.r, c.g, c.b, c.a); }

void Lines(const std::vector<RulerLine>& lines) {
  glBegin(GL_LINES);
  for (const RulerLine& l : lines) {
    glVertex3d(l.x0, l.y0, 0.0);
    glVertex3d(l.x1, l.y1, 0.0);
  }
  glEnd();
}

// The colour must be set before the call; y_origin is handed on unchanged, -4 for the hours and
// -15 for the dates.
void DigitLabels(const std::vector<RulerLabel>& labels, float y_origin) {
  for (const RulerLabel& l : labels) DrawDigitString(l.x, l.y, 0.0, 0.0f, y_origin, l.text);
}

// Clockwise from the top-left corner, as the culling expects.
void Rect(const WorldRect& r, double z, GLenum primitive) {
  glBegin(primitive);
  glVertex3d(r.x0, r.y0, z);
  glVertex3d(r.x1, r.y0, z);
  glVertex3d(r.x1, r.y1, z);
  glVertex3d(r.x0, r.y1, z);
  glEnd();
}

void Cell(const CalendarCell& c) {
  Colour(c.fill);
  Rect(c.rect, 1.0, GL_QUADS);
  glColor3d(1.0, 1.0, 1.0);
  Rect(c.rect, 1.0, GL_LINE_LOOP);
  // A bar without positive width, such as the default empty rectangle, is skipped.
  if (c.bar.x1 > c.bar.x0) {
    glColor3d(1.0, 0.0, 0.0);
    Rect(c.bar, 1.0, GL_QUADS);
  }
  const double ink = c.label_white ? 1.0 : 0.0;
  glColor3d(ink, ink, ink);
  DrawDigitString(c.label_x, c.label_y, 1.0, 0.0f, 10.0f, c.label);
}

// The angle is in degrees from +y, and GL turns counterclockwise for positive values: 0 points up,
// -90 along +x. Lengths are fractions of the clock's radius because Clock has scaled the matrix;
// the line starts 0.1 behind the centre.
void Hand(double angle, double length, float width) {
  glLineWidth(width);
  glPushMatrix();
  glRotated(angle, 0.0, 0.0, 1.0);
  glBegin(GL_LINES);
  glVertex3d(0.0, -0.1, 0.0);
  glVertex3d(0.0, length, 0.0);
  glEnd();
  glPopMatrix();
}

void Clock(const CalendarClock& c) {
  glPushMatrix();
  glTranslated(c.x, c.y, 0.0);
  glColor3d(0.2, 0.2, 0.4);
  DrawDigitString(0.0, 0.0, 0.0, 20.0f, 30.0f, c.date);
  DrawDigitString(0.0, 0.0, 0.0, 20.0f, 40.0f, c.time);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LINE_SMOOTH);
  // Scaling comes after the date and time are placed, so their position depends on the clock's
  // centre alone. From here on the face is a unit circle.
  glScaled(c.radius, c.radius, 1.0);
  glBegin(GL_TRIANGLE_FAN);
  // Alpha 0 at the centre and 0.1 on the rim makes the face darken outwards under smooth shading.
  glColor4d(0.0, 0.0, 0.0, 0.0);
  glVertex3d(0.0, 0.0, 0.0);
  glColor4d(0.0, 0.0, 0.0, 0.1);
  // Counting down goes round clockwise, like the rectangles. The 25 rim points, 360 to 0 in steps
  // of 15, make 24 triangles, and the last point repeats the first to close the disc.
  for (int a = 360; a >= 0; a -= 15) {
    const double rad = a * std::numbers::pi / 180.0;
    glVertex3d(std::cos(rad), std::sin(rad), 0.0);
  }
  glEnd();
  double r = 0, g = 0, b = 0;
  HsvToRgb(c.hue, 1.0, 0.7, r, g, b);
  // glColor3d sets alpha back to 1; otherwise the hands would keep the rim's 0.1 while blending is
  // on.
  glColor3d(r, g, b);
  Hand(c.hour_angle, 0.7, 3.0f);
  Hand(c.minute_angle, 0.95, 2.0f);
  glPopMatrix();
}

}  // namespace

void DrawTimeRuler(const RulerLayout& ruler, CBitmapFont& font) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  if (ruler.hour_grid) {
    glLineWidth(1.0f);
    glColor3d(0.85, 0.85, 0.85);
    Lines(ruler.hour_lines);
    glColor3d(0.0, 0.0, 0.0);
    DigitLabels(ruler.hour_labels, -4.0f);
  }
  // The day lines follow the hour grid, wider and darker, and are drawn even when the hour grid is
  // off.
  glLineWidth(3.0f);
  glColor3d(0.5, 0.5, 0.5);
  Lines(ruler.day_lines);
  glColor3d(0.0, 0.0, 0.0);
  DigitLabels(ruler.date_labels, -15.0f);
  for (const RulerLabel& l : ruler.weekday_labels) DrawBitmapText(font, LayoutText(l.text), l.x, l.y, 0.0);
  glPopAttrib();
}

void DrawCalendar(const CalendarLayout& calendar, CBitmapFont& font) {
  // GL_COLOR_BUFFER_BIT is saved for the blend function that Clock sets, which GL_ENABLE_BIT does
  // not cover.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glLineWidth(1.0f);
  Colour(calendar.toggle_fill);
  Rect(calendar.toggle, 1.0, GL_QUADS);
  glColor3d(1.0, 1.0, 1.0);
  DrawBitmapText(font, LayoutText(calendar.caption), calendar.toggle.x0, calendar.toggle.y0, 1.0);
  if (calendar.panel) {
    const WorldRect& b = calendar.background;
    glBegin(GL_QUADS);
    // The colour holds until it is changed, so one corner is darker and the other three share the
    // lighter grey.
    glColor3d(0.6, 0.6, 0.6);
    glVertex3d(b.x0, b.y0, 0.5);
    glColor3d(0.85, 0.85, 0.85);
    glVertex3d(b.x1, b.y0, 0.5);
    glVertex3d(b.x1, b.y1, 0.5);
    glVertex3d(b.x0, b.y1, 0.5);
    glEnd();
    for (const CalendarCell& c : calendar.cells) Cell(c);
    if (calendar.clock) Clock(*calendar.clock);
  }
  glPopAttrib();
}

}  // namespace layouts
