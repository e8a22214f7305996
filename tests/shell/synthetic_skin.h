// Small skins drawn in the tests: a magenta sheet with green button outlines,
// given in window coordinates (rows from the top) for readability.
#pragma once

#include "imaging/kit_image.h"

namespace skin_test {

inline const KitColor kMagenta = KitRgb(255, 0, 255);
inline const KitColor kGreen = KitRgb(0, 255, 0);

// A w x h sheet of one colour.
inline KitImage Sheet(int w, int h, KitColor colour) {
  KitImage img;
  img.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.SetPixelColor(x, y, colour);
  return img;
}

// Sets pixel (x, row) with rows counted from the top.
inline void Put(KitImage& img, int x, int row, KitColor c) {
  img.SetPixelColor(x, img.GetHeight() - 1 - row, c);
}
// Without `alpha` the colour reads as opaque, to compare with KitRgb colours.
inline KitColor Get(const KitImage& img, int x, int row, bool alpha = false) {
  KitColor c = img.GetPixelColor(x, img.GetHeight() - 1 - row, alpha);
  if (!alpha) c.alpha = 255;
  return c;
}

// A green outline over columns left..right and rows top..bottom (from the
// top), its inside filled with `fill`.
inline void Button(KitImage& img, int left, int top, int right, int bottom, KitColor fill) {
  for (int row = top; row <= bottom; ++row)
    for (int x = left; x <= right; ++x) {
      const bool edge = row == top || row == bottom || x == left || x == right;
      Put(img, x, row, edge ? kGreen : fill);
    }
}

}  // namespace skin_test
