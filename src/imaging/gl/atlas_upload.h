// The GL side of the texture-upload seam: binds the thumbnail atlas of the
// view's texture set when made and replaces cells of it with tightly packed
// BGR rows, on the page the seam's y names (making the page when it is new);
// the page written last stays bound. Needs the view's context current for its
// whole life.
#pragma once

#include "imaging/gl/texture_set.h"
#include "imaging/texture_upload.h"

class GlAtlasUpload : public TextureUpload {
 public:
  GlAtlasUpload(CTextureSet& textures, int texture_size);
  void ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) override;

 private:
  CTextureSet& m_Textures;
  int m_TextureSize;
};
