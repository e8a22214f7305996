// The decode size of the single-picture view.
#include "view/picture_size_rule.h"

#include <algorithm>
#include <cmath>

#include "imaging/codecs/codec.h"

namespace view {
namespace {

std::int64_t ScaledSide(int side, int scale) { return (static_cast<std::int64_t>(side) + scale - 1) / scale; }

}  // namespace

DecodeSize ChooseJpegDecode(int width, int height, ShownSize shown, int edge) {
  DecodeSize out;
  if (!codecs::SizeAllowed(width, height)) return out;
  // The sides the decode must keep: the picture fitted into the shown size
  // (never enlarged), then no side beyond the texture.
  double need_w = width, need_h = height;
  if (shown.width > 0 && shown.height > 0) {
    const double f = std::min({1.0, static_cast<double>(shown.width) / width,
                               static_cast<double>(shown.height) / height});
    need_w = std::ceil(width * f);
    need_h = std::ceil(height * f);
  }
  if (edge > 0) {
    need_w = std::min(need_w, static_cast<double>(edge));
    need_h = std::min(need_h, static_cast<double>(edge));
  }
  int scale = 1;
  while (scale < 8 && ScaledSide(width, scale * 2) >= need_w && ScaledSide(height, scale * 2) >= need_h)
    scale *= 2;
  // Any size a decoder may allocate fits the cap at 1/2 at the latest.
  while (scale < 8 && ScaledSide(width, scale) * ScaledSide(height, scale) > kLoaderMaxPixels) scale *= 2;
  out.allowed = true;
  out.jpeg_scale = scale;
  return out;
}

double StoredAspect(int width, int height) {
  if (width <= 0 || height <= 0) return 1.0;
  return static_cast<double>(width) / height;
}

}  // namespace view
