// The seam through which decoded pixels reach a texture: the GL edge replaces
// part of the bound texture (glTexSubImage2D); tests record the calls.
#pragma once

#include <cstdint>

// The thumbnail atlas is up to this many T x T pages. The seam addresses
// them as one column of pages: y in [p*T, (p+1)*T) lies on page p.
inline constexpr int kAtlasPages = 4;

class TextureUpload {
 public:
  virtual ~TextureUpload() = default;
  // Replaces width x height texels at (x, y) of the bound texture by `bgr`:
  // blue, green, red, rows bottom first, tightly packed.
  virtual void ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) = 0;
};
