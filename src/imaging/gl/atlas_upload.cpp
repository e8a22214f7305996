// Atlas uploads through GL (see atlas_upload.h).
#include "imaging/gl/atlas_upload.h"

#include <GL/gl.h>

#ifndef GL_BGR
// Copies thumbnail cells into atlas textures, treating y as one running coordinate over stacked
// pages: ReplaceBgr finds the page, binds its texture and writes at the row within it.
#define GL_BGR 0x80E0
#endif

GlAtlasUpload::GlAtlasUpload(CTextureSet& textures, int texture_size)
    : m_Textures(textures), m_TextureSize(texture_size) {
  textures.Bind(kTexThumbnail);
}

void GlAtlasUpload::ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) {
  if (bgr == nullptr || width <= 0 || height <= 0 || m_TextureSize <= 0 || y < 0) return;
  // With 1024-pixel pages, y 2500 is page 2, row 452.
  const int page = y / m_TextureSize;
  const unsigned name = m_Textures.AtlasPage(page);
  if (name == 0) return;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y - page * m_TextureSize, width, height, GL_BGR,
                  GL_UNSIGNED_BYTE, bgr);
}
