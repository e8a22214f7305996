// 4 x 4 matrices in the layout GL loads (column-major doubles, element
// [column * 4 + row]) and the builders of the fixed-function projections:
// orthographic, perspective, look-at and the pick box, each the same matrix
// the GL and GLU call of that name would multiply on.
#pragma once

#include <array>
#include <cstddef>

namespace view {

struct Mat4 {
  std::array<double, 16> m{};
  double At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
};

struct Vec4 {
  double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

// A GL viewport: origin at the bottom-left of the client area, in device pixels.
struct Viewport {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Viewport&) const = default;
};

Mat4 IdentityMatrix();
// a x b: what glMultMatrix(b) makes of a current matrix a.
Mat4 Multiply(const Mat4& a, const Mat4& b);
Vec4 Transform(const Mat4& a, const Vec4& v);

Mat4 OrthoMatrix(double left, double right, double bottom, double top, double near_z,
                 double far_z);
Mat4 PerspectiveMatrix(double fovy_degrees, double aspect, double near_z, double far_z);
Mat4 LookAtMatrix(const Vec3& eye, const Vec3& centre, const Vec3& up);
// The pick box of w x h pixels centred on window point (x, y) in the viewport;
// the identity for an empty box, as GLU leaves the matrix then.
Mat4 PickMatrix(double x, double y, double w, double h, const Viewport& viewport);

}  // namespace view
