// The view's four textures, each defined once and afterwards only partly
// replaced: 0 the thumbnail atlas (T x T), 1 and 2 the two picture slots
// (T x T), all RGB, and 3 the text texture (W x H, RGBA). Create and Delete
// need the view's context current; the destructor makes no GL call (there may
// be no context by then), so the owner deletes the set while its context is
// still current. The atlas may grow further T x T pages (texture_upload.h),
// made when a cell on them is first filled; page 0 is texture 0.
#pragma once

#include <array>

#include "imaging/texture_upload.h"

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

  // The texture of atlas page `page`, made on first use; 0 when GL refused it
  // or the page is out of range.
  unsigned AtlasPage(int page);
  // Its name if made, else 0.
  unsigned AtlasPageName(int page) const;

  // Generates and defines the four textures (linear filters, clamped, tightly
  // packed uploads from now on) and leaves the atlas bound. False when GL
  // refused one; nothing is left defined then.
  bool Create(int texture_size, int text_width, int text_height);
  // Deletes the four textures and the atlas pages; nothing when they were never made.
  void Delete();
  bool IsCreated() const { return m_Names[0] != 0; }
  unsigned Name(int index) const { return m_Names[static_cast<std::size_t>(index)]; }
  // glBindTexture of one texture by its index.
  void Bind(int index) const;

 private:
  std::array<unsigned, kCount> m_Names{};
  std::array<unsigned, kAtlasPages> m_Pages{};  // [0] unused: page 0 is texture 0
  int m_TextureSize = 0;
};
