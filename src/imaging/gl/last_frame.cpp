// The last-frame texture (see last_frame.h).
#include "imaging/gl/last_frame.h"

#include <algorithm>

#include <GL/gl.h>

// Keeps a copy of the back buffer in one square texture. Create makes the texture and forgets any
// earlier copy, Keep fills its bottom-left part and records how much is filled, and Bind selects
// it for drawing. A name of 0 stands for no texture, and Delete returns to that state.
bool CLastFrame::Create(int texture_size) {
  Delete();
  if (texture_size <= 0) return false;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, texture_size, texture_size, 0, GL_RGB, GL_UNSIGNED_BYTE,
               nullptr);
  m_Name = name;
  m_Size = texture_size;
  m_Width = m_Height = 0;
  return true;
}

void CLastFrame::Delete() {
  if (m_Name == 0) return;
  const GLuint name = m_Name;
  glDeleteTextures(1, &name);
  m_Name = 0;
  m_Size = m_Width = m_Height = 0;
}

bool CLastFrame::Keep(int width, int height) {
  if (m_Name == 0) return false;
  // A larger client is cut, not scaled: 2560 x 1440 with an m_Size of 2048 keeps 2048 x 1440.
  width = std::min(width, m_Size);
  height = std::min(height, m_Size);
  if (width <= 0 || height <= 0) return false;
  glBindTexture(GL_TEXTURE_2D, m_Name);
  glReadBuffer(GL_BACK);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  m_Width = width;
  m_Height = height;
  return true;
}

void CLastFrame::Bind() const { glBindTexture(GL_TEXTURE_2D, m_Name); }
