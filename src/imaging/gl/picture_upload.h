// The GL side of the texture-upload seam for one whole texture of the view's
// set (a picture slot's, or the scratch use of picture texture 2): binds it
// and replaces texels at the seam's (x, y) with tightly packed BGR rows. Needs
// the view's context current for its whole life.
#pragma once

#include "imaging/gl/texture_set.h"
#include "imaging/texture_upload.h"

class GlPictureUpload : public TextureUpload {
 public:
  // `index` is the texture's index in the set (kTexPicture1, kTexPicture2).
  GlPictureUpload(const CTextureSet& textures, int index, int texture_size);
  void ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) override;

 private:
  int m_TextureSize;
};
