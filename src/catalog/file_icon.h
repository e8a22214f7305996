// File-type icons for the thumbnails of other files (videos and whatever else
// the other-file setting names). The core draws through a provider that the UI
// installs (the desktop's icon theme); without one, or when the provider has no
// icon, a plain page is drawn. Every icon is 128 x 128, 24-bit, over light grey.
// The provider is process-wide and used on the user-interface thread only.
#pragma once

#include <cstdint>
#include <string>

class KitImage;

namespace catalog {

inline constexpr int kFileIconSize = 128;
// The background every icon is drawn over: 0xC0C0C0 (light grey).
inline constexpr std::uint8_t kFileIconBackground = 0xC0;

class FileIconProvider {
 public:
  virtual ~FileIconProvider() = default;
  // Draws the icon of the file's type, stretched to 128 x 128 over the grey
  // background, into `out` (a 24-bit picture). False when it has no icon.
  virtual bool DrawIcon(const std::string& path, KitImage& out) = 0;
};

// Installs the provider later calls use (not owned); null restores the fallback.
void SetFileIconProvider(FileIconProvider* provider);
FileIconProvider* GetFileIconProvider();

// The plain drawn icon: a white page with a folded corner and a dark outline,
// centred on the grey background. Always succeeds unless memory runs out.
bool DrawFallbackFileIcon(KitImage& out);

// The picture of an other file: false when the file's status cannot be read;
// otherwise the provider's icon, or the fallback when there is no provider or
// it has no icon for the file.
bool MakeShellIconThumbnail(KitImage& picture, const std::string& path);

// Lays a straight (not premultiplied) RGBA picture of 128 x 128, rows top
// first, over the grey background into `out`: out = (src * a + grey * (255 - a)) / 255.
// `stride` is the number of bytes per source row. False for a bad size.
bool CompositeRgbaOverBackground(const std::uint8_t* rgba, int width, int height, int stride,
                                 KitImage& out);

}  // namespace catalog
