// Colour maths on plain numbers: linear interpolation and its inverse, and
// HSV to RGB. KitImage's own colour work (HSL, palettes) is kit_image_colour.cpp.
#pragma once

double Lerp(double a, double b, double t);
double InverseLerp(double a, double b, double x);
// Hue in degrees (any value), saturation and value 0..1, to red, green, blue 0..1.
// A hue that is not a number gives black.
void HsvToRgb(double hue, double saturation, double value, double& red, double& green,
              double& blue);
