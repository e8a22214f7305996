// The provider seam for file-type icons, the plain fallback icon and the
// compositing of a theme icon over the grey background.
#include "catalog/file_icon.h"

#include <sys/stat.h>

#include <algorithm>

#include "imaging/kit_image.h"

namespace catalog {
namespace {

FileIconProvider* g_provider = nullptr;

void FillRect(KitImage& img, int left, int top, int right, int bottom, std::uint8_t level) {
  // Rows counted from the top; the picture's rows run bottom first.
  for (int y = std::max(top, 0); y < std::min(bottom, img.GetHeight()); ++y) {
    std::uint8_t* row = img.GetBits(img.GetHeight() - 1 - y);
    for (int x = std::max(left, 0); x < std::min(right, img.GetWidth()); ++x) {
      row[x * 3] = level;
      row[x * 3 + 1] = level;
      row[x * 3 + 2] = level;
    }
  }
}

}  // namespace

void SetFileIconProvider(FileIconProvider* provider) { g_provider = provider; }
FileIconProvider* GetFileIconProvider() { return g_provider; }

bool DrawFallbackFileIcon(KitImage& out) {
  if (!out.Create(kFileIconSize, kFileIconSize, 24)) return false;
  out.Clear(kFileIconBackground);
  // A page of 80 x 104 pixels with its upper right corner folded down.
  constexpr int kLeft = 24, kTop = 12, kRight = 104, kBottom = 116, kFold = 24;
  constexpr std::uint8_t kInk = 0x40, kPaper = 0xFF, kFoldShade = 0xD8;
  FillRect(out, kLeft, kTop, kRight, kBottom, kInk);
  FillRect(out, kLeft + 2, kTop + 2, kRight - 2, kBottom - 2, kPaper);
  for (int d = 0; d < kFold; ++d) {
    // Above the fold's diagonal the page is cut away; below it lies the flap.
    const int y = kTop + d;
    FillRect(out, kRight - kFold + d, y, kRight, y + 1, kFileIconBackground);
    FillRect(out, kRight - kFold, y, kRight - kFold + d, y + 1, kFoldShade);
    FillRect(out, kRight - kFold + d, y, kRight - kFold + d + 2, y + 1, kInk);
  }
  FillRect(out, kRight - kFold, kTop, kRight - kFold + 2, kTop + kFold, kInk);
  FillRect(out, kRight - kFold, kTop + kFold - 2, kRight, kTop + kFold, kInk);
  return true;
}

bool MakeShellIconThumbnail(KitImage& picture, const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  if (g_provider != nullptr) {
    KitImage icon;
    if (g_provider->DrawIcon(path, icon) && icon.IsValid() && icon.GetWidth() == kFileIconSize &&
        icon.GetHeight() == kFileIconSize) {
      picture = std::move(icon);
      return true;
    }
  }
  return DrawFallbackFileIcon(picture);
}

bool CompositeRgbaOverBackground(const std::uint8_t* rgba, int width, int height, int stride,
                                 KitImage& out) {
  if (rgba == nullptr || width <= 0 || height <= 0 || stride < width * 4) return false;
  if (!out.Create(width, height, 24)) return false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = rgba + static_cast<std::size_t>(stride) * y;
    std::uint8_t* d = out.GetBits(height - 1 - y);
    for (int x = 0; x < width; ++x, s += 4, d += 3) {
      const int a = s[3];
      const int back = kFileIconBackground * (255 - a);
      d[0] = static_cast<std::uint8_t>((s[2] * a + back + 127) / 255);
      d[1] = static_cast<std::uint8_t>((s[1] * a + back + 127) / 255);
      d[2] = static_cast<std::uint8_t>((s[0] * a + back + 127) / 255);
    }
  }
  return true;
}

}  // namespace catalog
