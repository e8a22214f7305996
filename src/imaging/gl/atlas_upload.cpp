// Atlas uploads through GL (see atlas_upload.h).
#include "imaging/gl/atlas_upload.h"

#include <GL/gl.h>

#ifndef GL_BGR
#define GL_BGR 0x80E0
#endif

GlAtlasUpload::GlAtlasUpload(const CTextureSet& textures) { textures.Bind(kTexThumbnail); }

void GlAtlasUpload::ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) {
  if (bgr == nullptr || width <= 0 || height <= 0) return;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGR, GL_UNSIGNED_BYTE, bgr);
}
