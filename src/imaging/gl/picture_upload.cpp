// Picture texture uploads through GL (see picture_upload.h).
#include "imaging/gl/picture_upload.h"

#include <GL/gl.h>

#ifndef GL_BGR
#define GL_BGR 0x80E0
#endif

GlPictureUpload::GlPictureUpload(const CTextureSet& textures, int index, int texture_size)
    : m_TextureSize(texture_size) {
  textures.Bind(index);
}

void GlPictureUpload::ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) {
  // Nothing reaches past the texture's edge.
  if (bgr == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > m_TextureSize ||
      y + height > m_TextureSize)
    return;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGR, GL_UNSIGNED_BYTE, bgr);
}
