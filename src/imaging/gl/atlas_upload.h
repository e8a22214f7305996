// The GL side of the texture-upload seam: binds the thumbnail atlas of the
// view's texture set when made and replaces cells of it with tightly packed
// BGR rows. Needs the view's context current for its whole life.
#pragma once

#include "imaging/gl/texture_set.h"
#include "imaging/texture_upload.h"

class GlAtlasUpload : public TextureUpload {
 public:
  explicit GlAtlasUpload(const CTextureSet& textures);
  void ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) override;
};
