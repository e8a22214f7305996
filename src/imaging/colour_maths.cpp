// HSV to RGB by the six sectors of the hue circle.
#include "imaging/colour_maths.h"

#include <cmath>

// A t outside 0..1 extrapolates.
double Lerp(double a, double b, double t) { return (b - a) * t + a; }

// The ends a and b must differ, as their difference is the divisor.
double InverseLerp(double a, double b, double x) { return (x - a) / (b - a); }

void HsvToRgb(double hue, double saturation, double value, double& red, double& green,
              double& blue) {
  red = green = blue = 0.0;
  if (!std::isfinite(hue)) return;
  // fmod keeps the sign of the hue, so -30 stays -30 here and the next step lifts it to 330.
  double h = std::fmod(hue, 360.0);
  if (h < 0.0) h += 360.0;
  if (h >= 360.0) h = 0.0;  // a tiny negative remainder rounds up to 360
  const int sector = static_cast<int>(h / 60.0);
  const double f = h / 60.0 - sector;
  const double s = saturation, v = value;
  const double p = (1.0 - s) * v;
  const double q = (1.0 - f * s) * v;
  const double t = (1.0 - (1.0 - f) * s) * v;
  // Hue 210 at full saturation and value gives sector 3, f 0.5, p 0 and q 0.5: red 0, green 0.5,
  // blue 1.
  switch (sector) {
    case 0: red = v; green = t; blue = p; break;
    case 1: red = q; green = v; blue = p; break;
    case 2: red = p; green = v; blue = t; break;
    case 3: red = p; green = q; blue = v; break;
    case 4: red = t; green = p; blue = v; break;
    case 5: red = v; green = p; blue = q; break;
    default: break;
  }
}
