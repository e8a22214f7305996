// The view's four textures (see texture_set.h).
#include "imaging/gl/texture_set.h"

#include <GL/gl.h>

namespace {

// The text texture is W x H RGBA; the others are T x T RGB.
bool IsText(int index) { return index == kTexText; }

// GL's default minifying filter needs mipmaps; as only level 0 is defined, the textures would be
// incomplete without the linear one.
void SetParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

}  // namespace

bool CTextureSet::Create(int texture_size, int text_width, int text_height) {
  Delete();
  if (texture_size <= 0 || text_width <= 0 || text_height <= 0) return false;
  // Errors left by earlier calls are drained first, so the check at the end answers only for this
  // set.
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Kept for the atlas pages made later, which get the same size as the first.
  m_TextureSize = texture_size;
  GLuint names[kCount] = {};
  glGenTextures(kCount, names);
  for (int i = 0; i < kCount; ++i) m_Names[static_cast<std::size_t>(i)] = names[i];
  for (int i = 0; i < kCount; ++i) {
    const bool text = IsText(i);
    const int w = text ? text_width : texture_size;
    const int h = text ? text_height : texture_size;
    const int channels = text ? 4 : 3;
    // Every texel is uploaded before it is drawn, so the content is left to GL.
    glBindTexture(GL_TEXTURE_2D, names[i]);
    SetParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, channels, w, h, 0, text ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, names[kTexThumbnail]);
  // One check covers all four textures. A single refusal deletes the whole set, so IsCreated can
  // look at the first name alone.
  if (glGetError() != GL_NO_ERROR) {
    Delete();
    return false;
  }
  return true;
}

void CTextureSet::Delete() {
  if (!IsCreated()) return;
  GLuint names[kCount];
  for (int i = 0; i < kCount; ++i) names[i] = m_Names[static_cast<std::size_t>(i)];
  glDeleteTextures(kCount, names);
  m_Names.fill(0);
  // Pages are made one at a time on demand, so some entries may still be 0.
  for (unsigned& page : m_Pages) {
    if (page != 0) {
      const GLuint name = page;
      glDeleteTextures(1, &name);
    }
    page = 0;
  }
}

unsigned CTextureSet::AtlasPageName(int page) const {
  if (page == 0) return Name(kTexThumbnail);
  if (page < 0 || page >= kAtlasPages) return 0;
  return m_Pages[static_cast<std::size_t>(page)];
}

// A page that exists is returned without being bound, while a new one is left bound. A refused
// page stays 0 in m_Pages, so the next call tries again.
unsigned CTextureSet::AtlasPage(int page) {
  if (!IsCreated() || page < 0 || page >= kAtlasPages) return 0;
  if (const unsigned name = AtlasPageName(page); name != 0) return name;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  SetParameters();
  glTexImage2D(GL_TEXTURE_2D, 0, 3, m_TextureSize, m_TextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
               nullptr);
  // The name is given back on failure, because only names stored in m_Pages are found by Delete.
  if (name == 0 || glGetError() != GL_NO_ERROR) {
    if (name != 0) glDeleteTextures(1, &name);
    return 0;
  }
  m_Pages[static_cast<std::size_t>(page)] = name;
  return name;
}

void CTextureSet::Bind(int index) const { glBindTexture(GL_TEXTURE_2D, Name(index)); }
