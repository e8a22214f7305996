// Matrix builders (see view_matrix.h).
#include "view/view_matrix.h"

#include <cmath>
#include <numbers>

namespace view {
namespace {

// Row 0 of column 3, the x translation, lands in element 12.
void Set(Mat4& a, int row, int column, double v) {
  a.m[static_cast<std::size_t>(column * 4 + row)] = v;
}

Vec3 Normalised(const Vec3& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector has no direction; returning it unchanged avoids a division by zero.
  if (length == 0.0) return v;
  return {v.x / length, v.y / length, v.z / length};
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Mat4 IdentityMatrix() {
  Mat4 a;
  for (int i = 0; i < 4; ++i) Set(a, i, i, 1.0);
  return a;
}

// On a column vector the product applies b first, then a. The sums go into a separate matrix, so
// the result may be assigned back to either argument.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, column);
      Set(out, row, column, sum);
    }
  }
  return out;
}

// The result is not divided by w; after a perspective matrix the caller has to do that to get
// normalised coordinates.
Vec4 Transform(const Mat4& a, const Vec4& v) {
  const double in[4] = {v.x, v.y, v.z, v.w};
  double out[4] = {};
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 4; ++k) out[row] += a.At(row, k) * in[k];
  }
  return {out[0], out[1], out[2], out[3]};
}

// Each pair of bounds must differ, or the divisions are by zero. With left 0 and right 4 the x
// scale is 0.5 and the offset -1, so 0 maps to -1 and 4 to 1.
Mat4 OrthoMatrix(double left, double right, double bottom, double top, double near_z,
                 double far_z) {
  Mat4 a = IdentityMatrix();
  Set(a, 0, 0, 2.0 / (right - left));
  Set(a, 1, 1, 2.0 / (top - bottom));
  // The minus sign is there because the eye looks down negative z: z = -near_z maps to -1 and z =
  // -far_z to 1.
  Set(a, 2, 2, -2.0 / (far_z - near_z));
  Set(a, 0, 3, -(right + left) / (right - left));
  Set(a, 1, 3, -(top + bottom) / (top - bottom));
  Set(a, 2, 3, -(far_z + near_z) / (far_z - near_z));
  return a;
}

Mat4 PerspectiveMatrix(double fovy_degrees, double aspect, double near_z, double far_z) {
  // Dividing by 360 halves the angle and turns it into radians in one step; 90 degrees gives f =
  // 1.
  const double f = 1.0 / std::tan(fovy_degrees * std::numbers::pi / 360.0);
  // Starts from zeros, not the identity, since the last diagonal element must stay 0 for w to
  // become -z.
  Mat4 a;
  Set(a, 0, 0, f / aspect);
  Set(a, 1, 1, f);
  Set(a, 2, 2, (far_z + near_z) / (near_z - far_z));
  Set(a, 2, 3, 2.0 * far_z * near_z / (near_z - far_z));
  Set(a, 3, 2, -1.0);
  return a;
}

Mat4 LookAtMatrix(const Vec3& eye, const Vec3& centre, const Vec3& up) {
  const Vec3 f = Normalised({centre.x - eye.x, centre.y - eye.y, centre.z - eye.z});
  const Vec3 s = Normalised(Cross(f, up));
  // Needs no normalising while s and f are perpendicular unit vectors. If up is parallel to the
  // line of sight, s is zero and the rotation collapses.
  const Vec3 u = Cross(s, f);
  Mat4 rotation = IdentityMatrix();
  const double rows[3][3] = {{s.x, s.y, s.z}, {u.x, u.y, u.z}, {-f.x, -f.y, -f.z}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) Set(rotation, row, column, rows[row][column]);
  }
  Mat4 translation = IdentityMatrix();
  Set(translation, 0, 3, -eye.x);
  Set(translation, 1, 3, -eye.y);
  Set(translation, 2, 3, -eye.z);
  // The translation acts first, bringing the eye to the origin before the axes are turned.
  return Multiply(rotation, translation);
}

// Meant to be multiplied on the left of a projection, with y counted from the bottom like the
// viewport's. In a viewport 100 wide from 0, a box 5 wide at x = 75 gives scale 20 and offset -10,
// so the box centre, 0.5 in normalised coordinates, moves to 0.
Mat4 PickMatrix(double x, double y, double w, double h, const Viewport& viewport) {
  Mat4 a = IdentityMatrix();
  if (w <= 0.0 || h <= 0.0) return a;
  Set(a, 0, 0, viewport.w / w);
  Set(a, 1, 1, viewport.h / h);
  Set(a, 0, 3, (viewport.w - 2.0 * (x - viewport.x)) / w);
  Set(a, 1, 3, (viewport.h - 2.0 * (y - viewport.y)) / h);
  return a;
}

}  // namespace view
