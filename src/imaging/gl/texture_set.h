// The view's four textures, each defined once and afterwards only partly
// replaced: 0 the thumbnail atlas (T x T), 1 and 2 the two picture slots
// (T x T), all RGB, and 3 the text texture (W x H, RGBA). Create and Delete
// need the view's context current; the destructor makes no GL call (there may
// be no context by then), so the owner deletes the set while its context is
// still current.
#pragma once

#include <array>

enum TextureIndex : int {
  kTexThumbnail = 0,
  kTexPicture1 = 1,
  kTexPicture2 = 2,
  kTexText = 3,
};

class CTextureSet {
 public:
  static constexpr int kCount = 4;

  CTextureSet() = default;
  CTextureSet(const CTextureSet&) = delete;
  CTextureSet& operator=(const CTextureSet&) = delete;

  // Generates and defines the four textures (linear filters, clamped, tightly
  // packed uploads from now on) and leaves the atlas bound. False when GL
  // refused one; nothing is left defined then.
  bool Create(int texture_size, int text_width, int text_height);
  // Deletes the four textures; nothing when they were never made.
  void Delete();
  bool IsCreated() const { return m_Names[0] != 0; }
  unsigned Name(int index) const { return m_Names[static_cast<std::size_t>(index)]; }
  // glBindTexture of one texture by its index.
  void Bind(int index) const;

 private:
  std::array<unsigned, kCount> m_Names{};
};
