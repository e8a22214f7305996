// How large the single-picture view decodes a picture: a JPEG is decoded
// reduced (1/2, 1/4 or 1/8 of each side) as far as it still covers the size
// it is shown at, never more than the texture holds, and within the loader's
// memory cap; a picture whose size no decoder may allocate is refused before
// anything is read into memory beyond its header.
#pragma once

#include <cstdint>

namespace view {

// The most pixels one decoded picture of the loader may take (3 bytes each).
inline constexpr std::int64_t kLoaderMaxPixels = 64ll * 1024 * 1024;

struct ShownSize {
  int width = 0;   // device pixels of the main area; 0 when not known yet
  int height = 0;
};

struct DecodeSize {
  bool allowed = false;  // false: too large to open
  int jpeg_scale = 1;    // 1, 2, 4 or 8
};

// The decode of a width x height JPEG shown in `shown` with textures of
// `edge` pixels: the largest scale whose result still covers the picture as
// fitted into the shown size (the whole picture when that size is unknown),
// capped by the edge; raised further while the result exceeds
// kLoaderMaxPixels. Refused when the picture is beyond what a decoder may
// allocate.
DecodeSize ChooseJpegDecode(int width, int height, ShownSize shown, int edge);

// The aspect of a stored source size, 1 when either side is not positive.
double StoredAspect(int width, int height);

}  // namespace view
