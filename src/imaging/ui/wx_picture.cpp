/*
 * Copies a picture into a new wxImage, last source row first and with blue and red swapped.
 */
#include "imaging/ui/wx_picture.h"

#include <cstdint>

namespace imaging::ui {

wxImage ToWxImage(const KitImage& picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  // Not cleared (false), because the loops below write every byte.
  wxImage out(w, h, false);
  unsigned char* dst = out.GetData();
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* src = picture.GetBits(h - 1 - row);
    for (int x = 0; x < w; ++x, dst += 3) {
      dst[0] = src[3 * x + 2];
      dst[1] = src[3 * x + 1];
      dst[2] = src[3 * x];
    }
  }
  return out;
}

}  // namespace imaging::ui
